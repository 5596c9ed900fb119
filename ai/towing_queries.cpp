#include "core/object_types.h"
#include "objects/dynamic.h"

namespace {

// objdef.flags: a tractor beam may hold objects of the type.
constexpr int32_t towing_type_towable = 0x200000;

}  // namespace

bool dynamic::is_towable() const
{
    return objdef != nullptr && (objdef->flags & towing_type_towable) != 0 && move_mode != MOVE_FIXED_ORBIT;
}
