// Small tests the think steps make of the objects they point to.
#pragma once

#include <cmath>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

// The object is live: active in the world.
inline bool ai_is_live(const dynamic* object)
{
    return object != nullptr && object->status == STATUS_ACTIVE;
}

// Made as a live object (not a round or debris) and active.
inline bool ai_is_live_object(const dynamic* object)
{
    return ai_is_live(object) && (object->flags & DYN_FLAG_LIVE) != 0;
}

inline bool ai_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

inline int ai_type_code(const dynamic& object)
{
    return object.objdef != nullptr ? object.objdef->type : -1;
}

inline bool ai_type_has(const dynamic& object, int32_t flag)
{
    return object.objdef != nullptr && (object.objdef->flags & flag) != 0;
}

// Centre distance of two objects, and its square.
inline double ai_distance_squared(const dynamic& a, const dynamic& b)
{
    const double dx = a.pos.x - b.pos.x;
    const double dy = a.pos.y - b.pos.y;
    const double dz = a.pos.z - b.pos.z;
    return dx * dx + dy * dy + dz * dz;
}

inline double ai_distance(const dynamic& a, const dynamic& b)
{
    return std::sqrt(ai_distance_squared(a, b));
}

// Orders SAD to SAR send the object on a mission.
inline bool ai_on_mission_order(const dynamic& object)
{
    return object.order >= ORDER_SAD && object.order <= ORDER_SAR;
}
