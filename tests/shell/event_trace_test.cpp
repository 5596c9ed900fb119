// Trace of the event queues in the running frame loop: millisecond events fire on the frame that
// reaches their time, a cyclic minute event once per game minute.
#include <gtest/gtest.h>

#include <string>

#include "core/frame_clock.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "ship/screens.h"
#include "support/object_kit.h"
#include "world/command_state.h"
#include "world/event_queue.h"

namespace {

// The player in a deployed fighter beside the command craft, no renderer, empty queues; every
// frame after the first lasts the longest game frame.
class EventTraceTest : public testing::Test {
protected:
    void SetUp() override
    {
        host_services.present_frame = [] {};
        shell_test::begin_fighter_flight();
        events_free(&minute_events);
        events_free(&ms_events);
    }

    void TearDown() override
    {
        events_free(&minute_events);
        events_free(&ms_events);
        host_services.present_frame = kept_present;
        shell_test::end_flight_frames();
        craft_slots_destroy();
    }

    // One pass measured as a long real frame, so the next one lasts frame_ms_max.
    static void long_pass()
    {
        last_tick_ms -= 2 * frame_ms_max;
        ASSERT_FALSE(run_frame_pass());
    }

    const decltype(host_services.present_frame) kept_present = host_services.present_frame;
};

TEST_F(EventTraceTest, MillisecondEventsFireOnTheFrameThatReachesTheirTime)
{
    // Due times inside a frame, on a frame's end and past several frames.
    const int32_t dues[] = {250, 600, 1100, 2600};
    for (int16_t key = 0; key < 4; ++key)
        event_add(EVENT_ONE_OFF, nullptr, dues[key], &ms_events, 0, key, 0);
    long_pass();
    while (ms_events != nullptr && game_ms < 4000) {
        const int before = game_ms;
        long_pass();
        for (int16_t key = 0; key < 4; ++key) {
            EXPECT_EQ(events_has_user_event(ms_events, key), dues[key] > game_ms)
                << "due " << dues[key] << ", frame " << before << ".." << game_ms;
        }
    }
    EXPECT_EQ(ms_events, nullptr);
    EXPECT_LE(game_ms, 3100) << "the last event waited frames beyond its time";
}

TEST_F(EventTraceTest, ACyclicMinuteEventFiresOncePerGameMinute)
{
    event_add(EVENT_CYCLIC, nullptr, 1, &minute_events, 1, 5, 0);
    const test_support::CapturedDebugLog log(1);
    const auto signals = [&log] {
        const std::string text = log.text();
        int count = 0;
        for (size_t at = text.find("Signalling user event 5\n"); at != std::string::npos;
             at = text.find("Signalling user event 5\n", at + 1))
            ++count;
        return count;
    };
    long_pass();
    while (game_minute < 3) {
        long_pass();
        EXPECT_EQ(signals(), game_minute) << "at " << game_ms << " ms";
        ASSERT_NE(minute_events, nullptr);
        EXPECT_EQ(minute_events->due, game_minute + 1);
        EXPECT_EQ(minute_events->next, nullptr) << "one cyclic event, re-queued";
    }
}

}  // namespace
