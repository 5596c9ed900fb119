/*
 * Key actions that choose targets, plus the wingman and camera keys. Most hand a filter to
 * radar_get_nearest_target, whose non-null result means a contact was found. The watch actions
 * select first and change the view only after such a result, so a press that finds nothing leaves
 * the camera alone.
 */
#include "core/frame_clock.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/target_picks.h"
#include "objects/view_selection.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int filter_friend = 8;
constexpr int filter_station = 18;
constexpr int filter_station_other = 16;
constexpr int filter_any = 64;
constexpr int info_display_ms = 4000;
constexpr uint32_t watch_yaw = 0xF4EE0000u;
constexpr uint32_t watch_pitch = 0xF67E0000u;

// Filter 16 is tried only when filter 18 finds nothing.
bool nearest_station()
{
    return radar_get_nearest_target(filter_station) != nullptr ||
           radar_get_nearest_target(filter_station_other) != nullptr;
}

void watch_contact()
{
    set_external_view(5, 2, 10.0f);
    view_yaw = watch_yaw;
    view_pitch = watch_pitch;
    view_roll = 0;
}

}  // namespace

void key_priority_walk(flight_key_context& keys, int code)
{
    // The timer decides what a press does: at 0 it only starts the 4000 ms window, and above 0 it
    // also steps to the next priority target.
    int& info_ms = hud_alert_timers[hud_info_timer];
    if (info_ms > 0)
        priority_target_next();
    info_ms = info_display_ms;
}

void key_nearest_friend(flight_key_context& keys, int code)
{
    radar_get_nearest_target(filter_friend);
}

void key_nearest_station(flight_key_context& keys, int code)
{
    nearest_station();
}

void key_closest_attacker(flight_key_context& keys, int code)
{
    select_closest_attacker();
}

void key_priority_add(flight_key_context& keys, int code)
{
    priority_target_add("BEEP01.WAV");
}

void key_nearest_contact(flight_key_context& keys, int code)
{
    radar_get_nearest_target(filter_any);
}

void key_closest_to_target(flight_key_context& keys, int code)
{
    // Falls back to the nearest contact of any kind when nothing is attacking the target.
    if (radar_get_nearest_target(contact_filter_attacking_target) == nullptr)
        radar_get_nearest_target(filter_any);
}

void key_ahead_target(flight_key_context& keys, int code)
{
    radar_get_ahead_target();
}

// X on the second display's waypoint page deletes the waypoint the craft is at; else the target goes.
void key_clear_target(flight_key_context& keys, int code)
{
    const craft_control& control = keys.control;
    waypoint_set* const set = control.mfd_focus == 1 && control.mfd2_page == second_display_waypoint_page ? keys.craft.waypoint_set() : nullptr;
    // A craft without a waypoint set also ends up here, even with that page in focus.
    if (set == nullptr) {
        clear_target();
        return;
    }
    // waypoint_delete is given the craft's slot and no waypoint, so the selection moves to the
    // active one first.
    set->selected = set->active;
    waypoint_delete(keys.craft.slot);
}

void key_watch_friend(flight_key_context& keys, int code)
{
    if (radar_get_nearest_target(filter_friend) != nullptr)
        watch_contact();
}

void key_watch_station(flight_key_context& keys, int code)
{
    if (nearest_station())
        watch_contact();
}

void key_wingman(flight_key_context& keys, int code)
{
    cycle_wingman();
}

void key_camera_reset(flight_key_context& keys, int code)
{
    camera_reset();
}
