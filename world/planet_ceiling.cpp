/*
 * Gives the altitude limit of an object, taken from its craft type for shuttles, fighters and
 * carriers, and a fixed default for the rest.
 */
#include "core/object_types.h"
#include "objects/dynamic.h"
#include "world/transit_craft.h"

namespace {

// 14000 feet.
constexpr float planet_default_ceiling = 4267.2f;
constexpr float planet_ceiling_share = 0.85f;

bool ceiling_from_type(int16_t type)
{
    return type == OBJTYPE_SHUTTLE || type == OBJTYPE_FIGHTER || type == OBJTYPE_CARRIER;
}

}  // namespace

float dynamic::max_altitude() const
{
    const float ceiling = craft_type_ceiling(*this);
    // A ceiling of 10000 gives 8500; one of 4000 gives the default.
    if (objdef != nullptr && ceiling_from_type(objdef->type) && ceiling > planet_default_ceiling)
        return planet_ceiling_share * ceiling;
    return planet_default_ceiling;
}
