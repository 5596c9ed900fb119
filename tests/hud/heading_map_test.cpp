// The heading strip and the on-foot map: the heading read-out and scale, bearing glyphs that pin
// and blink at the strip's ends, the next waypoint's texts, and the map's dots by filter and range.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "hud/heading_marks.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "world/waypoint_sets.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

constexpr int strip_x = 320;
constexpr int strip_y = 100;
constexpr int strip_half = 100;
constexpr int strip_glyph_row = strip_y + 9 + 5;  // 9 is the read-out box height at 480 lines
constexpr int map_x = 320;
constexpr int map_y = 240;
constexpr int map_half = 100;
constexpr uint32_t map_test_colour = 0x80FFC000;
constexpr int16_t walker_slot = 66;  // the player's person

class HeadingMapTest : public SensorFixture {
protected:
    void SetUp() override
    {
        sine_table_fill();
        blink_on = 0;
        hud_blink_phase = 0;
        waypoint_set_reset(player->slot);
    }

    void TearDown() override
    {
        waypoint_set_reset(player->slot);
        control().target = nullptr;
        SensorFixture::TearDown();
    }

    // Waypoint n of the player's set: fixed in the region, or following the object.
    void waypoint(int n, region* where, dynamic* object)
    {
        waypoint_set& set = waypoint_sets[player->slot];
        set.kind[n] = object != nullptr ? WAYPOINT_OBJECT : WAYPOINT_FIXED;
        set.object[n] = object;
        set.region[n] = where;
        set.action[n] = WAYPOINT_PROCEED;
    }

    bool fill_at(int x, int y, int half) const
    {
        for (const test_support::hud_call& call : recorder.of(hud_op::fill_rect)) {
            if (call.at == std::vector<int>{x - half, y - half, x + half, y + half})
                return true;
        }
        return false;
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
};

TEST(HeadingDegrees, RoundToTheNearestDegreeAndWrapAt360)
{
    struct Case {
        int heading;
        int degrees;
    };
    const Case cases[] = {
        {0, 0}, {16384, 90}, {32768, 180}, {65463, 0}, {-73, 0}, {65444, 359}, {-16384, 270},
    };
    for (const Case& c : cases)
        EXPECT_EQ(heading_degrees(c.heading), c.degrees) << c.heading;
}

TEST_F(HeadingMapTest, TheScaleStartsAtTheNextTenDegreesOnBothSidesOfTheBox)
{
    // 359.6 degrees reads 0; the first label right of it is 10, one step (32 px) on.
    heading_strip_draw(strip_x, strip_y, strip_half, 65463, 0);
    const test_support::hud_call* const value = recorder.text("0");
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->at[0], strip_x);
    for (const auto& [label, x] : {std::pair{"10", strip_x + 32}, {"20", strip_x + 64}, {"350", strip_x - 32}}) {
        const test_support::hud_call* const call = recorder.text(label);
        ASSERT_NE(call, nullptr) << label;
        EXPECT_EQ(call->at[0], x) << label;
        EXPECT_TRUE(call->clip) << label;
    }
    EXPECT_EQ(recorder.of(hud_op::rect).size(), 1u);

    recorder.clear();
    heading_strip_draw(strip_x, strip_y, strip_half, 65463, 1);
    EXPECT_EQ(recorder.text("10"), nullptr) << "the compact strip has no scale";
    EXPECT_TRUE(recorder.of(hud_op::rect).empty());
}

TEST_F(HeadingMapTest, ATargetBeyondTheStripIsPinnedToItsEndAndBlinks)
{
    struct Case {
        vec3d at;
        int blink;
        bool drawn;
        int offset;  // the caret's tip from the strip's centre
    };
    const Case cases[] = {
        {{-500, 0, 0}, 0, true, strip_half},     // straight behind
        {{-500, 0, 0}, 1, false, 0},
        {{-500, -10, 0}, 0, true, -strip_half},  // behind on the left
        {{500, 0, 0}, 1, true, 0},               // ahead, on the strip: no blinking
        {{500, 88.16, 0}, 1, true, 32},          // 10 degrees right: one scale step
        {{500, 500, 0}, 0, true, strip_half},    // 45 degrees lies beyond the strip
        {{500, 500, 0}, 1, false, 0},
    };
    for (const Case& c : cases) {
        control().target = make(test_support::SENSOR_CRUISER, c.at);
        blink_on = c.blink;
        recorder.clear();
        heading_strip_draw(strip_x, strip_y, strip_half, 0, 1);
        // The angle tables may put the tip a pixel either way.
        bool drawn = false;
        for (int tip = strip_x + c.offset - 1; tip <= strip_x + c.offset + 1; ++tip)
            drawn = drawn || recorder.hasLine(tip - 4, strip_glyph_row + 4, tip, strip_glyph_row);
        EXPECT_EQ(drawn, c.drawn) << c.at.x << "," << c.at.y << " blink " << c.blink;
    }
}

