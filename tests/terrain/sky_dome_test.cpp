// The sky dome: its shape (514 vertices and 1,024 triangles for 32 segments, the last column
// closing on the first), the colour table position by the time of day with the stars at night or
// on a moon, the weather on the fog, the colour under water, the star catalogue's brightness
// cut, and the missing files' end.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "render/render_fixture.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_view.h"

namespace {

constexpr const char* sky_test_stars =
    "10000 450000 3.0\n"    // kept: (8 - 3) x 32 = 160
    "20000 -100000 4.0\n"   // 128: dropped
    "30000 0 -1.0\n"        // 288, limited to 255
    "not a star line\n";

class SkyDomeTest : public render_test::DataRendererTest {
protected:
    void SetUp() override
    {
        DataRendererTest::SetUp();
        startFiles({{"yale65.txt", sky_test_stars}, {"earthsky.raw", std::string(4096, '\x10')}});
        ASSERT_NO_FATAL_FAILURE(startRenderer());
        type_ = {};
        std::strcpy(type_.name, "EARTH");
        type_.has_fog_table = 1;
        std::strcpy(type_.fog_table, "earthsky");
        pte_current_type = &type_;
        terrain.day_length = 1440;
        for (int i = 0; i < sky_lut_entries; ++i)
            sky_dome.lut[i] = 0xFF000000u | static_cast<uint32_t>(i);
        weather_level = 0;
        current_weather = {};
        view_height = 10.0f;
    }

    void TearDown() override
    {
        sky_dome_release();
        pte_current_type = nullptr;
        local_time = 0;
        DataRendererTest::TearDown();
    }

    pte_planet_type type_{};
};

TEST_F(SkyDomeTest, ThirtyTwoSegmentsMakeA514VertexDomeOf1024TrianglesClosedOnItsFirstColumn)
{
    sky_dome_init(32, 187500.0f);
    ASSERT_EQ(sky_dome.built, 1);
    EXPECT_EQ(sky_dome.vertex_count, 514);
    EXPECT_EQ(sky_dome.triangle_count, 1024);
    EXPECT_EQ(sky_dome.vertices.back().colour, 0xff5588ffu);
    EXPECT_FLOAT_EQ(sky_dome.vertices.back().position[1], -187500.0f / 2.0f);
    // The top fan's last triangle closes on vertex 1; every index is a vertex.
    EXPECT_EQ(sky_dome.indices[0], 0);
    bool closes = false;
    for (size_t t = 0; t < sky_dome.indices.size(); t += 3)
        closes = closes || (sky_dome.indices[t] == 0 && sky_dome.indices[t + 1] == 32 && sky_dome.indices[t + 2] == 1);
    EXPECT_TRUE(closes);
    for (uint16_t index : sky_dome.indices)
        ASSERT_LT(index, 514);
    // Each ring starts 8 degrees on from the last: 32 steps of 11 degrees.
    const sky_vertex& first = sky_dome.vertices[1];
    const sky_vertex& next_ring = sky_dome.vertices[33];
    const float a = std::atan2(first.position[2], first.position[0]) * 57.29578f;
    const float b = std::atan2(next_ring.position[2], next_ring.position[0]) * 57.29578f;
    EXPECT_NEAR(b - a, 352.0f - 360.0f, 0.01f);
}

TEST_F(SkyDomeTest, TheTimeOfDayPicksTheTableStepAndTheStarsShowAtNight)
{
    const struct {
        int minutes;
        float position;
        bool stars;
    } cases[] = {
        {0, 128.0f, true},
        {360, 256.0f, false},
        {720, 384.0f, false},
        {1077, 1077 / 2.8125f + 128.0f, false},
        {1078, 1078 / 2.8125f + 128.0f - 511.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.minutes);
        local_time = c.minutes;
        sky_dome_update_colours();
        EXPECT_FLOAT_EQ(sky_lut_position, c.position);
        EXPECT_EQ(sky_dome_stars_due(), c.stars);
        const auto step = static_cast<uint32_t>(c.position);
        EXPECT_EQ(sky_dome.sky_colour, 0xFF000000u | (2 * step + 1));
    }
    local_time = 720;
    sky_dome_update_colours();
    std::strcpy(type_.name, "MOON");
    EXPECT_TRUE(sky_dome_stars_due());
    std::strcpy(type_.name, "MOONS");
    EXPECT_FALSE(sky_dome_stars_due());
}

TEST_F(SkyDomeTest, AWarmDrawAtMidnightWithItsStarsAllocatesNothing)
{
    sky_dome_init(32, 187500.0f);
    local_time = 0;
    EXPECT_EQ(warmAllocations([] { sky_dome_draw(); }), 0);
}

TEST_F(SkyDomeTest, WeatherGreysTheFogAndWaterTintsTheSky)
{
    sky_dome.lut[512] = 0xFF645028;  // fog at 06:00 (step 256): (100, 80, 40)
    sky_dome.lut[513] = 0xFF70A0E0;  // sky: (112, 160, 224)
    local_time = 360;
    const struct {
        int weather;
        uint32_t fog;
    } cases[] = {
        {0, 0xFFC8A050},    // clear: doubled
        {128, 0xFFC8A050},
        {255, 0xFF38342C},  // 0.2 c + trunc(128 x 73 / 255) = 0.2 c + 36
    };
    for (const auto& c : cases) {
        weather_level = c.weather;
        sky_dome_update_colours();
        EXPECT_EQ(sky_dome.fog_colour, c.fog) << c.weather;
    }
    current_weather.haze = 120;
    sky_dome_update_colours();
    EXPECT_EQ(sky_dome.sky_colour, 0xFF002868u);  // less 120 each, none below 0
    view_height = -5.0f;
    sky_dome_update_colours();
    EXPECT_EQ(sky_dome.under_water_colour, 0xFF20324Au);  // (112 / 3.5, 160 / 3.2, 224 div 3)
    EXPECT_EQ(sky_dome.sky_colour, 0xFF70A0E0u);
}

TEST_F(SkyDomeTest, OnlyStarsBrighterThanMagnitudeFourAreKeptAndCappedAt255)
{
    sky_dome_load_stars();
    ASSERT_EQ(sky_star_count, 2);
    EXPECT_EQ(sky_dome.stars[0].colour, 0xFFA0A0A0u);
    EXPECT_EQ(sky_dome.stars[1].colour, 0xFFFFFFFFu);
    // 1 h of right ascension and +45 degrees: on the 50-unit sphere at 15 degrees round.
    EXPECT_NEAR(sky_dome.stars[0].position[2], 50.0f * std::sin(45.0f / 57.29578f), 1e-3f);
    EXPECT_NEAR(std::atan2(sky_dome.stars[0].position[1], sky_dome.stars[0].position[0]) * 57.29578f, 15.0f, 1e-3f);
}

TEST_F(SkyDomeTest, TheColourTableLoadsOpaqueAndAMissingOneEndsTheProgramWithCode1)
{
    sky_dome_load_lut();
    EXPECT_EQ(sky_dome.lut[0], 0xFF101010u);
    EXPECT_EQ(sky_dome.lut[1023], 0xFF101010u);
    std::strcpy(type_.fog_table, "nosuchsky");
    EXPECT_EXIT(sky_dome_load_lut(), testing::ExitedWithCode(1), "Cannot find file SkyDome LUT");
}

}  // namespace
