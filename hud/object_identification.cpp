/*
 * Turns an object's raw identification count into a whole percentage.
 */
#include "hud/object_identification.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "objects/dynamic.h"

namespace {

constexpr int64_t identification_scale = 0x7FFFFF;

}  // namespace

int object_identified_percent(const dynamic* object)
{
    if (object == nullptr || object->ident == INT_MAX)
        return 100;
    // The product is taken in 64 bits so that large counts cannot overflow; 4194304 gives 50, and
    // a negative count gives 0.
    return static_cast<int>(std::clamp<int64_t>(int64_t{object->ident} * 100 / identification_scale, 0, 100));
}
