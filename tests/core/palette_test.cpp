/*
 * Pins how the palette is loaded and how the ramp in entries 240 to 254 follows a planet's clock.
 * palette_load fills the shared palette; palette_apply_daylight turns a minute into a level, keeps
 * it in the global daylight_level and rebuilds the ramp when that level changes. Both globals
 * outlive a test, so each test sets up what it relies on, and a daylight_level of -1 forces the
 * next build.
 */
#include "core/palette.h"

#include <gtest/gtest.h>

#include "core/region_table.h"

namespace {

void expect_entry(int index, int red, int green, int blue)
{
    EXPECT_EQ(palette[index].red, red) << "entry " << index;
    EXPECT_EQ(palette[index].green, green) << "entry " << index;
    EXPECT_EQ(palette[index].blue, blue) << "entry " << index;
}

TEST(Palette, LoadCopiesBaseAndWhitensTheLastEntry)
{
    palette.fill({1, 2, 3});
    palette_load(0);
    expect_entry(0, 0, 0, 0);
    expect_entry(6, 0x2A, 0x15, 0x00);
    expect_entry(63, 0x2F, 0x2F, 0x2F);
    expect_entry(94, 0x3D, 0x3F, 0x00);
    expect_entry(159, 0x3F, 0x3E, 0x3E);
    expect_entry(160, 0, 0, 0);
    expect_entry(254, 0, 0, 0);
    expect_entry(255, 63, 63, 63);
    // The greys climb one step per entry: 16 is black and 63 reaches 47, the 0x2F checked above.
    for (int i = 16; i < 64; ++i)
    {
        expect_entry(i, i - 16, i - 16, i - 16);
    }

    palette.fill({1, 2, 3});
    // Argument 1 skips the base copy, so the marker colour survives in entries 0 and 254, yet
    // entry 255 still turns white.
    palette_load(1);
    expect_entry(0, 1, 2, 3);
    expect_entry(254, 1, 2, 3);
    expect_entry(255, 63, 63, 63);
}

class DaylightTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Loading zeroes the ramp entries, so a ramp that was not built reads as black.
        palette_load(0);
        daylight_level = -1;
        planet.day_length = 1440;
        // 7 has bit 1 set, which a region needs for daylight, along with an entry item whose day
        // length is not 0.
        surface.surface_kind = 7;
        surface.entry_item = &planet;
    }

    region_item planet;
    region surface;
};

TEST_F(DaylightTest, RampFollowsTheTimeOfDay)
{
    struct Case {
        uint32_t minute;
        int level;
        palette_entry first;
        palette_entry last;
    };
    const Case cases[] = {
        {720, 60, {45, 45, 60}, {63, 60, 60}},           // noon
        {0, 10, {7, 7, 10}, {12, 10, 10}},               // midnight
        {1440 + 720, 60, {45, 45, 60}, {63, 60, 60}},    // the next day's noon
        {1000, 60, {45, 45, 60}, {63, 60, 60}},
    };
    for (const Case& c : cases)
    {
        // The last two cases share level 60; without this reset the fourth would compare the ramp
        // left by the third.
        daylight_level = -1;
        palette_apply_daylight(&surface, c.minute);
        EXPECT_EQ(daylight_level, c.level) << "minute " << c.minute;
        expect_entry(240, c.first.red, c.first.green, c.first.blue);
        expect_entry(254, c.last.red, c.last.green, c.last.blue);
    }
}

// Dawn climbs one level per step of f, so f 250 gives 250 - 230 = 20; dusk falls as 770 - f, so f
// 759 gives 11. The level stays between 10 and 60.
TEST_F(DaylightTest, LevelsAcrossTheDay)
{
    struct Case {
        uint32_t minute;
        int level;
    };
    // f = minute * 1000 / 1440
    const Case cases[] = {
        {345, 10},    // f 239: still night
        {360, 20},    // f 250
        {418, 60},    // f 290: full day begins
        {1022, 60},   // f 709
        {1037, 50},   // f 720
        {1094, 11},   // f 759
        {1095, 10},   // f 760: night again
    };
    for (const Case& c : cases)
    {
        daylight_level = -1;
        palette_apply_daylight(&surface, c.minute);
        EXPECT_EQ(daylight_level, c.level) << "minute " << c.minute;
    }
}

TEST_F(DaylightTest, RampIsMonotonic)
{
    palette_apply_daylight(&surface, 720);
    for (int i = 241; i < 255; ++i)
    {
        EXPECT_GE(palette[i].red, palette[i - 1].red) << "entry " << i;
        EXPECT_GE(palette[i].green, palette[i - 1].green) << "entry " << i;
        EXPECT_EQ(palette[i].blue, 60) << "entry " << i;
    }
}

TEST_F(DaylightTest, SameLevelBuildsOnce)
{
    palette_apply_daylight(&surface, 720);
    // A marker inside the ramp: a rebuild would overwrite it, so its survival shows that neither
    // call below built again.
    palette[247] = {1, 1, 1};
    palette_apply_daylight(&surface, 720);
    palette_apply_daylight(&surface, 721);   // still level 60
    expect_entry(247, 1, 1, 1);

    daylight_level = -1;                     // a region transition forces the rebuild
    palette_apply_daylight(&surface, 720);
    EXPECT_NE(palette[247].red, 1);
}

TEST_F(DaylightTest, RegionsWithoutDaylightLeaveTheRamp)
{
    region space;
    region moon_surface = surface;
    moon_surface.surface_kind = 5;           // kind without bit 1
    region no_entry = surface;
    no_entry.entry_item = nullptr;
    region_item dayless;
    region no_day = surface;
    no_day.entry_item = &dayless;            // day length 0

    const region* const shown_regions[] = {nullptr, &space, &moon_surface, &no_entry, &no_day};
    for (const region* shown : shown_regions)
    {
        palette_apply_daylight(shown, 720);
        EXPECT_EQ(daylight_level, -1);
        expect_entry(240, 0, 0, 0);
        expect_entry(254, 0, 0, 0);
    }
}

}  // namespace
