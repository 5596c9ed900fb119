/*
 * Decides which object a dynamic should head for and turns that choice into a point in space. An
 * order to go to another region comes first, then the current target; with neither, the object is
 * its own goal. Another region is reached through a gate or a planet, and goal_object remembers
 * that step between calls. Choosing changes state: it can clear nav_region, replace home_region or
 * hold the object, and asking for the position does so too. A null goal means the object was held,
 * and its own position is then used.
 */
#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "world/group_members.h"

namespace {


::region* goals_region_at(int16_t index)
{
    return index >= 0 && index < region_count ? &regions[index] : nullptr;
}

bool goals_is_surface(const ::region* where)
{
    return where->surface_kind != 0;
}

// The "second connect flag": the region's objects head for its first item.
bool goals_region_flagged(const ::region* where)
{
    return where != nullptr && where->anchor_flag != 0;
}

dynamic* goals_first_item_object(const ::region* where)
{
    return where != nullptr && where->items != nullptr && where->item_count > 0 ? where->items[0].object : nullptr;
}

dynamic* goals_planet_object(const ::region* surface)
{
    return surface->entry_item != nullptr ? surface->entry_item->object : nullptr;
}

bool goals_is_crew_person(const dynamic& object)
{
    return object.is_person() && object.crew_index >= 0;
}

bool goals_ground_bound(const dynamic& object)
{
    // An object without a type record counts as ground bound.
    const ::objdef* const type = object.type_record();
    return type == nullptr || (type->flags & OBJDEF_FLAG_FLIES) == 0;
}

// A crew member sent to another region is called back instead: it stops and asks to be removed.
dynamic* goals_recall(dynamic& object)
{
    object.hold();
    object.flags |= DYN_FLAG_RECALL;
    object.nav_region = -1;
    return nullptr;
}

// The planet of a surface region when the object is in orbit around it, else the first gate
// toward that orbit.
dynamic* goals_toward_surface(dynamic& object, ::region* surface)
{
    // route_next_gate leads as far as the surface's parent region; once there, the planet object
    // is the way down.
    if (object.region == surface->parent)
        return goals_planet_object(surface);
    return object.route_next_gate(object.region, surface->parent);
}

// Types whose goal point is lifted off the ground so that shots meet the hull, not the keel.
bool goals_is_tall_type(int16_t code)
{
    switch (code) {
    case 2: case 3: case 14: case 17: case 18: case 25: case 27: case 28: case 32: case 33:
        return true;
    default:
        return false;
    }
}

bool goals_target_counts_here(const dynamic& object, const dynamic& target)
{
    // A target in any other state counts only for a person, and only while it is live and its type
    // has a nonzero dormant_ms.
    if (target.status == STATUS_ACTIVE || target.status == STATUS_VANISHED)
        return true;
    if (!object.is_person() || (target.flags & DYN_FLAG_LIVE) == 0)
        return false;
    const ::objdef* const type = target.type_record();
    return type != nullptr && type->dormant_ms != 0;
}

}  // namespace

dynamic* dynamic::get_goal()
{
    // Arrival ends the order: -1 means there is none, so the choice goes on to the target.
    if (region != nullptr && nav_region == region->index)
        nav_region = -1;

    if (nav_region >= 0) {
        if (goals_is_crew_person(*this))
            return goals_recall(*this);
        ::region* const destination = goals_region_at(nav_region);
        if (destination != nullptr && nav_region != nulspace_region) {
            // A step already chosen is kept until something clears goal_object, so the route isn't
            // worked out again on each call.
            if (goal_object != nullptr)
                return goal_object;
            if (!goals_is_surface(destination)) {
                goal_object = route_next_gate(region, destination);
            } else {
                home_region = destination;
                goal_object = goals_toward_surface(*this, destination);
            }
            if (goal_object != nullptr)
                return goal_object;
        }
    }

    if (is_person() && goal_object != nullptr)
        return goal_object;

    if (target != nullptr) {
        ::region* const there = target->region;
        if (there == region) {
            // In a flagged region the target is returned whatever its status, but remembered only
            // when it is the region's first item.
            if (goals_region_flagged(region)) {
                if (target == goals_first_item_object(region))
                    goal_object = target;
                return target;
            }
            // The target is in this region now, so a gate remembered from the journey must not be
            // kept.
            goal_object = nullptr;
            if (goals_target_counts_here(*this, *target))
                return target;
        } else if (there != nullptr) {
            if (goals_is_crew_person(*this))
                return goals_recall(*this);
            if (goal_object != nullptr)
                return goal_object;
            if (!goals_is_surface(there)) {
                // From a surface region toward a target outside one, no step is chosen here, and
                // the object ends up as its own goal.
                if (region != nullptr && !goals_is_surface(region))
                    goal_object = goals_region_flagged(region) ? goals_first_item_object(region)
                                                               : route_next_gate(region, there);
            } else if (goals_ground_bound(*this)) {
                hold();
                nav_region = -1;
                return nullptr;
            } else {
                goal_object = goals_toward_surface(*this, there);
            }
            if (goal_object != nullptr)
                return goal_object;
        }
    }

    goal_object = nullptr;
    return this;
}

vec3d& dynamic::goal_position(vec3d& out, bool mid_height)
{
    dynamic* goal = get_goal();
    if (goal == nullptr)
        goal = this;
    // An object that isn't live gives its group member's position, or its frame's origin when it
    // has none, rather than pos.
    if ((goal->flags & DYN_FLAG_LIVE) == 0) {
        out = goal->group_member != nullptr ? group_member_position(*goal->group_member) : goal->orient.origin;
        return out;
    }
    out = goal->pos;
    if (goal->is_person()) {
        vec3d up;
        frame3d_get_column(up, goal->orient, 2);
        vec3d_scale_assign(up, goal->fp_speed_factor());
        vec3d_add_assign(out, up);
        return out;
    }
    const ::objdef* const type = goal->type_record();
    // A tenth of the model's extent along y is added to world z: bounds from -2 to 8 lift the
    // point by 1.
    if (mid_height && type != nullptr && goals_is_tall_type(type->type) && goal->model_instance != nullptr)
        out.z += 0.1 * (goal->model_instance->boundsMax.y - goal->model_instance->boundsMin.y);
    return out;
}
