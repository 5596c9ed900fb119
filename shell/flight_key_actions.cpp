/*
 * Carries out the flight keys that change targets, filters, views and throttle. The actions work
 * on the player's craft through its craft_control and mostly do nothing when there is none. Steps
 * that change which contacts are listed set contact_count to -1. The static helpers walk the
 * priority list and the region's objects, wrapping at the end, so repeated presses go round.
 */
#include "shell/flight_key_actions.h"

#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "mission/save_file_globals.h"
#include "model/dv_model.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/player_target.h"
#include "objects/radar_selection.h"
#include "objects/target_picks.h"
#include "objects/view_selection.h"
#include "world/contact_list.h"
#include "world/recent_objects.h"

uint8_t missile_key_held = 0;
uint8_t gamepad_target_mode = 0;
uint8_t gamepad_roll_mode = 0;
float command_holdoff[command_holdoff_count] = {};
uint8_t digit_key_taken = 0;
int hover_speed_set = 0;

namespace {

constexpr int rtm_filter_page = 7;
constexpr int rtm_class_mode = 3;
constexpr int32_t rtm_class_bits = 0x7F0000;
// Bits toggled by the keys 1..7 in the class mode and in the other modes; 0 marks the keys with
// a rule of their own.
constexpr int32_t rtm_class_key_bits[10] = {0x10000, 0x20000, 0x40000, 0x80000, 0x100000, 0x400000, 0x200000, 0, 0, 0};
// The eighth entry holds two bits, so that key flips both at once, each from its own state.
constexpr int32_t rtm_other_key_bits[10] = {0x20, 0x100, 0x10, 0x40, 0x4000, 0x2000, 0x200, 0x8 | 0x80, 0x1, 0x4};
constexpr int weather_kinds = 7;

void digit_filter(craft_control& control, int n)
{
    // n is the array index, one below the digit on the key: n 7 (key 8) sets all seven class bits,
    // n 8 (key 9) clears them, and n 9 toggles nothing. The bits outside the class range are not
    // touched in this mode.
    if (control.target_display_mode == rtm_class_mode) {
        if (n == 7)
            control.rtm_filter |= rtm_class_bits;
        else if (n == 8)
            control.rtm_filter &= ~rtm_class_bits;
        else
            control.rtm_filter ^= rtm_class_key_bits[n];
    } else {
        control.rtm_filter ^= rtm_other_key_bits[n];
    }
    // The filter has changed, so the count is set to -1 before the radar is asked to select again.
    contact_count = -1;
    radar_select_target(0);
}

// The same digit again steps through the mounts of the group.
void digit_mount(dynamic& vehicle, int n)
{
    // A group without a first mount leaves the current selection as it is.
    if (!vehicle.has_mount(n, 0))
        return;
    if (vehicle.weapon_group != n) {
        vehicle.weapon_group = n;
        vehicle.weapon_mount_index = 0;
        return;
    }
    // With mounts 0, 1 and 2, repeated presses give 0, 1, 2, 0. The first missing index ends the
    // round, so the mounts of a group must be numbered without gaps to be reached.
    const int next = vehicle.weapon_mount_index + 1;
    vehicle.weapon_mount_index = vehicle.has_mount(n, next) ? next : 0;
}

bool is_dynamic_object(const dynamic* object)
{
    // Null gives false, so callers can go on to read the object's fields after this one test.
    return object != nullptr && (object->flags & DYN_FLAG_LIGHT) == 0;
}

// The next member of the player's priority list after the target's last occurrence; the first
// member when the target is not in the list or was the last member.
dynamic* priority_after(const dynamic* target)
{
    // With -1 the search below starts at entry 0, which covers a null target and one not in the
    // list. In the list A, B, A, C the target A gives last = 2 and so C, and C wraps round to A.
    // Empty entries are skipped.
    int last = -1;
    for (int i = 0; i < priority_target_count; ++i) {
        if (target != nullptr && priority_targets[i] == target)
            last = i;
    }
    for (int i = last + 1; i < priority_target_count; ++i) {
        if (priority_targets[i] != nullptr)
            return priority_targets[i];
    }
    for (int i = 0; i < priority_target_count; ++i) {
        if (priority_targets[i] != nullptr)
            return priority_targets[i];
    }
    return nullptr;
}

// The player's wingman after `after` in the region's list, wrapping; null when none. A plain
// list walk: the region's shared cursor may belong to a walk that is running around this call.
dynamic* wingman_after(const region* where, const dynamic* after)
{
    dynamic* first = nullptr;
    // With no `after` the first wingman found is returned at once. Otherwise the walk must pass
    // `after` first; if it is the last wingman, or not in the list, the remembered first one is
    // returned. A lone wingman therefore follows itself.
    bool passed = after == nullptr;
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (object->leader != player_craft)
            continue;
        if (passed)
            return object;
        if (first == nullptr)
            first = object;
        passed = object == after;
    }
    return first;
}

}  // namespace

