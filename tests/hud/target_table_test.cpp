// The target information table: its rows (the selected target, then the priority list), their
// heights and columns, and the markers of a target listed twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "hud/hud_panels.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;
using test_support::HudRecorder;

constexpr int table_test_top = 15;  // 15 layout lines at 480

class TargetTableTest : public SensorFixture {
protected:
    void SetUp() override { hud_alert_timers[hud_info_timer] = 4000; }

    void TearDown() override
    {
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        hud_alert_timers[hud_info_timer] = 0;
        control().target = nullptr;
        SensorFixture::TearDown();
    }

    // The texts drawn on the row starting at y, left to right.
    std::vector<const test_support::hud_call*> row_at(int y) const
    {
        std::vector<const test_support::hud_call*> row;
        for (const test_support::hud_call& call : recorder.calls) {
            if (call.op == hud_op::text && call.at[1] == y)
                row.push_back(&call);
        }
        return row;
    }

    test_support::ScreenSizeScope screen{640, 480};
    HudRecorder recorder;
};

TEST_F(TargetTableTest, RowsListTheTargetThenThePriorityListSkippingEmptyEntries)
{
    dynamic* const target = make(test_support::SENSOR_CRUISER, {500, 0, 0});
    dynamic* const wingman = make(test_support::SENSOR_FIGHTER, {0, 300, 0});
    dynamic* const wreck = make(test_support::SENSOR_STATION, {0, 0, 800});
    wreck->flags &= ~DYN_FLAG_LIVE;
    wingman->target = target;
    control().target = target;
    priority_targets[1] = wingman;
    priority_targets[3] = target;
    priority_targets[7] = wreck;
    target_info_table_draw();

    const std::vector<test_support::hud_call> fills = recorder.of(hud_op::fill_rect);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0].at[1], table_test_top);
    EXPECT_EQ(fills[0].at[3], table_test_top + 14 + 3 * 10) << "14 for the target, 10 for each listed object";
    EXPECT_EQ(fills[0].colour >> 24, 0xB4u);
    EXPECT_EQ(fills[1].colour >> 24, 0x64u);

    const int rows[] = {table_test_top, table_test_top + 14, table_test_top + 24, table_test_top + 34};
    const size_t live_texts = 6;  // name, order, state, move, integrity, range
    EXPECT_EQ(row_at(rows[0]).size(), live_texts);
    EXPECT_EQ(row_at(rows[1]).size(), live_texts + 1) << "the wingman's own target";
    EXPECT_EQ(row_at(rows[2]).size(), live_texts);
    EXPECT_EQ(row_at(rows[3]).size(), 2u) << "a wreck shows its name and range only";
    // Every column keeps its place in every row: the range is last and lines up.
    EXPECT_EQ(row_at(rows[0]).back()->at[0], row_at(rows[3]).back()->at[0]);
    EXPECT_EQ(row_at(rows[0]).back()->text.rfind("\tRNG:", 0), 0u);
    EXPECT_EQ(row_at(rows[1])[5]->text.front(), '[');

    // The target listed again is marked on both sides of its priority row.
    const std::vector<test_support::hud_call> markers = recorder.of(hud_op::marker);
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0].side, hud_marker_side::left);
    EXPECT_EQ(markers[0].at[0], 10);
    EXPECT_EQ(markers[0].at[1], rows[2] + 6);
    EXPECT_EQ(markers[1].side, hud_marker_side::right);
    EXPECT_EQ(markers[1].at[0], fills[0].at[2] - 6);
}

TEST_F(TargetTableTest, NothingShowsOnceTheTimerRunsOutOrWithNothingToList)
{
    control().target = make(test_support::SENSOR_CRUISER, {500, 0, 0});
    hud_alert_timers[hud_info_timer] = 0;
    target_info_table_draw();
    EXPECT_TRUE(recorder.calls.empty());

    control().target = nullptr;
    hud_alert_timers[hud_info_timer] = 4000;
    target_info_table_draw();
    EXPECT_TRUE(recorder.calls.empty());
}

}  // namespace
