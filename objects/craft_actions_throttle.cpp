/*
 * Carries out two orders from the player: a digit-key throttle preset and a tow call for the
 * command craft. Both begin with the control tail of the player's craft and do nothing without
 * one. The preset stores the new throttle, then compares it with the old one to pick a crew line
 * and to start engines that are off. The tow call keeps its progress in gamer, where towState 1 or
 * 2 turns further calls into a status message.
 */
#include <cstdint>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "objects/craft_actions.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

// Percent of the top speed for digit keys 1, 2, ..., 9, 0.
constexpr int throttle_preset_percent[] = {1, 5, 10, 20, 35, 50, 67, 75, 100, 0};
constexpr int throttle_preset_count = static_cast<int>(sizeof throttle_preset_percent / sizeof throttle_preset_percent[0]);
// The hundredth is taken in single precision, so a whole percentage comes out one below.
constexpr double throttle_hundredth = static_cast<double>(0.01f);
constexpr int throttle_flight_officer = 2;

constexpr int tow_minutes_per_request = 15;
// GAMER_CLASS::towState
constexpr int16_t tow_dispatched = 1;
constexpr int16_t tow_unavailable = 2;

}  // namespace

void set_throttle_preset(int position)
{
    craft_control* const control = craft_control_of(player_craft);
    const ::objdef* const type = player_craft != nullptr ? player_craft->objdef : nullptr;
    if (position < 0 || position >= throttle_preset_count || control == nullptr || type == nullptr)
        return;
    const int32_t before = control->throttle;
    const double product = static_cast<double>(throttle_preset_percent[position]) * type->vmax;
    // With vmax 500, position 8 gives 100 * 500 * 0.01f, a shade under 500, and the cast cuts it
    // to 499. Position 0 with vmax 100 ends at 0, so the tests below treat it as a stop.
    control->throttle = static_cast<int32_t>(product * throttle_hundredth);
    if (control->is_command_craft != 0) {
        // The crew speaks when the throttle leaves or reaches zero, not when it goes from one
        // speed to another.
        if (before == 0 && control->throttle != 0)
            crew_say(throttle_flight_officer, "DVV81AFO", 500);
        else if (before != 0 && control->throttle == 0)
            crew_say(throttle_flight_officer, "DVV81BFO", 500);
    }
    if (control->throttle != 0 && control->engine_on == 0)
        player_craft->engines_start();
}

void tow_request()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->is_command_craft == 0 || gamer == nullptr)
        return;
    if (gamer->towState == tow_dispatched) {
        crew_show(0, "MAINLOOP_TOW_IN_TRANSIT", 1000);
        return;
    }
    if (gamer->towState == tow_unavailable) {
        crew_show(0, "MAINLOOP_TOW_BUSY1", 1000);
        crew_show(0, "MAINLOOP_TOW_BUSY2", 2000);
        crew_show(0, "MAINLOOP_TOW_BUSY3", 2000);
        return;
    }
    crew_show(0, "MAINLOOP_TOW_REQUEST", 1000);
    // Counted before the wait is worked out: a count of 0 becomes 1 and gives 15 minutes, a count
    // of 2 becomes 3 and gives 45. The count and the minute are stored whichever way the draw
    // goes.
    ++gamer->towRequests;
    // Every request made so far adds to the wait.
    gamer->towArrivalMinute = gamer->towRequests * tow_minutes_per_request + game_minute;
    if ((game_rand() & 1) != 0) {
        crew_show(0, "MAINLOOP_TOW_NONE1", 2000);
        crew_show(0, "MAINLOOP_TOW_NONE2", 1000);
        gamer->towState = tow_unavailable;
    } else {
        crew_show(0, "MAINLOOP_TOW_DISPATCH", 1000);
        gamer->towState = tow_dispatched;
    }
}
