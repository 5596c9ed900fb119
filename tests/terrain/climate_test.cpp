// The planet clock and darkness, weather interpolation and drift, the climate bands and the
// lighting colour, over a small planet type built in memory.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_place_texts.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_view.h"
#include "terrain/weather_step.h"

namespace {

// Four blocks wide, so the centre lies at 409600, the same 2 * 204800 that the local time tests
// call half.
constexpr int climate_map_width = 4 * 204800;

// Haze equals rain, so one expected number checks both. A shift of 200 is the neutral one: the sky
// colour moves by the shift less 200.
pte_weather_row climate_row(uint8_t level, uint8_t rain, uint8_t shift = 200)
{
    pte_weather_row row{};
    row.level = level;
    row.rain = rain;
    row.snow = static_cast<uint8_t>(rain / 2);
    row.haze = rain;
    row.shift_r = row.shift_g = row.shift_b = shift;
    return row;
}

// Both latitude limits belong to the band. The tint is grey, so checking one channel is enough.
pte_climate_band climate_band(uint8_t lat_min, uint8_t lat_max, uint8_t tint, uint8_t weather_min,
    uint8_t weather_max)
{
    pte_climate_band band{};
    band.lat_min = lat_min;
    band.lat_max = lat_max;
    band.tint_r = band.tint_g = band.tint_b = tint;
    band.weather_min = weather_min;
    band.weather_max = weather_max;
    return band;
}

// Points the climate globals at a type and a planet record held in the fixture, so no planet has
// to be loaded. SetUp keeps the old pointers, weather table and ready flag for TearDown, and sets
// the clock, view and weather state afresh for each test.
class ClimateTest : public testing::Test {
protected:
    void SetUp() override
    {
        saved_table_ = weather_table;
        saved_count_ = weather_count;
        saved_type_ = pte_current_type;
        saved_planet_ = pte_planet;
        saved_ready_ = terrain.planet_ready;
        pte_current_type = &type_;
        pte_planet = &planet_;
        planet_.type = &type_;
        terrain.day_length = 1440;
        terrain.map_width = climate_map_width;
        terrain.clock = 0;
        terrain.rebuild = 0;
        terrain.relight = 0;
        terrain.climate_ready = 1;
        view_u = view_v = climate_map_width / 2.0;
        // Levels are clamped to 0 to 255 before they are stored, so -1 matches none of them and
        // the first level applied counts as a change.
        weather_level = -1;
        weather_value = -1.0f;
        weather_target = -1;
        weather_hold = 0.0f;
        weather_last_time = 0;
        game_time_ms = 0;
        climate_counter = 0;
        current_weather = {};
        setRows({climate_row(0, 0), climate_row(128, 100), climate_row(255, 200)});
    }

    void TearDown() override
    {
        weather_table = saved_table_;
        weather_count = saved_count_;
        // These two point into the fixture, which is about to go, so leaving them would let them
        // dangle.
        pte_current_type = saved_type_;
        pte_planet = saved_planet_;
        terrain.planet_ready = saved_ready_;
    }

    // The weather table sized to exactly the rows given, so a read past it is caught.
    static void setRows(const std::vector<pte_weather_row>& rows)
    {
        weather_table = rows;
        weather_table.shrink_to_fit();
        weather_count = static_cast<int>(rows.size());
    }

    // Runs one full climate update at once.
    static void forceUpdate()
    {
        // The rebuild flag makes the update run without waiting for its sixtieth call. Both flags
        // are cleared afterwards, so a later look at relight sees just what the test itself
        // caused.
        terrain.rebuild = 1;
        pte2UpdateClimate(terrain);
        terrain.rebuild = 0;
        terrain.relight = 0;
    }

