// The interpreter's actions on cargo, the player record, world settings and the campaign.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/cargo_manifest.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "mission/campaign.h"
#include "mission/save_file_globals.h"
#include "mission/script_run_state.h"
#include "mission/script_start_services.h"
#include "objects/dynamic.h"
#include "script_block.h"
#include "script_world.h"
#include "ship/gamer.h"
#include "ship/speaker_names.h"
#include "support/object_kit.h"
#include "world/alliance.h"
#include "world/event_queue.h"
#include "world/wings.h"

namespace {

using test_support::Block;

// The operands that follow each opcode are laid down by hand in the tests below, so their widths
// and order must match what the interpreter reads for that instruction.
constexpr uint8_t op_add_store = 47;
constexpr uint8_t op_del_store = 48;
constexpr uint8_t op_move_store = 49;
constexpr uint8_t op_alliance = 54;
constexpr uint8_t op_autogen = 56;
constexpr uint8_t op_say = 58;
constexpr uint8_t op_violation_add = 67;
constexpr uint8_t op_courtmartial = 70;
constexpr uint8_t op_signal = 102;
constexpr uint8_t op_acm_off = 106;
constexpr uint8_t op_add_medal = 111;
constexpr uint8_t op_set_region = 136;
constexpr int cargo_item = 10;

// Gives each test a small world with two scripted objects in region 0 and a fresh player record
// behind the global gamer pointer. What scripts leave in globals or on the two objects is released
// afterwards, so no test sees the cargo or events of another.
class ScriptWorldActionsTest : public ::testing::Test {
protected:
    ScriptWorldActionsTest()
    {
        // The constructor body runs after the member initialisers, so record_ already owns the
        // record here; gamer only borrows it.
        gamer = record_.get();
        for (dynamic* holder : {&self, &other}) {
            holder->slot = -1;
            holder->crew_index = -1;
        }
    }
    ~ScriptWorldActionsTest() override
    {
        // This body runs before the members are destroyed, so the record, the world and both
        // objects are still alive while the pointers to them are cleaned up.
        gamer = nullptr;
        for (dynamic* holder : {&self, &other}) {
            delete[] holder->cargo;
            holder->cargo = nullptr;
        }
        // The minute list is a global that outlives the fixture; an event left in it would upset a
        // later count of queued signals.
        events_free(&minute_events);
    }

    // The world has to be declared ahead of self and other, which are bound by calling add on it.
    // The references stay good because the world keeps its objects in a deque, where adding at the
    // end moves nothing.
    test_support::ScriptWorld world;
    test_support::CapturedDebugLog log{1};
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>();
    dynamic& self = world.add(0, 2100);
    dynamic& other = world.add(0, 2101);
};

TEST_F(ScriptWorldActionsTest, CargoMovesThroughTheManifest)
{
    Block add;
    // The operands are the holder, the number of pairs, then a quantity and an item for each pair.
    // The holder 4096 stands for the object running the script, here self.
    add.op(op_add_store).i16(4096).i16(1).i16(3).i16(cargo_item);
    add.run(self);
    EXPECT_EQ(self.cargo_count(cargo_item), 3);

    // The receiver gets the full count even though the giver held only 3.
    Block move;
    // A move names the giver first and the receiver second, then the pairs. Self drops from 3 to
    // 0, not to -2.
    move.op(op_move_store).i16(4096).i16(2101).i16(1).i16(5).i16(cargo_item);
    move.run(self);
    EXPECT_EQ(other.cargo_count(cargo_item), 5);
    EXPECT_EQ(self.cargo_count(cargo_item), 0);

    // Taking away stops at none; an item outside the table is passed over.
    Block take;
    // Two pairs in one instruction: 9 are taken from a holder of 5, which leaves 0, and the second
    // pair has an index past the item table.
    take.op(op_del_store).i16(2101).i16(2).i16(9).i16(cargo_item).i16(1).i16(item_def_count + 5);
    take.run(self);
    EXPECT_EQ(other.cargo_count(cargo_item), 0);
}

TEST_F(ScriptWorldActionsTest, MedalsFollowTheCareerAndTheStatus)
{
    struct Case {
        int16_t career;
        int16_t status;
        int medal;
        int16_t expected;
    };
    const Case cases[] = {
        {0, 0, 2, 1},  // the commander may have the commander's medals
        {2, 0, 2, 0},  // a pilot may not
        {2, 0, 1, 1},
        {0, player_status_court_martial, 1, 0},
        {0, 0, gamer_medal_count, 0},  // no such medal
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.medal);
        // The record is shared by all rows, so both counters go back to zero; otherwise a medal
        // won in one row would still be held in the next.
        record_->medals[2] = record_->medals[1] = 0;
        record_->career = c.career;
        record_->status = c.status;
        Block award;
        award.op(op_add_medal).u8(static_cast<uint8_t>(c.medal)).u8(1);
        award.run(self);
        // The row whose medal equals gamer_medal_count has no element to read, so held is 0 there
        // instead of an index past the end of medals.
        const int16_t held = c.medal < gamer_medal_count ? record_->medals[c.medal] : 0;
        EXPECT_EQ(held, c.expected);
    }
}

