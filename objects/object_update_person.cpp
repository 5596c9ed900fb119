/*
 * Steps what only persons have: stamina, the delays and timers, the chain of gestures and the
 * animation. dynamic::update calls stamina_step for the player's person alone, before the motion,
 * and person_step for every person after the behaviour. Gestures run on a countdown, and when it
 * ends a table names the next one or the sequence ends.
 */
#include <algorithm>
#include <cstdint>

#include "ai/gestures.h"
#include "ai/item_manager.h"
#include "ai/on_foot_actions.h"
#include "ai/station_service.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_update_steps.h"

namespace {

constexpr int32_t person_stamina_full = 60000;
// dynamic.fp_ride: the person climbs a ladder (hard work).
constexpr int32_t person_ride_climbing = 2;

// The gesture each running step of an action goes on with; steps not listed end the action.
struct person_gesture_step {
    int32_t action;
    int next;
};
// Action 1 goes on with gesture 2 and action 2 with gesture 3; action 3 has no entry, so the
// sequence ends there.
constexpr person_gesture_step person_gesture_steps[] = {
    {1, 2},   {2, 3},   {4, 5},   {5, 6},   {7, 8},   {8, 9},   {10, 11},
    {11, 12}, {13, 14}, {14, 15}, {16, 17}, {17, 18}, {19, 20}, {20, 21},
};

void person_count_down(int32_t& timer, int ms)
{
    timer = std::max(0, timer - ms);
}

void person_next_gesture(dynamic& person)
{
    for (const person_gesture_step& step : person_gesture_steps) {
        if (step.action == person.fp_action) {
            person.fp_gesture(step.next, 0);
            return;
        }
    }
    fp_gesture_sequence_end(person);
}

void person_gestures(dynamic& person, int ms)
{
    if (person.fp_gesture_ms == 0 && person.fp_action == 0)
        return;
    person.fp_gesture_ms -= ms;
    if (person.fp_gesture_ms > 0)
        return;
    // Time overrun is dropped, not taken from the next gesture.
    person.fp_gesture_ms = 0;
    person_next_gesture(person);
}

}  // namespace

void stamina_step(dynamic& o, int ms)
{
    const bool surface = o.region != nullptr && o.region->surface_kind != 0;
    if (o.fp_ride == 0) {
        // Rest restores 25 in 50 ms on a surface and 100 elsewhere, so filling up from empty takes
        // 120 or 30 seconds.
        double gain = ms * (surface ? 0.5 : 2.0);
        if (debug_log != nullptr || cheats_enabled != 0)
            gain *= 10.0;
        if (o.fp_stamina < person_stamina_full)
            o.fp_stamina = static_cast<int32_t>(std::min<double>(person_stamina_full, o.fp_stamina + gain));
        return;
    }
    // Takes both the debug log and the cheats to spare stamina, while either one speeds up the
    // recovery above.
    if (debug_log != nullptr && cheats_enabled != 0)
        return;
    double use = ms;
    // Climbing on a surface uses 5 per ms, so full stamina lasts 12 seconds; off a surface it
    // lasts about three times as long.
    if ((o.fp_ride & person_ride_climbing) != 0)
        use *= 5.0;
    if (!surface)
        use *= 0.3333;
    o.fp_stamina = static_cast<int32_t>(std::max(0.0, o.fp_stamina - use));
}

void person_step(dynamic& o, int ms)
{
    const bool player = o.is_player_person();
    if (o.transport_delay != 0) {
        o.transport_delay -= ms;
        if (o.transport_delay <= 0)
            o.transport_delay = player ? 0 : 1;
    }
    person_count_down(o.fp_timer_c, ms);
    if (player) {
        // An idle player has nothing in use, so the target and its label are cleared instead of
        // lingering from the last action.
        if (o.fp_busy == 0) {
            fp_use_target = nullptr;
            fp_service_label = nullptr;
        } else {
            fp_actions(&o, ms);
        }
    }
    person_count_down(o.pain_ms, ms);
    person_gestures(o, ms);
    person_count_down(o.fp_timer_a, ms);
    if (o.disabled != 0)
        o.fp_stop();
    o.fp_step_animation(last_tick_ms);
}

// The item manager runs on the person's own clock: the hands, the device, the body's animation
// and the gear move on by the time since its last step.
void dynamic::fp_step_animation(int previous_ms)
{
    const int elapsed = previous_ms - fp_anim_time;
    // Stored even without items, so that the first update after they appear does not get the whole
    // time gone by.
    fp_anim_time = previous_ms;
    if (items != nullptr && elapsed > 0)
        items->update(static_cast<float>(elapsed) * 0.001f);
}
