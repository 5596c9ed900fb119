/*
 * Starts a hyperspace jump of the player's craft toward the target selected in its controls.
 * player_hyperjump tests the simple obstacles first, then the drive, then jump_check, and the
 * first failure ends the attempt with a single refusal. The anomaly is created only after all
 * tests have passed. The helpers choose the form of the answer: the command craft's officers
 * speak, other craft get panel sounds and text.
 */
#include <cstdint>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "sound/frame_sound.h"
#include "world/anomalies.h"
#include "world/jump_checks.h"

namespace {

constexpr int jump_least_engine_level = 75;
constexpr int jump_flight_officer = 2;
constexpr int jump_navigator = 4;
// Every message of the jump goes to the panel without waiting for an answer.
constexpr int jump_mode = 0;

void jump_cannot(int voice_ms)
{
    queue_sound("DVV15.WAV", voice_ms);
    crew_show(0, "MAINLOOP_CANNOT_JUMP", 500, jump_mode);
}

void jump_refused(const craft_control& control)
{
    if (control.is_command_craft != 0)
        crew_say(jump_flight_officer, "DVV81IFO", 250, jump_mode);
    else
        jump_cannot(1000);
}

// The drive still recharges or runs too weak to open an anomaly.
void jump_drive_not_ready(const craft_control& control)
{
    // Other craft hear the general refusal followed by one more sound, which sets this case apart
    // from jump_refused.
    if (control.is_command_craft != 0) {
        crew_say(jump_flight_officer, "DVV81FFO", 500, jump_mode);
        return;
    }
    jump_cannot(2000);
    queue_sound("DVV22.WAV", 1000);
}

void jump_report(const craft_control& control)
{
    if (control.is_command_craft == 0) {
        queue_sound("DVV25.WAV", 1000);
        return;
    }
    crew_say(jump_flight_officer, "DVV81HFO", 1500, jump_mode);
    crew_say(jump_navigator, "DVV82ENO", 250, jump_mode);
    crew_say(jump_flight_officer, "DVV81GFO", 500, jump_mode);
    crew_say(jump_flight_officer, "DVV81DFO", 750, jump_mode);
}

}  // namespace

void player_hyperjump()
{
    dynamic* const craft = player_craft;
    craft_control* const control = craft_control_of(craft);
    if (control == nullptr || craft->objdef == nullptr)
        return;
    if (control->is_atv != 0) {
        crew_show(0, "MAINLOOP_CANNOT_JUMP", 500, jump_mode);
        return;
    }
    if (craft->is_held_by_tow() || craft->anomaly != nullptr) {
        jump_refused(*control);
        return;
    }
    // The selection is handed to the craft and read back, so the test below sees what the craft
    // really has as its target.
    craft->set_target(control->target);
    if (craft->get_target() == nullptr) {
        jump_refused(*control);
        return;
    }
    const int level = craft->engine_level();
    // Also keeps the divisor of the jump time at 75 or more. A jump_time of 900 becomes 1200 at
    // level 75 and stays 900 at level 100.
    if (craft->jump_recharge != 0 || level < jump_least_engine_level) {
        jump_drive_not_ready(*control);
        return;
    }
    if (!jump_check(craft)) {
        jump_refused(*control);
        return;
    }
    // A weaker drive stays longer in the anomaly.
    craft->anomaly = anomaly_create(craft->region, muldiv(craft->objdef->jump_time, 100, level));
    craft->jump_recharge = 0;
    if (control->mtd_states != nullptr)
        mtd_state_reset(control->mtd_states[0]);
    jump_report(*control);
}