    pte_planet_type type_{};
    pte_planet_record planet_{};
    std::vector<pte_weather_row> saved_table_;
    int saved_count_ = 0;
    pte_planet_type* saved_type_ = nullptr;
    pte_planet_record* saved_planet_ = nullptr;
    uint8_t saved_ready_ = 0;
};

TEST_F(ClimateTest, DarknessFollowsLocalTimeAtTheView)
{
    struct Case {
        int day_length;
        int clock;
        double view_u;  // the map centre keeps the clock's own time
        int local;
        int darkness;
    };
    // The view shifts the time by its distance from the map's centre as a share of the day: at
    // three quarters of the width, 0.25 * 1440 = 360. Darkness falls from 255 at midnight to 40 at
    // noon, but not in a straight line, since it is already down to 80 at 360. The local time
    // stays in the planet's own day, so noon of a 2880 day reads 1440.
    const Case cases[] = {
        {1440, 0, climate_map_width / 2.0, 0, 255},
        {1440, 720, climate_map_width / 2.0, 720, 40},
        {1440, 90, climate_map_width / 2.0, 90, 227},
        {1440, 1439, climate_map_width / 2.0, 1439, 254},
        {2880, 1440, climate_map_width / 2.0, 1440, 40},  // a longer day scales to 12:00
        {1440, 720, 0.0, 0, 255},                         // the map's edge is half a day behind
        {1440, 0, climate_map_width * 0.75, 360, 80},     // a quarter map east is six hours on
    };
    for (const Case& c : cases) {
        terrain.day_length = c.day_length;
        terrain.clock = c.clock;
        view_u = c.view_u;
        forceUpdate();
        EXPECT_EQ(local_time, c.local) << "clock " << c.clock << " of " << c.day_length;
        EXPECT_EQ(terrain.darkness, c.darkness) << "clock " << c.clock << " of " << c.day_length;
    }
}

TEST_F(ClimateTest, SetClockWrapsOnceAndWakesTheUpdate)
{
    struct Case {
        int ticks;
        int clock;
    };
    // One day at most is added or taken off: 1441 becomes 1 and -1 becomes 1439, while 3000
    // becomes 1560 and is still past the day. Exactly 1440 is let through and is wrapped later, by
    // the update.
    const Case cases[] = {{1440, 1440}, {1441, 1}, {-1, 1439}, {3000, 1560}, {500, 500}};
    for (const Case& c : cases) {
        // None of the cases sets 7, so each call is a change and must bring the counter to 60,
        // where the next update runs at once.
        terrain.clock = 7;
        climate_counter = 0;
        pte2SetClock(terrain, c.ticks);
        EXPECT_EQ(pte2GetClock(terrain), c.clock) << c.ticks;
        EXPECT_EQ(pte2GetWeather(), c.clock) << "the sun reads the same time of day";
        EXPECT_EQ(climate_counter, 60) << c.ticks;
    }

    // This relies on the last case above having left the clock at 500; another order of cases
    // would make the call a change.
    climate_counter = 0;
    pte2SetClock(terrain, 500);
    EXPECT_EQ(climate_counter, 0) << "an unchanged clock does not force an update";

    pte2SetClock(terrain, 1440);
    forceUpdate();
    EXPECT_EQ(terrain.clock, 0) << "a full day wraps to 0 at the update";
    EXPECT_EQ(terrain.darkness, 255);
}

TEST_F(ClimateTest, SetClockMinutesScalesToTheDay)
{
    // The minutes are those of a 1440 day: 720 * 40320 / 1440 = 20160.
    terrain.day_length = 40320;
    pte2SetClockMinutes(terrain, 720);
    EXPECT_EQ(terrain.clock, 20160);
    pte2SetClockMinutes(terrain, 0);
    EXPECT_EQ(terrain.clock, 0);
}

TEST_F(ClimateTest, UpdateRunsEverySixtiethCallUnlessForced)
{
    // Noon is the time that gives a darkness of 40. The counter is 0 and no rebuild is asked for,
    // so 59 calls must leave the darkness alone, and the sixtieth sets it and starts the count
    // again.
    terrain.clock = 720;
    terrain.darkness = 0;  // an earlier update may have left the 40 this one is to set
    for (int k = 0; k < 59; ++k)
        pte2UpdateClimate(terrain);
    EXPECT_NE(terrain.darkness, 40);
    pte2UpdateClimate(terrain);
    EXPECT_EQ(terrain.darkness, 40);
    EXPECT_EQ(climate_counter, 0);
}

TEST_F(ClimateTest, WeatherInterpolatesBetweenRows)
{
    struct Case {
        const char* what;
        std::vector<pte_weather_row> rows;
        int level;
        int stored;
        int rain;
    };
    // Level 64 is half way from row 0 to row 128, so the rain is 100 * 64 / 128 = 50. A level
    // outside the rows takes the nearest row's values unblended but is itself stored, so 200 over
    // rows that end at 128 keeps 200 and rains 100.
    const Case cases[] = {
        {"between rows", {climate_row(0, 0), climate_row(128, 100), climate_row(255, 200)}, 64, 64, 50},
        {"on a row", {climate_row(0, 0), climate_row(128, 100), climate_row(255, 200)}, 128, 128, 100},
        {"on the last row", {climate_row(0, 0), climate_row(128, 100), climate_row(255, 200)}, 255, 255, 200},
        {"clamped above 255", {climate_row(0, 0), climate_row(128, 100), climate_row(255, 200)}, 300, 255, 200},
        {"clamped below 0", {climate_row(0, 0), climate_row(128, 100)}, -5, 0, 0},
        {"above the last row", {climate_row(0, 0), climate_row(128, 100)}, 200, 200, 100},
        {"a single row", {climate_row(64, 30)}, 200, 200, 30},
        {"below the first row", {climate_row(50, 40), climate_row(150, 140)}, 10, 10, 40},
    };
    for (const Case& c : cases) {
        setRows(c.rows);
        // Several cases end on the level of the one before, as 300 does when it is clamped to 255.
        // Without this they would count as no change, and the relight check would fail.
        weather_level = -1;
        terrain.relight = 0;
        pte2ApplyWeather(c.level);
        EXPECT_EQ(weather_level, c.stored) << c.what;
        EXPECT_EQ(current_weather.rain, c.rain) << c.what;
        EXPECT_EQ(current_weather.haze, c.rain) << c.what;
        EXPECT_EQ(terrain.relight, 1) << c.what;
    }
}

TEST_F(ClimateTest, WeatherWithoutRowsOnlyStoresTheLevel)
{
    setRows({});
    // With no rows there is nothing to blend, so a value put in by hand has to survive.
    current_weather.rain = 9;
    pte2ApplyWeather(77);
    EXPECT_EQ(weather_level, 77);
    EXPECT_EQ(current_weather.rain, 9);
}

TEST_F(ClimateTest, SameWeatherLevelChangesNothing)
{
    pte2ApplyWeather(64);
    terrain.relight = 0;
    // The first call made this 50. The 9 tells whether the second call works the weather out
    // again.
    current_weather.rain = 9;
    pte2ApplyWeather(64);
    EXPECT_EQ(current_weather.rain, 9);
    EXPECT_EQ(terrain.relight, 0);
}

TEST_F(ClimateTest, GaseousPlanetHasNoRainSnowOrLevel)
{
    type_.gaseous = 1;
    current_weather.rain = 9;
    current_weather.snow = 9;
    // Starting from 0 rather than -1 lets the last check show that the 200 was not stored.
    weather_level = 0;
    pte2ApplyWeather(200);
    EXPECT_EQ(current_weather.rain, 0);
    EXPECT_EQ(current_weather.snow, 0);
    EXPECT_EQ(weather_level, 0);
}

TEST_F(ClimateTest, DriftMovesTowardsTargetByElapsedMinutes)
{
    // Equal limits leave no range to pick a new target from, so the target of 50 holds for the
    // whole test.
    view_weather_min = view_weather_max = 100;
    weather_level = 40;
    weather_value = 40.0f;
    weather_target = 50;

    // The last time is still 0, which counts as no earlier step. Otherwise these 5000 ms would
    // already move the value.
    game_time_ms = 5000;
    pte2DriftWeather();
    EXPECT_FLOAT_EQ(weather_value, 40.0f) << "the first step has no elapsed time";

    // 1000 ms are one game minute and the value moves 0.3 a minute, so 10000 ms take it from 40 to
    // 43.
    game_time_ms += 10000;
    pte2DriftWeather();
    EXPECT_NEAR(weather_value, 43.0f, 1e-4f);
    EXPECT_EQ(weather_target, 50) << "an empty weather range never retargets";

    // A hundred minutes are worth 30 levels, which would carry 43 to 73, well past the target.
    game_time_ms += 100000;
    pte2DriftWeather();
    EXPECT_FLOAT_EQ(weather_value, 50.0f) << "an overshoot stops at the target";
    EXPECT_EQ(weather_level, 50);

    game_time_ms += 100000;
    pte2DriftWeather();
    EXPECT_EQ(weather_target, 50) << "reaching the target in an empty range keeps it";
    EXPECT_FLOAT_EQ(weather_value, 50.0f);
}

TEST_F(ClimateTest, DriftRetargetsInsideTheBandRange)
{
    // The value and target start below the range, so a target inside it can only come from a new
    // pick.
    view_weather_min = 100;
    view_weather_max = 110;
    weather_level = 60;
    weather_value = 60.0f;
    weather_target = 60;
    for (int k = 0; k < 20; ++k) {
        // Putting the value on its target makes each call an arrival, which is when a new target
        // is picked. No time has to pass for that, so the clock stays at 0. Both ends of the range
        // are allowed.
        weather_value = static_cast<float>(weather_target);
        pte2DriftWeather();
        EXPECT_GE(weather_target, 100);
        EXPECT_LE(weather_target, 110);
    }
}

TEST_F(ClimateTest, HoldPausesTheDriftForAGameHour)
{
    view_weather_min = view_weather_max = 100;
    weather_level = 40;
    weather_value = 40.0f;
    weather_target = 70;
    // The hold is kept in game seconds: 3600 is an hour, and 30 game minutes take 1800 off it.
    weather_hold = 3600.0f;
    // This must not be 0, which would make the first step one without elapsed time and leave the
    // hold at 3600.
    weather_last_time = 1000;

    game_time_ms = 1000 + 30000;  // 30 game minutes
    pte2DriftWeather();
    EXPECT_FLOAT_EQ(weather_value, 40.0f);
    EXPECT_FLOAT_EQ(weather_hold, 1800.0f);
    EXPECT_EQ(weather_eta, 30 + 100) << "the hold's minutes plus 30 levels at 0.3 a minute";

    game_time_ms += 30000;
    pte2DriftWeather();
    EXPECT_FLOAT_EQ(weather_value, 40.0f) << "the step that ends the hold does not move";
    EXPECT_FLOAT_EQ(weather_hold, 0.0f);

    game_time_ms += 10000;
    pte2DriftWeather();
    EXPECT_NEAR(weather_value, 43.0f, 1e-4f);
}

TEST_F(ClimateTest, BandAtTheViewOrTheBlendOfItsNeighbours)
{
    type_.climate_count = 2;
    type_.climates[0] = climate_band(0, 100, 100, 0, 100);
    type_.climates[1] = climate_band(150, 255, 200, 100, 200);
    struct Case {
        int latitude;
        int colour;
        int weather_min;
        int weather_max;
    };
    // Latitude 125 is half way between the bands' edges at 100 and 150, so each value is the mean
    // of the two: the colour is (100 + 200) / 2 = 150 and the weather range 50 to 150. On the
    // edges themselves the band's own values come out unblended.
    const Case cases[] = {{50, 100, 0, 100}, {100, 100, 0, 100}, {125, 150, 50, 150}, {150, 200, 100, 200}};
    for (const Case& c : cases) {
        view_latitude = c.latitude;
        pte2BlendClimateBand(terrain);
        EXPECT_EQ(terrain.band_colour[0], c.colour) << c.latitude;
        EXPECT_EQ(view_weather_min, c.weather_min) << c.latitude;
        EXPECT_EQ(view_weather_max, c.weather_max) << c.latitude;
    }
}

TEST_F(ClimateTest, SingleBandOutsideItsRangeUsesItself)
{
    type_.climate_count = 1;
    type_.climates[0] = climate_band(0, 100, 100, 10, 20);
    // The 77s differ from the real band's numbers, so a blend that reached past climate_count
    // would show in all three checks.
    type_.climates[1] = climate_band(0, 0, 77, 77, 77);  // left over, not part of the type
    view_latitude = 200;
    pte2BlendClimateBand(terrain);
    EXPECT_EQ(terrain.band_colour[0], 100);
    EXPECT_EQ(view_weather_min, 10);
    EXPECT_EQ(view_weather_max, 20);
}

TEST_F(ClimateTest, LatitudeTablesBlendBetweenBands)
{
    type_.climate_count = 2;
    type_.climates[0] = climate_band(0, 100, 0, 0, 0);
    // The height scale and the water level end up as the table's scale and offset. Latitude 125
    // gets the means, (1 + 3) / 2 = 2 and (10 + 30) / 2 = 20.
    type_.climates[0].height_scale = 1.0f;
    type_.climates[0].water = 10;
    type_.climates[0].threshold_count = 2;
    type_.climates[0].ground_thresholds[0] = 20;
    type_.climates[0].ground_thresholds[1] = 40;
    type_.climates[1] = climate_band(150, 255, 0, 0, 0);
    type_.climates[1].height_scale = 3.0f;
    type_.climates[1].water = 30;
    type_.climates[1].threshold_count = 1;
    type_.climates[1].ground_thresholds[0] = 60;
    // This lies past the band's count of one, yet the blend between bands still reads it: at 125
    // the second threshold is (40 + 80) / 2 = 60. Inside the band just the counted one is filled,
    // so 255 has 0 there.
    type_.climates[1].ground_thresholds[1] = 80;
    pte2BuildLatitudeTables();

    struct Case {
        int latitude;
        float scale;
        float offset;
        int threshold_0;
        int threshold_1;
    };
    // At 150 the blend (t = 0) fills both thresholds, then band 1 overwrites its one.
    const Case cases[] = {{0, 1.0f, 10.0f, 20, 40}, {125, 2.0f, 20.0f, 40, 60}, {150, 3.0f, 30.0f, 60, 80},
        {255, 3.0f, 30.0f, 60, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(lat_height_scale[c.latitude], c.scale) << c.latitude;
        EXPECT_FLOAT_EQ(lat_height_offset[c.latitude], c.offset) << c.latitude;
        EXPECT_EQ(lat_ground_thresholds[c.latitude][0], c.threshold_0) << c.latitude;
        EXPECT_EQ(lat_ground_thresholds[c.latitude][1], c.threshold_1) << c.latitude;
    }
}

TEST_F(ClimateTest, SkyColourFromTintDarknessAndWeather)
{
    type_.climate_count = 1;
    type_.climates[0] = climate_band(0, 255, 100, 0, 0);
    planet_light[0] = planet_light[1] = planet_light[2] = 200;
    struct Case {
        const char* what;
        int gaseous;
        uint8_t sky_layer;
        uint8_t shift;
        uint32_t colour;
    };
    // Tint 100 under light 200 gives 150. Noon's darkness of 40 comes off that and the weather's
    // shift less 200 goes on: 150 - 40 + 20 = 130, or 0x82. A shift of 0 would give -90, hence the
    // clamp. The unlit cases skip the darkness and keep 150, or 0x96.
    const Case cases[] = {
        {"noon, no shift", 0, 0, 200, 0xFF6E6E6Eu},       // 150 - 40
        {"a weather shift", 0, 0, 220, 0xFF828282u},      // 150 - 40 + 20
        {"clamped at 0", 0, 0, 0, 0xFF000000u},
        {"a sky layer is unlit", 0, 1, 200, 0xFF969696u},
        {"a gas giant is unlit", 1, 0, 200, 0xFF969696u},
    };
    for (const Case& c : cases) {
        type_.gaseous = c.gaseous;
        planet_.sky_layer = c.sky_layer;
        // Written directly, since applying a weather level would take the shift from the rows
        // instead.
        current_weather.shift_r = current_weather.shift_g = current_weather.shift_b = c.shift;
        terrain.clock = 720;
        forceUpdate();
        EXPECT_EQ(sky_light_colour, c.colour) << c.what;
    }
}

TEST_F(ClimateTest, LocalTimeAcrossTheMap)
{
    // Region coordinates start at the map's centre. Here y runs from west to east and shifts the
    // time, while x runs from south to north.
    constexpr double half = 2 * 204800.0;
    region_item planet_item;
    planet_item.day_length = 2880;
    region where;
    where.entry_item = &planet_item;
    terrain.map_blocks = 4;
    terrain.planet_ready = 1;
    struct Case {
        const char* what;
        int clock;
        double x;
        double y;
        bool known;
        int minutes;
    };
    // The clock counts in the item's day of 2880 and the answer in minutes of 1440, so 720 becomes
    // 360. At the east edge 1440 becomes 720, plus half a day is 1440, which wraps to 0. That case
    // sits on the north edge as well, so the edges themselves are still on the map.
    const Case cases[] = {
        {"centre at the start of the day", 0, 0.0, 0.0, true, 0},
        {"centre, clock in the planet item's day", 720, 0.0, 0.0, true, 360},
        {"west edge is half a day back", 0, 0.0, -half, true, 720},
        {"east edge", 1440, half, half, true, 0},
        {"just past the east edge", 0, 0.0, half + 1.0, false, -1},
        {"just past the north edge", 0, half + 1.0, 0.0, false, -1},
    };
    for (const Case& c : cases) {
        terrain.clock = c.clock;
        // A place off the map must leave this -1 untouched.
        int minutes = -1;
        EXPECT_EQ(pte_local_time(&where, c.x, c.y, minutes), c.known) << c.what;
        EXPECT_EQ(minutes, c.minutes) << c.what;
    }

    int minutes = -1;
    terrain.planet_ready = 0;
    EXPECT_FALSE(pte_local_time(&where, 0.0, 0.0, minutes)) << "no planet loaded";
    terrain.planet_ready = 1;
    // With a day of 0 the clock is read against 1440 instead, so 720 is no longer halved.
    planet_item.day_length = 0;
    terrain.clock = 720;
    EXPECT_TRUE(pte_local_time(&where, 0.0, 0.0, minutes)) << "a planet item without a day";
    EXPECT_EQ(minutes, 720) << "its day counts 1440 minutes";
    where.entry_item = nullptr;
    EXPECT_FALSE(pte_local_time(&where, 0.0, 0.0, minutes)) << "a region without a planet";
}

TEST_F(ClimateTest, LocalTimeTextBlinksAndNamesWhatIsMissing)
{
    constexpr double half = 2 * 204800.0;
    region_item planet_item;
    planet_item.day_length = 1440;
    region where;
    where.entry_item = &planet_item;
    terrain.map_blocks = 4;
    terrain.planet_ready = 1;
    terrain.clock = 600;
    struct Case {
        const char* what;
        region_item* item;
        int blink;
        double y;
        size_t size;
        const char* text;
    };
    // Clock 600 is ten in the morning at the centre, and half a day back at the west edge is
    // 22:00. A size of 6 has room for five characters and the terminator, which leaves just the
    // time.
    const Case cases[] = {
        {"at the centre", &planet_item, 0, 0.0, 48, "10:00 INFO_LOCAL"},
        {"the colon blinks", &planet_item, 1, 0.0, 48, "10 00 INFO_LOCAL"},
        {"west edge", &planet_item, 0, -half, 48, "22:00 INFO_LOCAL"},
        {"off the map", &planet_item, 0, half + 1.0, 48, "--- : --- INFO_LOCAL"},
        {"no planet item", nullptr, 0, 0.0, 48, "INFO_NO_PLANET"},
        {"a short buffer is cut", &planet_item, 0, 0.0, 6, "10:00"},
    };
    for (const Case& c : cases) {
        where.entry_item = c.item;
        blink_on = c.blink;
        char text[64];
        // The byte at c.size is the first one past the size passed in, so it must still be an x.
        // The array is larger than the biggest size used, 48, which keeps that index inside it.
        std::memset(text, 'x', sizeof text);
        pte_local_time_text(&where, text, c.size, 0.0, c.y);
        EXPECT_STREQ(text, c.text) << c.what;
        EXPECT_EQ(text[c.size], 'x') << c.what << ": nothing written past the buffer";
    }
    // SetUp does not touch this global, so it is put back here for the tests that follow.
    blink_on = 0;
}

}  // namespace
