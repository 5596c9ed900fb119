/*
 * Carries out flight keys pressed with Ctrl, from reactor, turrets and cloak to quick save,
 * ejection and campaign steps. Each action gets the craft and its control block through
 * flight_key_context. Guards come first, and several of them return without a message. Quick save
 * and ejection end in a question that waits on the comm panel. The two campaign keys switch on the
 * same campaign_state but do their work in different states of it.
 */
#include "core/command_switches.h"
#include "mission/campaign.h"
#include "mission/save_file_globals.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "scene/scene_switches.h"
#include "ship/gamer.h"
#include "shell/comm_prompts.h"
#include "shell/controller_input.h"
#include "shell/flight_key_actions.h"
#include "shell/flight_key_rows.h"
#include "shell/frame_loop.h"
#include "shell/sound_settings.h"
#include "world/transit_answers.h"

namespace {

// 300000 ms is 300 s, so a designation is set to last five minutes.
constexpr int designation_ms = 300000;
// Level codes for set_shield_level, not amounts: off is 4 and full is 2, so they must not be
// compared as if larger meant stronger.
constexpr int shield_off = 4;
constexpr int shield_full = 2;
constexpr int cloak_idle = 0;
constexpr int cloak_cloaked = 2;

void campaign_say(const char* key)
{
    crew_show(0, key, 250, 0);
}

}  // namespace

void key_reactor(flight_key_context& keys, int code)
{
    if (keys.control.is_command_craft == 0)
        return;
    // The flag only picks the call and is not written here.
    if (keys.control.reactor_on != 0)
        keys.craft.reactor_stop();
    else
        keys.craft.reactor_start();
}

void key_turret_auto(flight_key_context& keys, int code)
{
    craft_control& control = keys.control;
    if (control.is_command_craft == 0)
        return;
    control.turret_auto ^= 1;
    // Switching off ends here, so the weapons stay as they are; only switching on arms them.
    if (control.turret_auto == 0)
        return;
    keys.craft.arm_weapons();
    crew_say(8, "DVV87PTO", 500);
}

void key_designate(flight_key_context& keys, int code)
{
    dynamic* const target = keys.control.target;
    if (target == nullptr || (target->flags & DYN_FLAG_LIGHT) != 0)
        return;
    // The time is kept on the target and the pointer on the player's control block. Pressing again
    // on the same target starts the full time anew.
    target->hold_ms = designation_ms;
    keys.control.target_b = target;
    crew_show(0, "SYS_TARGET_DESIGNATED", 500);
    craft_sound(keys.craft, "USE_TDU.WAV");
}

void key_shields(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    // Any setting but zero, even a partial one, goes to off; only zero goes to full.
    craft.set_shield_level(keys.control.shield_setting != 0 ? shield_off : shield_full, 0);
    const vec3d points{1.0, 1.0, 1.0};
    craft.impact_effect(points, points);
}

void key_screenshot(flight_key_context& keys, int code)
{
    request_screenshot();
}

void key_weather(flight_key_context& keys, int code)
{
    // The table sends 437 and 438 here: the first steps back, the second forward.
    if (cheat_keys_allowed())
        weather_override_step(code == 437 ? -1 : 1);
}

void key_cloak(flight_key_context& keys, int code)
{
    dynamic& craft = keys.craft;
    if (keys.control.is_command_craft == 0 || craft.anomaly != nullptr)
        return;
    // Towing bars only engaging, so a cloaked craft can still drop its cloak. A cloak in some
    // state other than 0 or 2 matches no branch, and the key does nothing.
    if (craft.cloak == cloak_cloaked)
        craft.cloak_disengage();
    else if (craft.cloak == cloak_idle && craft.towing != nullptr)
        crew_show(0, "MAINLOOP_CLOAK_AND_TRACTOR", 250, 0);
    else if (craft.cloak == cloak_idle)
        craft.cloak_engage();
}

void key_stats_overlay(flight_key_context& keys, int code)
{
    stats_overlay_on ^= 1;
}

void key_quick_save(flight_key_context& keys, int code)
{
    if (gamer != nullptr && gamer->gameMode != game_mode_instant_action)
        ask_question("MAINLOOP_QUICKSAVEGAME", prompt_quick_save);
}

void key_eject(flight_key_context& keys, int code)
{
    // The question appears only if self_destruct(0) returns true.
    if (self_destruct(0))
        ask_question("SYS_CONFIRM_EJECT", prompt_eject);
}

void key_tow(flight_key_context& keys, int code)
{
    if (gamer != nullptr && gamer->career == 0 && !keys.craft.is_stranded())
        tow_request();
}

void key_campaign_skip(flight_key_context& keys, int code)
{
    switch (campaign_state) {
    case 1:
        campaign_say("SYS_ACM_NOT_IN_THEATRE");
        break;
    case 2:
        if (campaign_skip_enabled != 0 && cheats_enabled != 0) {
            // One skip uses up the permission: a second press in state 2 gets the refusal until
            // the flag is set again.
            campaign_skip_enabled = 0;
            campaign_step_due = 0;
            acm_step();
        } else {
            campaign_say("SYS_ACM_NO_SKIP");
        }
        break;
    case 3:
        campaign_say("SYS_ACM_RESOLVED");
        break;
    default:
        campaign_say("SYS_ACM_NOT_ACTIVE");
        break;
    }
}

void key_campaign_advance(flight_key_context& keys, int code)
{
    switch (campaign_state) {
    case 1:
    case 2:
        campaign_say("MAINLOOP_ACM_UNRESOLVED");
        break;
    // The only state in which this key runs acm_step; key_campaign_skip merely reports it as
    // resolved.
    case 3:
        campaign_step_due = 0;
        acm_step();
        break;
    default:
        campaign_say("MAINLOOP_NO_ACM");
        break;
    }
}

void key_joystick_centre(flight_key_context& keys, int code)
{
    joystick_centre();
}

void key_sound_restart(flight_key_context& keys, int code)
{
    restart_sound();
}
