// The radar page's geometry: the grid and the arrowheads toward the target, and a point's page
// offsets at the map scale with its height shade.
#include <gtest/gtest.h>

#include "hud/radar_geometry.h"
#include "core/vec3d.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "sensor_fixture.h"
#include "support/hud_recorder.h"

namespace {

using sensor_test::SensorFixture;

class RadarGeometryTest : public SensorFixture {
protected:
    size_t lines() const { return recorder.of(test_support::hud_op::line).size(); }

    test_support::HudRecorder recorder;
};

TEST_F(RadarGeometryTest, TheGridShowsWithATargetOrOnAPlanet)
{
    radar_grid_draw(100, 200, 100, 200, 106);
    EXPECT_EQ(lines(), 0u) << "in space without a target";

    control().target = make(test_support::SENSOR_CRUISER, {5000, 0, 0});
    radar_grid_draw(100, 200, 100, 200, 106);
    EXPECT_EQ(lines(), 22u + 12u) << "eleven lines each way and six arrowheads";
    EXPECT_TRUE(recorder.hasLine(100, 200, 200, 200)) << "the grid's first line, across the page's foot";
    EXPECT_TRUE(recorder.hasLine(100, 150, 150, 100)) << "the outer arrowhead's wing points up the page";
    EXPECT_TRUE(recorder.of(test_support::hud_op::line).front().pen.clip);

    recorder.clear();
    player->region = terra;
    radar_grid_draw(100, 200, 100, 200, 106);
    EXPECT_EQ(lines(), 22u) << "a planet's grid has no arrowheads";
}

TEST_F(RadarGeometryTest, APointsPlaceFollowsTheMapScaleAndItsHeightTheShade)
{
    frame3d frame;
    frame3d_identity(frame);
    struct Case {
        vec3d world;
        int scale;
        int x;
        int y;
        int shade;
    };
    const Case cases[] = {
        {{5120, 0, 2048}, 10, 5, 2, 40},   // level: the middle shade
        {{0, 100, 0}, 0, 0, 0, 8},         // straight up
        {{0, -100, 0}, 0, 0, 0, 63},       // straight down: 72 held at 63
        {{-3000, 0, 0}, 10, -2, 0, 40},    // truncated toward zero
        {{1 << 20, 0, 0}, 99, 0, 0, 40},   // a scale from a damaged save is held in range
    };
    for (const Case& c : cases) {
        control().map_scale = c.scale;
        vec3d view;
        int x = 0;
        int y = 0;
        int shade = 0;
        radar_project(view, x, y, &shade, c.world, frame);
        EXPECT_EQ(x, c.x) << c.world.x << " scale " << c.scale;
        EXPECT_EQ(y, c.y) << c.world.x << " scale " << c.scale;
        EXPECT_EQ(shade, c.shade) << c.world.y;
    }
}

}  // namespace
