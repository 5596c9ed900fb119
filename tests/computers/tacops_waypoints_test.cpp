// What the tactical map frame draws for the waypoint sets, the transporter point, the attach cross
// and a strike weapon that cannot strike, seen through a recording 2-D layer.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "computers/tacops.h"
#include "computers/tacops_waypoints.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "mission/save_file_globals.h"
#include "render/host_services.h"
#include "support/hud_recorder.h"
#include "support/tacops_map_scope.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int wp_screen_w = 640;
constexpr int wp_screen_h = 480;
// The fighter's call sign is expected to carry this same number: set 2 is drawn as FC2.
constexpr int wp_fighter_set = 2;

// An empty space region on the map.
class TacopsWaypoints : public ::testing::Test {
protected:
    // The waypoint sets outlive a test, so they are emptied both before and after each one.
    void SetUp() override { waypoint_sets_reset_all(); }
    void TearDown() override { waypoint_sets_reset_all(); }

    // Adds one waypoint for each y, all at x 0. The position call names no waypoint, only the set,
    // so the insert has to come first for the position to reach the new one.
    void place_fixed(int set, std::initializer_list<double> ys)
    {
        for (const double y : ys) {
            waypoint_insert(set);
            waypoint_set_position(&space_, set, 0.0, y);
        }
    }

    // Declared before map_, which is built from it, so that the region also outlives the map scope
    // when the fixture is destroyed.
    region space_{};
    test_support::TacopsMapScope map_{space_, wp_screen_w, wp_screen_h};
    test_support::HudRecorder recorder_;
};

bool wp_has_text(const test_support::HudRecorder& recorder, const std::string& text)
{
    return recorder.text(text) != nullptr;
}

TEST_F(TacopsWaypoints, FixedWaypointsGetNumberedPointsPickLabelsAndTheCraftsCallSign)
{
    place_fixed(wp_fighter_set, {-2000.0, 0.0, 2000.0});
    tacops_flags = 0x10;
    tacops_run(16);
    const std::vector<const TacopsLabel*> points = map_.labels_of(tacops_label_waypoint_point);
    ASSERT_EQ(points.size(), 3u);
    // A pick label holds the set in ref and the waypoint's index from 0 in aux, while the numbers
    // drawn on the map start at 1.
    for (int n = 0; n < 3; ++n) {
        EXPECT_EQ(points[static_cast<size_t>(n)]->ref, wp_fighter_set);
        EXPECT_EQ(points[static_cast<size_t>(n)]->aux, n);
    }
    EXPECT_LT(points[0]->sx, points[2]->sx) << "the set runs across the screen";
    for (const char* number : {"1", "2", "3"})
        EXPECT_TRUE(wp_has_text(recorder_, number)) << number;
    EXPECT_TRUE(wp_has_text(recorder_, "FC2"));
    // Neighbouring waypoints lie 2000 apart, and the map writes that as 2.00: a leg is shown in
    // thousands.
    EXPECT_TRUE(wp_has_text(recorder_, "2.00")) << "a leg's length";
}

TEST_F(TacopsWaypoints, HiddenRangesAndTheWaypointFlagLeaveThemOut)
{
    struct Case {
        const char* what;
        int32_t flags;
        size_t points;
        bool ranges;
    };
    // Bit 0x10 shows the waypoints and bit 0x200 takes away only the ranges. The single leg from
    // -2000 to 2000 is 4000 long, hence the text 4.00 looked for below.
    const Case cases[] = {
        {"waypoints off", 0x0, 0, false},
        {"ranges shown", 0x10, 2, true},
        {"ranges hidden", 0x10 | 0x200, 2, false},
    };
    place_fixed(wp_fighter_set, {-2000.0, 2000.0});
    for (const Case& c : cases) {
        // The recorder keeps earlier calls, so the range drawn in the second case would otherwise
        // be found again in the third.
        recorder_.clear();
        tacops_flags = c.flags;
        tacops_run(16);
        EXPECT_EQ(map_.labels_of(tacops_label_waypoint_point).size(), c.points) << c.what;
        bool range_shown = false;
        for (const std::string& text : recorder_.texts())
            range_shown = range_shown || text == "4.00";
        EXPECT_EQ(range_shown, c.ranges) << c.what;
    }
}

TEST_F(TacopsWaypoints, EachKindOfCraftHasItsSetColour)
{
    // Set 5 lies between sets 1 and 16, which get colour 10, but as the listed one it gets 15
    // instead.
    tacops_list_index = 5;
    const std::vector<std::pair<int, int>> cases = {{0, 7}, {1, 10}, {16, 10}, {17, 14}, {33, 9}, {49, 4}, {5, 15}};
    for (const auto& [set, colour] : cases)
        EXPECT_EQ(tacops_waypoint_colour(set), colour) << set;
}

TEST_F(TacopsWaypoints, TheTransporterPointGetsItsRing)
{
    // With every flag off the waypoints are hidden, yet the ring is still expected: it depends on
    // tacops_transport_set.
    tacops_flags = 0;
    tacops_transport_point = {0.0, 1000.0, 0.0};
    tacops_transport_set = 1;
    tacops_run(16);
    const std::vector<test_support::hud_call> rings = recorder_.of(test_support::hud_op::circle);
    ASSERT_EQ(rings.size(), 1u);
    // A larger map y lies further right on the screen, so a point at y 1000 and x 0 is right of
    // the centre and level with it.
    EXPECT_GT(rings[0].at[0], wp_screen_w / 2);
    EXPECT_EQ(rings[0].at[1], wp_screen_h / 2);
    EXPECT_EQ(rings[0].colour, 15u);
}

TEST_F(TacopsWaypoints, AStrikeWithoutAGuidedWeaponEnds)
{
    // A strike in progress with a line selected. Nothing here supplies a guided weapon, so a
    // single frame must drop the selection and return picking to ordinary.
    tacops_selected_line = 3;
    tacops_ots_state = 1;
    tacops_pick_state = tacops_pick_strike;
    tacops_run(16);
    EXPECT_EQ(tacops_selected_line, -1);
    EXPECT_EQ(tacops_ots_state, 0);
    EXPECT_EQ(tacops_pick_state, tacops_pick_ordinary);
}

}  // namespace
