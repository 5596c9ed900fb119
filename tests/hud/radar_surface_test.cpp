// The radar page on a planet surface: the terrain map when zoomed out, the sweep line and ping ring
// that mark contacts, the fading blips, and the outlines of the map's zones and scenes.
#include <gtest/gtest.h>

#include <vector>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "hud/mfd_pages.h"
#include "hud/radar_geometry.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"
#include "support/screen_size.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "world/contact_list.h"

namespace {

using sensor_test::SensorFixture;
using test_support::hud_op;

// A 200 x 200 page; at map scale 10 a pixel is 1.6 world units.
constexpr int surface_page = 200;
constexpr int surface_centre = surface_page / 2;
constexpr int surface_test_scale = 10;

class RadarSurfaceTest : public SensorFixture {
protected:
    void SetUp() override
    {
        sine_table_fill();
        player->region = terra;
        control().map_scale = surface_test_scale;
        radar_ping_timer_ms = 0;
        blink_on = 0;
        hud_blink_phase = 0;
    }

    void TearDown() override
    {
        control().target = nullptr;
        control().radar_range_mode = 0;
        radar_ping_timer_ms = 0;
        pte_planet = nullptr;
        SensorFixture::TearDown();
    }

    dynamic* contact(const vec3d& at) { return make(test_support::SENSOR_FIGHTER, at, test_support::sensor_enemy_race, terra); }

    void draw() { radar_page_draw(0, surface_page, 0, surface_page, sensor_test::nose_view()); }

    // Dots drawn around the page point.
    bool dot_at(int x, int y) const
    {
        for (const test_support::hud_call& call : recorder.of(hud_op::fill_rect)) {
            if (call.at == std::vector<int>{x - 1, y - 1, x + 1, y + 1})
                return true;
        }
        return false;
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::HudRecorder recorder;
};

TEST_F(RadarSurfaceTest, ZoomedOutThePageShowsTheTerrainMapOnlyAndKeepsTheScaleAt19)
{
    control().map_scale = 22;
    control().radar_range_mode = 1;
    contact({100, 0, 0});
    draw();
    EXPECT_EQ(control().map_scale, 19);
    EXPECT_TRUE(recorder.of(hud_op::fill_rect).empty()) << "no blips";
    EXPECT_TRUE(recorder.texts().empty()) << "no read-outs or zoom text";
}

TEST_F(RadarSurfaceTest, TheSensorModeDecidesWhichContactsGetMarked)
{
    struct Case {
        int mode;
        int timer_ms;
        vec3d at;
        bool marked;
    };
    const Case cases[] = {
        {1, 0, {100, 0, 0}, true},     // the sweep's direction (1, 0) picks world +x, up the page
        {1, 0, {0, 100, 0}, false},    // a quarter turn away
        {1, 1500, {0, 100, 0}, true},  // a quarter of the cycle later the direction is (0, 1)
        {1, 1500, {0, -100, 0}, false},
        {2, 1750, {64, 0, 0}, true},   // 40 px out, inside a ring of 50 px
        {3, 1750, {96, 0, 0}, false},  // 60 px out, beyond it
        {2, 1000, {16, 0, 0}, false},  // the ring has run out: no ring this late in the cycle
        {0, 0, {100, 0, 0}, false},
    };
    for (const Case& c : cases) {
        control().radar_range_mode = static_cast<uint8_t>(c.mode);
        radar_ping_timer_ms = c.timer_ms;
        dynamic* const object = contact(c.at);
        contact_count = -1;
        draw();
        EXPECT_EQ(object->radar_mark != 0, c.marked) << "mode " << c.mode << " timer " << c.timer_ms;
        object->status = STATUS_VANISHED;
    }
}

TEST_F(RadarSurfaceTest, OnlyMarkedContactsAndTheTargetAreDrawn)
{
    dynamic* const fading = contact({100, 0, 0});
    fading->radar_mark = 120;
    contact({0, 100, 0});
    dynamic* const target = contact({-100, 0, 0});
    control().target = target;
    draw();
    EXPECT_TRUE(dot_at(surface_centre, surface_centre - 62)) << "the fading blip";
    EXPECT_FALSE(dot_at(surface_centre + 62, surface_centre)) << "unmarked and not the target";
    EXPECT_TRUE(dot_at(surface_centre, surface_centre + 62)) << "the target";
    EXPECT_EQ(recorder.text("R 0"), nullptr) << "the target's read-outs replace the idle ones";
    EXPECT_NE(recorder.text("x512"), nullptr);
}

TEST_F(RadarSurfaceTest, ZonesAndScenesAreOutlinedWhereTheyReachThePage)
{
    pte_scene_def narrow{};
    narrow.extent_max_u = 0.5;  // narrower than a pixel
    narrow.extent_min_v = -100;
    narrow.extent_max_v = 100;
    pte_planet_record planet{};
    planet.map_blocks = 4;
    const double half = planet.map_blocks * map_zone_cell_size * 0.5;
    pte_scene_placement near_scene{};
    near_scene.u = half + 10;
    near_scene.v = half;
    near_scene.scene = &narrow;
    pte_scene_placement far_scene = near_scene;
    pte_mzone here{};
    here.block_u = 2;  // starts at the craft
    here.block_v = 2;
    here.placements = &near_scene;
    pte_mzone beside{};
    beside.placements = &far_scene;  // at block (0, 0): wholly left of the page
    here.next = &beside;
    planet.zones = &here;
    pte_planet = &planet;

    radar_surface_blocks_draw(0, surface_page, 0, surface_page, sensor_test::nose_view());
    const std::vector<test_support::hud_call> outlines = recorder.of(hud_op::rect);
    ASSERT_EQ(outlines.size(), 2u) << "one zone and its scene";
    EXPECT_EQ(outlines[0].colour, 14u);
    EXPECT_EQ(outlines[0].at[0], surface_centre);
    EXPECT_EQ(outlines[0].at[2], surface_centre + 128000);
    EXPECT_EQ(outlines[1].colour, 15u);
    EXPECT_EQ(outlines[1].at[0], surface_centre + 5);
    EXPECT_EQ(outlines[1].at[2], surface_centre + 7) << "drawn three pixels wide";
    EXPECT_EQ(outlines[1].at[1], surface_centre - 62);
    EXPECT_EQ(outlines[1].at[3], surface_centre + 62);
}

}  // namespace