bool craft_on_surface(const dynamic* object)
{
    return object != nullptr && object->region != nullptr && object->region->surface_kind != 0;
}

bool cheat_keys_allowed()
{
    return debug_log != nullptr || cheats_enabled != 0;
}

void select_closest_attacker()
{
    // The calls run in this order and stop at the first that finds a contact; 64 is tried only
    // when both narrower filters find nothing.
    if (radar_get_nearest_target(contact_filter_attacking_player) == nullptr &&
        radar_get_nearest_target(2) == nullptr)
        radar_get_nearest_target(64);
}

bool digit_key(int n)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || n < 0 || n > 9)
        return false;
    // The filter page comes before the test for a person, so on that page digits are taken on foot
    // as well.
    if (control->mfd1_page == rtm_filter_page) {
        digit_filter(*control, n);
        return true;
    }
    if (control->is_person != 0)
        return false;
    if (control->is_atv != 0) {
        digit_mount(*player_craft, n);
        return true;
    }
    set_throttle_preset(n);
    // Read back after the preset is applied, so it holds the throttle that resulted and not the
    // digit.
    hover_speed_set = control->throttle;
    return true;
}

void cycle_target_display()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    control->mfd_toggle_a = 1;
    control->key_state = 0;
    // While another display has the focus, the key only brings the focus back; the mode changes on
    // the next press.
    if (control->mfd_focus != 0) {
        control->mfd_focus = 0;
        return;
    }
    contact_count = -1;
    const bool surface = craft_on_surface(player_craft);
    const int last = control->is_person != 0 ? 5 : 3;
    int mode = control->target_display_mode + 1;
    if (mode > last)
        mode = surface ? 0 : 2;
    // Mode 2 is left out on a surface and modes 0 and 1 drop out of the round elsewhere. A craft
    // on a surface goes 0, 1, 3, 0 and one in space 2, 3, 2; a person goes on through 4 and 5
    // before wrapping.
    if (surface && mode == 2)
        mode = 3;
    control->target_display_mode = static_cast<uint8_t>(mode);
}

void clear_target()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    player_craft->goal_object = nullptr;
    player_craft->nav_region = -1;
    player_craft->set_target(nullptr);
    if (control->mtd_states != nullptr) {
        control->mtd_states[0].target = nullptr;
        if (control->is_command_craft != 0) {
            for (int i = 0; i < mtd_states_command_craft; ++i) {
                // Compares with control->target, so that field may be cleared only after this
                // loop.
                if (control->mtd_states[i].target == control->target)
                    mtd_state_reset(control->mtd_states[i]);
            }
        }
    }
    // With the boost on, this press switches it off and control->target stays; a second press then
    // clears it. The goal, the navigation region and the craft's own target are cleared either
    // way.
    if (control->sensor_boost != 0)
        control->sensor_boost = 0;
    else
        control->target = nullptr;
}

