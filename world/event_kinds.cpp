/*
 * Carries out one event that has been taken off its queue, choosing the action by kind. One-off
 * and cyclic events signal the mission script, AG events generate a wing, resupply events service
 * their object and sound events play their sound. The repeating kinds queue a fresh event for the
 * next round and do not relink the node being fired, because events_fire_due still holds that node
 * and releases it afterwards.
 */
#include "world/event_kinds.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <string>

#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/game_clock_text.h"
#include "mission/script_dispatch.h"
#include "mission/script_signals.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "sound/frame_sound.h"
#include "world/event_queue.h"
#include "world/event_sounds.h"
#include "world/wings.h"

namespace {

// Indexed by the EVENT_ numbers 0 to 7, so the order must follow those constants.
constexpr const char* event_kind_names[] = {"Region Update", "Reach",  "AG",         "one-off",
                                            "Resupply",      "Cyclic", "RST detect", "Set Sound"};
constexpr int event_kind_count = static_cast<int>(std::size(event_kind_names));

// AG events are frequent: they are logged only at the most detailed levels.
constexpr int event_ag_log_level = 3;

// The next due time of a repeating event: at least one unit later, so it cannot come due again
// in the walk that fired it, and held at the largest time rather than wrapping into the past.
int32_t event_next_due(int32_t now, int32_t period)
{
    // The sum is taken in 64 bits: period 0 at time 100 gives 101, and period 60 at time
    // 2147483640 gives 2147483647.
    const int64_t due = static_cast<int64_t>(now) + std::max(period, 1);
    return static_cast<int32_t>(std::min<int64_t>(due, INT32_MAX));
}

void event_log_firing(const event& node)
{
    if (debug_log == nullptr || (node.kind == EVENT_AG && debug_level <= event_ag_log_level))
        return;
    const std::string now_text = format_game_datetime(static_cast<uint32_t>(game_minute));
    std::fprintf(debug_log, "Firing %s event at %s\n", event_kind_name(node.kind), now_text.c_str());
}

void event_signal_user(int16_t key)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Signalling user event %d\n", key);
    script_fire_signal(key);
}

void event_resupply(const event& node)
{
    dynamic* const object = node.payload.object;
    if (object == nullptr)
        return;
    // The flags combine: 0x21 rearms the missiles and repairs, but leaves lost fighters alone.
    if ((node.value & RESUPPLY_MISSILES) != 0)
        object->rearm_missiles();
    if ((node.value & RESUPPLY_FIGHTERS) != 0)
        object->replace_lost_fighters();
    if ((node.value & RESUPPLY_REPAIR) != 0)
        object->repair_all();
    if (debug_log != nullptr)
        std::fprintf(debug_log, "resupply of %s complete\n", object_display_name(object));
}

void event_play_sound(event& node)
{
    // A stopped sound leaves the queue here, as it is neither played nor queued again.
    if (node.repeats < 0)
        return;
    play_sound(node.payload.sound_name, nullptr, nullptr, 0, static_cast<float>(node.volume), 0);
    // With 2 plays left the sound plays and is queued again with 1, then plays once more and ends.
    // A count of 0 skips the decrement and so does not run out.
    if (node.repeats > 0 && --node.repeats == 0)
        return;
    // This node is already unlinked, so the search by key can only find another queued sound with
    // the same key; that one is then updated and no second is added. The name is copied before
    // this node and its string are freed.
    event_set_sound(node.payload.sound_name, event_next_due(game_ms, node.value), &ms_events, node.repeats, node.value,
                    node.volume, node.key);
}

}  // namespace

const char* event_kind_name(int32_t kind)
{
    return kind >= 0 && kind < event_kind_count ? event_kind_names[kind] : "Unknown";
}

void event_fire(event* node)
{
    event_log_firing(*node);
    switch (node->kind) {
    case EVENT_AG:
        generate_wing(*node->payload.generator, event_region);
        break;
    case EVENT_ONE_OFF:
        event_signal_user(node->key);
        break;
    case EVENT_RESUPPLY:
        event_resupply(*node);
        break;
    case EVENT_CYCLIC:
        event_signal_user(node->key);
        // Counted from the current minute and not from the old due time, so a late event does not
        // fire several times to catch up.
        event_add(EVENT_CYCLIC, nullptr, event_next_due(game_minute, node->value), &minute_events, node->value,
                  node->key, 0);
        break;
    case EVENT_RST_DETECT:
        script_rearm_detect(node->payload.object, node->value);
        break;
    case EVENT_SET_SOUND:
        event_play_sound(*node);
        break;
    default:
        break;
    }
}
