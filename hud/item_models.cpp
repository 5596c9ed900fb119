#include "hud/item_models.h"

#include "core/object_types.h"
#include "objects/dynamic.h"

namespace {

constexpr int item_models_first_probe = 196;
constexpr int item_models_last_probe = 198;

}  // namespace

// TODO(stand-in): the munition model table is not built yet. Only the probe items (196-198) have
// a type: the first object type of the probe type code; every other item has none.
int item_model_index(int item)
{
    if (item < item_models_first_probe || item > item_models_last_probe)
        return 0;
    for (int type = 1; type < object_type_count; ++type) {
        if (object_types[type].type == OBJTYPE_PROBE)
            return type;
    }
    return 0;
}
