/*
 * Handles flight, weapon, tractor and view keys pressed without a modifier, and the Shift pair for
 * pta_level. Some actions change the craft at once, while the two fire keys only raise request
 * flags. Several refuse an ATV before looking at anything else. The tractor and the cloak exclude
 * each other: a successful tow drops the cloak here, and key_cloak refuses to engage while
 * something is towed.
 */
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/region_update.h"
#include "objects/target_picks.h"
#include "objects/view_selection.h"
#include "shell/comm_prompts.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "shell/key_input.h"
#include "shell/keyboard_overlays.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"

namespace {

constexpr int hud_mode_count = 8;
constexpr int level_max = 10;
constexpr uint8_t coll_flag_jammer = 0x80;
// A gun health of 20 is refused and 21 is enough.
constexpr int jammer_gun_health_min = 21;
constexpr int vtol_ground_timer_ms = 4000;
constexpr int scan_num_lock = 69;
constexpr int tractor_officer = 1;

bool drives_or_walks(const craft_control& control)
{
    return control.is_atv != 0 || control.is_person != 0;
}

void step_level(int8_t& level, int step)
{
    // The sum is made as an int and a step outside 0 to 10 is dropped: at 10, a step up gives 11
    // and the level stays 10.
    const int next = level + step;
    if (next >= 0 && next <= level_max)
        level = static_cast<int8_t>(next);
}

}  // namespace

void key_orders_overlay(flight_key_context& keys, int code)
{
    overlay_state = overlay_orders_build;
}

void key_throttle_step(flight_key_context& keys, int code)
{
    // Only 74 lowers the throttle; 12 and 78, the other codes in the table, raise it.
    if (!drives_or_walks(keys.control))
        keys.control.throttle += code == 74 ? -1 : 1;
}

void key_next_weapon(flight_key_context& keys, int code)
{
    if (keys.control.weapons_armed == 0)
        keys.craft.arm_weapons();
    // Runs after arming too, so the press that arms the weapons also moves the selection on.
    hud_cycle_weapon(0);
}

void key_fire_gun(flight_key_context& keys, int code)
{
    fire_gun_request = 1;
}

// F: a VTOL craft standing on the ground goes to taxi; a taxiing craft lifts into VTOL hover.
void key_vtol_lift(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    dynamic& craft = keys.craft;
    if (control.is_atv != 0)
        return;
    const bool stranded = craft.is_stranded();
    // State 1 on the ground becomes 2 and passes the next test, so the same press goes on to the
    // lift and ends in state 1 again. A stranded craft gets no further than that test.
    if (craft.on_ground != 0 && control.landing_state == 1 && !stranded)
        control.landing_state = 2;
    if (control.landing_state != 2 || stranded)
        return;
    if (craft.on_ground != 0) {
        control.control_flags |= 1;
    } else {
        // The height is held both in pos and in the origin of orient; both are zeroed so that they
        // agree.
        craft.pos.z = 0.0;
        craft.orient.origin.z = 0.0;
    }
    craft.ground_timer = vtol_ground_timer_ms;
    // Cleared only now, because the branch above still had to read it.
    craft.on_ground = 0;
    control.landing_state = 1;
    craft.move_mode = MOVE_NONE;
    control.iod_switch = 0;
}

void key_hud_mode(flight_key_context& keys, int code)
{
    // After mode 7 comes 0, as (7 + 1) % 8 is 0.
    keys.control.hud_mode = static_cast<uint8_t>((keys.control.hud_mode + 1) % hud_mode_count);
}

void key_jammer(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    if (!craft.primary_weapon_ready())
        return;
    craft.coll_flags ^= coll_flag_jammer;
    if ((craft.coll_flags & coll_flag_jammer) == 0)
        return;
    // The bit was flipped before this test, so a weak gun has to have it cleared again. Switching
    // off returned earlier and needs no gun health.
    if (craft.gun_health() < jammer_gun_health_min) {
        craft.coll_flags &= static_cast<uint8_t>(~coll_flag_jammer);
        craft_sound(craft, "BEEP01.WAV");
    } else if (keys.control.is_command_craft != 0) {
        crew_say(8, "DVV86STO", 500);
    }
}

void key_iod_level(flight_key_context& keys, int code)
{
    step_level(keys.control.iod_level, code == 39 ? -1 : 1);
}

void key_pta_level(flight_key_context& keys, int code)
{
    step_level(keys.control.pta_level, code == 139 ? -1 : 1);
}

void key_sensor_boost(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    if (control.is_atv != 0)
        return;
    // Switching off needs no target; switching on does.
    if (control.sensor_boost != 0)
        control.sensor_boost = 0;
    else if (control.target != nullptr)
        control.sensor_boost = 1;
}

void key_tractor(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    if (craft.anomaly != nullptr) {
        // The only place among these actions that raises keys.stop; towing and cloak are left
        // alone.
        keys.stop = true;
        return;
    }
    if (craft.towing != nullptr) {
        craft.tractor_release();
        return;
    }
    craft.tractor_engage();
    // Success is read from towing after the call, since tractor_engage reports nothing that is
    // used here.
    if (craft.towing != nullptr)
        craft.cloak_disengage();
    else if (keys.control.is_command_craft != 0 && gamer != nullptr && craft_officer_on_station(*gamer, tractor_officer))
        crew_show(0, "MAINLOOP_TRACTOR_FAIL", 250, 0);
}

// M: match the target's speed, or stop matching when pressed again for the same target.
void key_speed_match(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    // Remembered before the field is cleared. With A matched, pressing on A leaves matching off,
    // while pressing on B goes straight over to B.
    const dynamic* const matched = craft.watch_target;
    craft.watch_target = nullptr;
    dynamic* const target = keys.control.target;
    if (target != nullptr && target != matched && (target->flags & DYN_FLAG_LIGHT) == 0 && target->anomaly == nullptr)
        craft.watch_target = target;
}

// Space: one launch per press, however often the key repeats.
void key_missile(flight_key_context& keys, int code)
{
    // Repeats find the held flag at 1 and raise no request; the next launch needs it back at zero.
    if (missile_key_held == 0)
        fire_missile_request = 1;
    missile_key_held = 1;
}

void key_view(flight_key_context& keys, int code)
{
    if (keys.control.deploy_state != 2)
        select_view(code - 58);
}

void key_external_view(flight_key_context& keys, int code)
{
    set_external_view(code == 67 ? 0 : 5, 8, 2.0f);
}

void key_pause(flight_key_context& keys, int code)
{
    // The pause row has code 69, the same number as Num Lock, so the press is ignored while that
    // key is down.
    if (!key_down(scan_num_lock))
        crew_show(0, "MAINLOOP_PAUSED", 0, prompt_paused);
}

void key_gun_mode(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    if (control.is_atv != 0 || !keys.craft.has_gun())
        return;
    control.toggle_iod_switch();
}