TEST_F(HeadingMapTest, TheNextWaypointShowsItsRangeOrItsRegionsName)
{
    region sol;
    sol.name = "SOLZ";
    dynamic* const passed = make(test_support::SENSOR_STATION, {-300, 0, 0});
    passed->radius = 200.0f;
    dynamic* const next = make(test_support::SENSOR_STATION, {520, 0, 0});
    waypoint(0, space, passed);
    waypoint(1, space, next);
    waypoint(2, &sol, nullptr);
    waypoint_sets[player->slot].active = 0;
    heading_strip_draw(strip_x, strip_y, strip_half, 0, 1);
    // The range is to the hull of the waypoint shown, not of the one reached.
    const test_support::hud_call* const range = recorder.text("R:500");
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(range->align, 0x104);
    EXPECT_NE(recorder.text("WP 2"), nullptr);
    ASSERT_EQ(recorder.of(hud_op::fill_rect).size(), 1u);
    EXPECT_EQ(recorder.of(hud_op::fill_rect)[0].at,
              (std::vector<int>{strip_x - 1, strip_glyph_row, strip_x + 1, strip_glyph_row + 5}))
        << "the waypoint's bar straight ahead";

    recorder.clear();
    waypoint_sets[player->slot].active = 1;
    heading_strip_draw(strip_x, strip_y, strip_half, 0, 1);
    EXPECT_NE(recorder.text(" (SOL) "), nullptr);
    EXPECT_NE(recorder.text("WP 3"), nullptr);

    recorder.clear();
    waypoint_sets[player->slot].active = 2;  // nothing after the last waypoint
    heading_strip_draw(strip_x, strip_y, strip_half, 0, 1);
    EXPECT_EQ(recorder.text("WP 4"), nullptr);
}

TEST_F(HeadingMapTest, TheMapDotsTheFilteredClassAndAlwaysTheTarget)
{
    walk();
    control().target = nullptr;
    craft_control& walker = craft_slots[walker_slot];
    walker.menu_flag_c = 3;  // 40 m to 0.65 of the radius
    walker.menu_flag_b = 2; // "C": craft only
    make(test_support::SENSOR_FIGHTER, {30, 0, 0}, test_support::sensor_enemy_race, terra);
    dynamic* const person = make(test_support::SENSOR_PERSON, {0, -20, 0}, test_support::sensor_enemy_race, terra);
    make(test_support::SENSOR_FIGHTER, {45, 0, 0}, test_support::sensor_enemy_race, terra);  // beyond its reach
    hud_map_draw(map_x, map_y, map_half, map_half, 0, map_test_colour);
    // 30 m at zoom 3 lies 0.4875 of the radius up the map.
    EXPECT_TRUE(fill_at(map_x, map_y - 48, 1));
    EXPECT_FALSE(fill_at(map_x + 32, map_y, 1)) << "persons are filtered out";
    EXPECT_EQ(recorder.of(hud_op::fill_rect).size(), 1u + 4u + 1u) << "centre, zoom squares, one dot";
    EXPECT_NE(recorder.text("C"), nullptr);

    recorder.clear();
    walker.target = person;
    hud_blink_phase = 1;
    hud_map_draw(map_x, map_y, map_half, map_half, 0, map_test_colour);
    EXPECT_TRUE(fill_at(map_x + 32, map_y, 1)) << "the target is always shown";
    EXPECT_TRUE(fill_at(map_x + 32, map_y, 2)) << "and blinks larger";
    EXPECT_NE(recorder.text("T:9 "), nullptr);
    walker.target = nullptr;
}

TEST_F(HeadingMapTest, TheMapTurnsWithTheHeadingAndKeepsItsStepsInRange)
{
    walk();
    craft_control& walker = craft_slots[walker_slot];
    walker.menu_flag_c = 3;
    walker.menu_flag_b = 57;  // a stored byte out of range counts as "P"
    make(test_support::SENSOR_PERSON, {30, 0, 0}, test_support::sensor_enemy_race, terra);
    hud_map_draw(map_x, map_y, map_half, map_half, 0x4000, map_test_colour);
    EXPECT_NE(recorder.text("P"), nullptr);
    const auto images = recorder.of(hud_op::bitmap_corners);
    ASSERT_FALSE(images.empty());
    // A quarter turn: the image's top-left corner comes to the bottom left, and what lies along
    // world +x is drawn left of the centre.
    EXPECT_NEAR(images[0].at[0], map_x - map_half, 1);
    EXPECT_NEAR(images[0].at[1], map_y + map_half, 1);
    EXPECT_TRUE(fill_at(map_x - 48, map_y, 1));
    walker.menu_flag_b = 0;
}

}  // namespace
