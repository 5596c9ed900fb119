/*
 * Gives the control tail of a craft slot its start values and drops lock records that point at a
 * leaving object. Construction prepares the points and the view frame; reset() puts in the working
 * values and ends with reset_levels(). The lock records live outside this cycle: reset() leaves
 * them alone, and emptying one also sets the shared contact_count to -1.
 */
#include "objects/craft_control.h"

#include "objects/craft_slots.h"
#include "world/contact_list.h"

void craft_point_init(craft_point& point)
{
    point = craft_point{};
}

void mtd_state_reset(lock_record& state)
{
    // Read signed this is -1, which leaves 0 free to name a real weapon slot. The reticle position
    // and wander angles keep their old values.
    state.weapon_slot = 255;
    state.missile_state = 0;
    state.target = nullptr;
    contact_count = -1;
}

void mtd_states_forget(lock_record* states, int count, const dynamic* object)
{
    // A null array ends the loop at once. The search goes on after a match because several records
    // can aim at the same object.
    for (int k = 0; states != nullptr && k < count; ++k) {
        lock_record& state = states[k];
        if (state.target != object)
            continue;
        if (k == 0) {
            state.target = nullptr;
            state.x = 0;
        } else {
            mtd_state_reset(state);
        }
    }
}

craft_control::craft_control()
{
    craft_point_init(manual_point_a);
    craft_point_init(manual_point_b);
    vec3d_clear(orbit_exit_point);
    vec3d_clear(planet_center);
    vec3d_clear(autopilot_goal);
    vec3d_clear(camera_point);
    frame3d_init(view_frame);
}

void craft_control::reset()
{
    // The cast down holds as long as the tail is the base part of a craft_slot; in any other class
    // the writes to region and coll_flags would miss their fields.
    craft_slot& slot = static_cast<craft_slot&>(*this);
    slot.region = nullptr;
    slot.coll_flags = static_cast<uint8_t>(slot.coll_flags & ~COLL_COUNTERMEASURES);

    status_notice_minute = 0;
    map_scale = 26;
    nav_marker_mode = 0;
    planet_item = nullptr;
    hud_mode = 3;
    hud_mode_b = 3;
    mfd1_page = 1;
    mfd2_page = 0;
    mfd_sub_page = 0;
    mfd_focus = 0;
    target_display_mode = 2;
    mfd2_on = 1;
    mfd_toggle_a = 1;
    mfd_toggle_b = 1;
    rtm_filter = 0x63FD;
    iod_level = 10;
    pta_level = 10;
    for (uint8_t& b : mode_bytes_a)
        b = 0;
    for (uint8_t& b : mode_bytes_b)
        b = 0;
    for (uint8_t& b : mode_bytes_c)
        b = 0;
    for (uint8_t& b : mode_bytes_d)
        b = 0;
    target_b = nullptr;
    for (probe_slot& probe : probe_slots)
        probe.clear();
    for (dynamic*& unit : atv_units)
        unit = nullptr;
    throttle = 0;
    deploy_state = 0;
    show_portraits = 1;
    deploy_word = -1;
    // Reads the kind flags, which reset() doesn't set, so they must be in place before the call. A
    // craft with none of these three flags starts unarmed.
    weapons_armed = (is_command_craft || is_fighter || is_atv) ? 1 : 0;
    launch_flag = 0;
    engine_on = 0;
    reactor_on = 0;
    radar_range_mode = 3;
    hud_options = 0;
    turret_auto = 0;
    in_transition = 0;
    sensor_boost = 0;
    autopilot = 0;
    person_flag = 0;
    landing_state = 0;
    control_flags = 0;
    control_flag_b = 0;
    warn_fire = 0;
    warn_missile_lock = 0;
    warn_c = 0;
    warn_d = 0;
    warn_e = 0;
    hostile_present = 0;
    bonus_flag = 0;
    vec3d_clear(camera_point);
    energy = 0;
    shield_reserve = 0;
    shield_power = 0;
    shield_setting = 20;
    iod_switch = 0;
    target_only = 0;
    cloak_time_ms = 0;
    launch_word = 0;
    frame3d_identity(view_frame);
    for (uint8_t& id : priority_targets)
        id = 255;
    reactor_heat = 0;
    transit_flags = 0;
    hit_system = -1;
    hit_flash_ms = 0;
    control_word_d = 0;
    lift_timer = 0;
    menu_flag_a = 0;
    menu_flag_b = 0;
    menu_flag_c = 0;
    for (uint8_t& b : scratch)
        b = 0;
    view_blanked = 0;
    reset_levels();
}

void craft_control::toggle_iod_switch()
{
    iod_switch = iod_switch == 0 ? 1 : 0;
    if (iod_switch != 0)
        landing_state = 0;
}

void craft_control::reset_levels()
{
    for (uint8_t& b : level_flags)
        b = 0;
    system_level_a = 100;
    system_level_b = 100;
    pilot_report_level = 100;
    copilot_report_level = 100;
    fuel = 10000;
    weapon_charge = 29999;
    for (int i = 0; i < 5; ++i) {
        energy_consumer& consumer = consumers[i];
        consumer = energy_consumer{};
        // 256 is a factor of one in the energy sums. Left at 0, the scale would make
        // charge_meter() and the refill skip the consumer.
        consumer.scale = 256;
        consumer.level = i == 2 ? 1000 : 0;
        // With a period of 0, charge_meter() takes the amount whole at every call. The refill is
        // spread over 1000 ms and the shields over 200 ms.
        consumer.period_ms = i == 0 ? 1000 : (i == 2 ? 200 : 0);
    }
}

craft_control* craft_control_at(int slot)
{
    // The index isn't checked here; craft_control_of() tests the range before it calls.
    return &craft_slots[slot];
}