void cheat_kill_target()
{
    // Stricter than cheat_keys_allowed: an open debug log alone is not enough here.
    if (cheats_enabled == 0)
        return;
    const craft_control* const control = craft_control_of(player_craft);
    // The object in the external view goes before the selected target.
    dynamic* const victim = viewed_object != nullptr ? viewed_object : control != nullptr ? control->target : nullptr;
    if (!is_dynamic_object(victim))
        return;
    if (victim->status == STATUS_ACTIVE) {
        // Only an active object is killed, and only a vanished one whose definition has a dormant
        // time is woken. In any other state it keeps its status and just gets the model reset and
        // the repair below.
        victim->kill(nullptr, false, "ALT-X");
    } else if (victim->status == STATUS_VANISHED && victim->objdef != nullptr && victim->objdef->dormant_ms != 0) {
        victim->status = STATUS_ACTIVE;
        victim->dormant_ms = 0;
    }
    if (victim->model_instance != nullptr)
        victim->model_instance->resetState();
    victim->repair_all();
}

void priority_target_add(const char* sound)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->target == nullptr)
        return;
    recent_objects_add(2, control->target);
    crew_show(0, "SYS_PRIORITY_TARGET_ADDED", 500);
    craft_sound(*player_craft, sound);
}

void priority_target_next()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // With an empty list the present target is kept.
    if (dynamic* const next = priority_after(control->target))
        control->target = next;
}

void camera_reset()
{
    crash_camera_state = 0;
    external_view_distance = 2.0f;
    view_yaw = view_pitch = view_roll = 0;
}

void cycle_wingman()
{
    // A viewed object that does not follow the player is dropped, so the round starts afresh.
    if (is_dynamic_object(viewed_object) && viewed_object->leader != player_craft)
        viewed_object = nullptr;
    const craft_control* const control = craft_control_of(player_craft);
    dynamic* const target = control != nullptr ? control->target : nullptr;
    // With nothing viewed, a selected target that is a wingman is shown first, before the walk
    // through the list begins.
    if (viewed_object == nullptr && is_dynamic_object(target) && target->leader == player_craft) {
        viewed_object = target;
        set_external_view(5, 2, 2.0f);
        return;
    }
    if (player_craft == nullptr || player_craft->region == nullptr)
        return;
    viewed_object = wingman_after(player_craft->region, viewed_object);
    if (viewed_object == nullptr)
        return;
    // In view mode 31 the wingman becomes the target and the view is left alone; otherwise the
    // external view is set on it.
    if (view_mode == 31 && control != nullptr)
        craft_control_of(player_craft)->target = viewed_object;
    else
        set_external_view(0, 2, 2.0f);
}

void display_step_other_model(int code)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const int mode = code == 151 ? 3 : 4;
    const int step = code == 151 ? -1 : 1;
    if (control->mfd_focus == 0 || (control->mfd_focus == 1 && control->mfd2_page == 0))
        radar_select_target(mode);
    if (control->mfd_focus > 2 || (control->is_command_craft != 0 && control->mfd1_page == 5))
        return;
    const int page = control->mfd1_page;
    if (page == 1)
        radar_select_target(mode);
    // The page indexes the mode arrays, so pages from 8 on are kept out. The stored byte wraps:
    // one step back from 0 gives 255.
    if (page < 8) {
        control->mode_bytes_a[page] = static_cast<uint8_t>(control->mode_bytes_a[page] + step);
        control->mode_bytes_b[page] = 0;
    }
}

void weather_override_step(int direction)
{
    int32_t& weather = weather_override[0];
    // Stepping back needs its own test because % keeps the sign in C++: from 0 it goes to 6, and
    // forward from 6 it returns to 0. A direction of 0 counts as forward.
    weather = direction < 0 ? (weather - 1 < 0 ? weather_kinds - 1 : weather - 1) : (weather + 1) % weather_kinds;
}
