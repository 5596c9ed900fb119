// The twelve-second tick drives the player record: one record tick per call, five more for every
// pending minute of a time skip, and a reactor core failure hands control to the command craft.
#include <gtest/gtest.h>

#include <memory>

#include "core/frame_clock.h"
#include "core/recorded_calls.h"
#include "flight_frames.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"
#include "shell/elapse_tick.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "world/event_queue.h"
#include "world/transit_craft.h"
#include "world/transit_state.h"

namespace {

class ElapseTickTest : public testing::Test {
protected:
    void SetUp() override
    {
        host_services.present_frame = [] {};
        shell_test::begin_fighter_flight();
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        gamer_tick_phase = 0;
        elapse_timer[0] = twelve_second_tick_ms;
        clear_recorded_calls();
    }

    // gamer only borrows the record, which is freed with the fixture after this, so the global is
    // cleared here.
    void TearDown() override
    {
        gamer = nullptr;
        gamer_tick_phase = 0;
        events_free(&minute_events);
        events_free(&ms_events);
        host_services.present_frame = kept_present_;
        shell_test::end_flight_frames();
        craft_slots_destroy();
    }

    std::unique_ptr<GAMER_CLASS> record_;
    // Read while the fixture is built, before SetUp installs the empty function, so that TearDown
    // can put the earlier one back.
    const decltype(host_services.present_frame) kept_present_ = host_services.present_frame;
};

TEST_F(ElapseTickTest, TheFrameLoopTicksTheRecordFiveTimesAGameMinute)
{
    ASSERT_FALSE(run_frame_pass());
    while (game_minute < 3) {
        // Moving the last tick back makes the next pass count as a frame of the greatest length,
        // so three game minutes go by without waiting.
        last_tick_ms -= 2 * frame_ms_max;
        ASSERT_FALSE(run_frame_pass());
    }
    // One tick once twelve game seconds have passed in full, and so on; the minute's first tick
    // moves the record's clock.
    const int ticks = (game_ms - 1) / twelve_second_tick_ms;
    // The clock moves on ticks 1, 6, 11 and so on: 14 ticks give (14 + 4) / 5 = 3 and leave the
    // phase at 14 % 5 = 4.
    ASSERT_GE(ticks, 14);
    EXPECT_EQ(static_cast<int>(record_->getClock()), (ticks + 4) / 5);
    EXPECT_EQ(gamer_tick_phase, ticks % 5);
}

// Two pending minutes make 2 x 5 ticks, and the call adds its own: 11 in all, which leaves the
// phase at 11 % 5 = 1. Ticks 1, 6 and 11 move the clock.
TEST_F(ElapseTickTest, PendingMinutesRunFiveTicksEach)
{
    record_->pendingMinutes = 2;
    dvf_elapse_time();
    EXPECT_EQ(record_->getClock(), 3u) << "eleven ticks begin a third minute";
    EXPECT_EQ(gamer_tick_phase, 1);
    EXPECT_EQ(game_minute, 2);
    EXPECT_EQ(record_->pendingMinutes, 0);

    record_->pendingMinutes = -4;
    dvf_elapse_time();
    EXPECT_EQ(gamer_tick_phase, 2) << "a negative skip counts as none";
    EXPECT_EQ(game_minute, 2);
    EXPECT_EQ(record_->pendingMinutes, 0);
}

TEST_F(ElapseTickTest, ACoreFailureHandsControlToTheCommandCraft)
{
    record_->systems[50].health = 100;  // cooling
    record_->systems[51].health = 100;  // the reactor
    record_->systems[54].health = 10;   // its core
    record_->reactorOutput = 100;
    dvf_elapse_time();
    EXPECT_EQ(transit_state, TRANSIT_STATE_COMMAND_CRAFT_LOST);
    EXPECT_EQ(craft_slots[0].deploy_state, DEPLOY_DESTROYED);
    // The outcome is undone by hand but the systems are not repaired, so the second call shows
    // that the minute's second tick does not raise the failure again.
    transit_state = TRANSIT_STATE_NONE;
    craft_slots[0].deploy_state = DEPLOY_STOWED;
    dvf_elapse_time();
    EXPECT_EQ(transit_state, TRANSIT_STATE_NONE) << "the failure shows in the minute's first tick";
}

// Without a player craft the pending minute is kept rather than used up; without a record the game
// minute stands still as well.
TEST_F(ElapseTickTest, NothingRunsWithoutAPlayerCraftOrRecord)
{
    player_craft = nullptr;
    record_->pendingMinutes = 1;
    dvf_elapse_time();
    EXPECT_EQ(record_->getClock(), 0u);
    EXPECT_EQ(record_->pendingMinutes, 1);
    player_craft = &craft_slots[1];
    gamer = nullptr;
    dvf_elapse_time();
    EXPECT_EQ(game_minute, 0);
}

}  // namespace
