#include <climits>
#include <cstdint>

#include "core/object_types.h"
#include "mission/script_groups.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_update_steps.h"
#include "objects/type_tables.h"
#include "world/contact_list.h"
#include "world/group_members.h"

namespace {

// Script-group flag that keeps an object's wake-up triggers quiet.
constexpr int32_t dormancy_quiet_group = 1;
// A wreck sinks in its first 3 s of sleep, by three quarters of its height.
constexpr int32_t dormancy_sink_ms = 3000;
constexpr double dormancy_sink_share = 0.75;

// Hidden objects sleep with INT_MIN. Objects that stay for good after docking get INT_MAX, which
// would otherwise run out after some 25 game days; it is held the same way.
bool dormancy_held(int32_t dormant_ms)
{
    return dormant_ms == INT_MIN || dormant_ms == INT_MAX;
}

// A rebuilt wreck sinks into the ground and rises back as its sleep runs out.
void dormancy_animate_wreck(dynamic& o)
{
    if (!objdef_is_rebuilt(*o.objdef) || o.group_member == nullptr)
        return;
    vec3d low;
    vec3d high;
    if (!o.contact_box(low, high))
        return;
    const double total = static_cast<double>(o.objdef->dormant_ms) * 60000.0;
    const double left = o.dormant_ms;
    const double height = high.z - low.z;
    const double ground = o.group_member->ground_height;
    if (left >= total - dormancy_sink_ms) {
        const double sunk = total - left;
        o.orient.origin.z = ground - sunk * sunk * height * dormancy_sink_share / 9000000.0;
    } else {
        o.orient.origin.z = ground - left * height * dormancy_sink_share / (total - dormancy_sink_ms);
    }
}

// A person that slept aboard a vehicle steps out beside it.
void dormancy_leave_vehicle(dynamic& person)
{
    dynamic* const vehicle = person.dock_target;
    if (!person.is_person() || vehicle == nullptr || (vehicle->flags & DYN_FLAG_LIVE) == 0)
        return;
    person.dock_target = nullptr;
    dynamic::place_relative(*vehicle, person, vec3d{-(vehicle->radius + person.radius), 0.0, 0.0},
                            vec3d{-1048576.0, 0.0, 0.0});
    motion_vec_a = person.pos;
    if (vehicle->on_ground != 0) {
        person.map_flags &= static_cast<uint8_t>(~1u);
        person.map_offset = 0.0f;
        person.on_ground = 1;
    }
    person.ai_state = AI_STATE_DEPLOYING;
}

void dormancy_wake(dynamic& o)
{
    o.repair_all();
    if ((o.coll_flags & COLL_FIRST_ACTIVATION) != 0) {
        o.rearm_missiles();
        o.replace_lost_fighters();
        dormancy_leave_vehicle(o);
    }
    o.dormant_ms = 0;
    o.status = STATUS_ACTIVE;
    contact_count = -1;
    if (script_group_flags_test(dormancy_quiet_group, o.get_script_id()))
        return;
    if ((o.coll_flags & COLL_FIRST_ACTIVATION) == 0) {
        o.coll_flags |= COLL_FIRST_ACTIVATION;
        script_fire_first_update(&o);
    }
    script_fire_activated(&o);
}

}  // namespace

bool dormancy_step(dynamic& o, int ms)
{
    if (dormancy_held(o.dormant_ms)) {
        o.age_muzzle_flashes();
        return false;
    }
    o.dormant_ms -= ms;
    if (o.dormant_ms <= 0) {
        dormancy_wake(o);
        return true;
    }
    o.age_muzzle_flashes();
    if (o.status != STATUS_STOWED)
        dormancy_animate_wreck(o);
    return false;
}

void dynamic::dormant_tick(int ms)
{
    if (dormant_ms == 0 || dormancy_held(dormant_ms))
        return;
    // Wakes on the next update; a long skip must not wrap the count.
    const int64_t left = static_cast<int64_t>(dormant_ms) - ms;
    dormant_ms = left < 1 ? 1 : static_cast<int32_t>(left);
}