TEST_F(ScriptWorldActionsTest, RecordChanges)
{
    Block court;
    court.op(op_courtmartial).u8(1);
    court.run(self);
    EXPECT_EQ(record_->status, player_status_court_martial);
    Block released;
    released.op(op_courtmartial).u8(0);
    released.run(self);
    EXPECT_EQ(record_->status, 0);

    // Only the low 16 bits of the count are read.
    Block violations;
    violations.op(op_violation_add).i32(0x10003);
    violations.run(self);
    EXPECT_EQ(record_->violations, 3);

    std::snprintf(record_->startRegion, sizeof record_->startRegion, "HOME");
    Block nowhere;
    // With indexes starting at 0, region_count is one past the last region. The text put in
    // beforehand shows that such an instruction leaves the start region alone.
    nowhere.op(op_set_region).i16(region_count).i16(0).i16(0).f32(0.0f).f32(0.0f).i32(0).i16(0);
    nowhere.run(self);
    EXPECT_STREQ(record_->startRegion, "HOME");

    // The heading ends the instruction: a 16-bit field, negative headings included.
    world.area(1).name = "Sol";
    Block start;
    // After the region come two 16-bit fields, then x, y, the altitude in feet and the heading.
    // The distinct values would expose two fields read in the wrong order.
    start.op(op_set_region).i16(1).i16(0).i16(0).f32(120.0f).f32(80.0f).i32(500).i16(-2);
    start.run(self);
    world.area(1).name = nullptr;
    EXPECT_STREQ(record_->startRegion, "Sol");
    EXPECT_EQ(script_start_point.heading, -2);
    EXPECT_EQ(script_start_point.y, 80.0f);
    EXPECT_EQ(script_start_point.x, 120.0f);
    EXPECT_EQ(script_start_point.altitude_ft, 500);
    // The start point is a global, so it is cleared before another test can find it set.
    script_start_point_clear();
}

TEST_F(ScriptWorldActionsTest, SettingsAndTheCampaign)
{
    race_relations[1][2] = 50;
    Block alliance;
    alliance.op(op_alliance).i16(1).i16(2).u8(200);
    // This second instruction names a race code one past the last, in the same block as a good
    // one, whose 200 must still stand afterwards.
    alliance.op(op_alliance).i16(1).i16(race_code_count).u8(7);
    alliance.run(self);
    EXPECT_EQ(race_relations[1][2], 200);

    Block wings_off;
    // The operand has the opposite sense to the flag: 0 sets the no-wings flag on the region and 1
    // clears it.
    wings_off.op(op_autogen).u8(0).i16(1);
    wings_off.run(self);
    EXPECT_NE(world.area(1).flags & region_no_wings_flag, 0);
    Block wings_on;
    wings_on.op(op_autogen).u8(1).i16(1);
    wings_on.run(self);
    EXPECT_EQ(world.area(1).flags & region_no_wings_flag, 0);

    // With three steps the last index is 2, and that is where switching the campaign off must
    // leave the current step, along with the finished state.
    campaign_steps.assign(3, CampaignStep{});
    campaign_state = 2;
    Block off;
    off.op(op_acm_off).u8(1);
    off.run(self);
    EXPECT_EQ(campaign_step_index, 2);
    EXPECT_EQ(campaign_state, campaign_finished);
    campaign_steps.clear();
    campaign_step_index = -1;
    campaign_state = 0;
}

TEST_F(ScriptWorldActionsTest, ADelayedSignalIsQueuedOnce)
{
    Block twice;
    twice.op(op_signal).i16(7).i32(30);
    twice.op(op_signal).i16(7).i32(45);
    twice.run(self);
    // Both signals carry key 7. The first, due in 30 minutes, stays queued, and the later one of
    // 45 minutes adds no second event.
    int queued = 0;
    for (const event* e = minute_events; e != nullptr; e = e->next)
        queued += e->key == 7 ? 1 : 0;
    EXPECT_EQ(queued, 1);
    EXPECT_NE(log.text().find("adding 30 minutes"), std::string::npos);
}

TEST_F(ScriptWorldActionsTest, ASpeakerFromOutsideKeepsItsName)
{
    Block say;
    say.op(op_say).u8(0).i16(0).i16(0);
    say.run(self);
    ASSERT_NE(script_speaker_name, nullptr);
    EXPECT_NE(log.text().find("broadcast -34,,MENU_SELECT.WAV"), std::string::npos);
    script_speaker_name = nullptr;
}

TEST(ScriptTimeOfDay, TheOffsetRunsForwardInThePlanetsDay)
{
    struct Case {
        int wanted;
        int local;
        int32_t day_length;
        uint32_t offset;
    };
    // The difference in minutes is scaled by the day length over 1440 and wrapped to be positive.
    // In the first row 1110 - 1140 is -30, which becomes 1410; in the last, 720 minutes x 28 gives
    // 20160.
    const Case cases[] = {
        {18 * 60 + 30, 19 * 60, 1440, 1410},  // back half an hour is forward almost a day
        {19 * 60, 18 * 60 + 30, 1440, 30},
        {12 * 60, 0, 40320, 20160},           // a moon's day is 28 Earth days long
    };
    for (const Case& c : cases)
        EXPECT_EQ(script_time_of_day_offset(c.wanted, c.local, c.day_length), c.offset) << c.wanted;
}

}  // namespace
