// The surface weather: the row of a weather level, the kind and amount of rain or snow, the one
// effect kept for it, a forced row applied once, and who hears thunder and sees lightning.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/config_mgr.h"
#include "core/object_types.h"
#include "core/random.h"
#include "effects/effects_manager.h"
#include "effects/lightning.h"
#include "effects/particle_system_list.h"
#include "effects/shader_particles.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "platform/sys/timer.h"
#include "scene/weather.h"
#include "scene/weather_rows.h"
#include "support/allocation_watch.h"
#include "support/object_kit.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "tests/scene/camera_fixture.h"
#include "tests/scene/scene_gfx.h"

namespace {

// The test's own clock in milliseconds. It sits at namespace scope so that a lambda without
// captures can read it, and it keeps its value between tests so that time does not run backwards.
uint32_t weather_test_now = 0;

TEST(WeatherRows, EachLevelFindsTheLastRowAtOrBelowIt)
{
    // The cases sit on both sides of the row limits: 79 is still boiling and 80 is hot, 159
    // overcast and 160 rain, 254 snow and 255 storm.
    struct Case {
        int level;
        const char* name;
    };
    const Case cases[] = {{0, "boiling"}, {79, "boiling"}, {80, "hot"}, {128, "normal"}, {149, "normal"},
        {159, "overcast"}, {160, "rain"}, {199, "rain"}, {200, "snow"}, {254, "snow"}, {255, "storm"}};
    for (const Case& c : cases)
        EXPECT_STREQ(WEATHER_TABLE[weather_row_at(c.level)].name, c.name) << c.level;
    // A level below the first row gives -1, which is not an index, so a caller has to check the
    // result before reading the table.
    EXPECT_EQ(weather_row_at(-1), -1);
}

TEST(WeatherRows, MoreRainThanSnowRainsEqualAmountsSnowAndTheRainAndSnowRowsForceTheirKind)
{
    struct Case {
        const char* row;
        int rain;
        int snow;
        int kind;
        float amount;
    };
    // An amount is the chosen kind's percentage over 100: 40 gives 0.40. The rain and snow rows
    // fix the kind whatever the larger amount is, match their name in any case, and add 0.011:
    // rain 30 gives 0.311, and "RAIN" with no rain and 90 snow gives just 0.011. On other rows a
    // tie goes to snow.
    const Case cases[] = {
        {"normal", 40, 10, weather_rain, 0.40f},
        {"normal", 10, 40, weather_snow, 0.40f},
        {"normal", 30, 30, weather_snow, 0.30f},
        {"rain", 30, 30, weather_rain, 0.311f},
        {"RAIN", 0, 90, weather_rain, 0.011f},
        {"Snow", 90, 0, weather_snow, 0.011f},
        {"storm", 0, 0, weather_snow, 0.0f},
    };
    for (const Case& c : cases) {
        const weather_choice choice = choose_weather_kind(c.row, c.rain, c.snow);
        EXPECT_EQ(choice.kind, c.kind) << c.row << " " << c.rain << "/" << c.snow;
        EXPECT_NEAR(choice.amount, c.amount, 1e-5f) << c.row << " " << c.rain << "/" << c.snow;
    }
}

// The player in a fighter on a planet at a chosen weather level; the effect and bolts as made.
class WeatherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        kit.craft_slots();
        player_craft = &craft_slots[1];
        player_craft->objdef = &craft_type;
        craft_type.type = fighter_type;
        scene_test::set_vehicle(craft_slots[1], scene_test::vehicle::fighter);
        planet.type = &planet_type;
        // The previous planet is kept for TearDown, because pte_planet is a global and planet dies
        // with this fixture.
        saved_planet = pte_planet;
        pte_planet = &planet;
        weather_clock = [] { return weather_test_now; };
        // The thunder timers outlive a test: an hour past both the clock an earlier test left and the
        // system clock a game step may have used, whatever they were left at is due.
        weather_test_now = std::max(weather_test_now, platform::system_time_ms()) + 3600000;
        // Entry 0 asks for a row and entry 1 holds the one last applied; with the two equal, no
        // forced row is waiting.
        weather_override[0] = weather_override[1] = 0;
        weather_hold = 0.0f;
        config_mgr.setSettingTable(quality_setting, 1);
        // Replaces the table's default of HIGH; the particle counts of 1500 and 1000 expected
        // below belong to LOW.
        config_mgr.setString("WeatherQuality", "LOW");
        // A fixed seed makes the random thunder and bolts the same on each run.
        game_srand(77);
        reset_weather_kind();
    }
    // Undoes what SetUp put into globals: the effect goes first, then the real clock, the
    // settings, the planet and the player come back, so later tests do not reach into this
    // fixture's members.
    void TearDown() override
    {
        delete_weather_effect();
        reset_weather_kind();
        particle_systems.deleteAll();
        weather_clock = platform::system_time_ms;
        config_mgr.setSettingTable(nullptr, 0);
        pte_planet = saved_planet;
        player_craft = nullptr;
        weather_override[0] = weather_override[1] = 0;
        current_weather = {};
        weather_level = 0;
    }

    // Writes the level and the amounts straight into the globals that update_weather reads. The
    // amounts are stored as bytes, so they must stay within 0 to 255.
    void at_level(int level, int rain, int snow)
    {
        weather_level = level;
        current_weather.rain = static_cast<uint8_t>(rain);
        current_weather.snow = static_cast<uint8_t>(snow);
    }

    // Bolts made over a minute of storm frames a second apart.
    int bolts_in_a_minute()
    {
        for (int s = 0; s < 60; ++s) {
            // The clock moves before the update, so each of the 60 frames sees a new second and
            // the thunder timers can fall due.
            weather_test_now += 1000;
            update_weather();
        }
        int bolts = 0;
        // Counts what is listed at the end, including bolts from before the call; a caller that
        // wants only new ones clears the list first.
        for (const dvParticleSystem* const system : particle_systems.systems())
            bolts += system->type == 19 ? 1 : 0;
        return bolts;
    }

    static constexpr SettingDefault quality_setting[] = {{"config", config_type_string, "WeatherQuality", "HIGH"}};
    static constexpr int fighter_type = 33;
    static constexpr int carrier_type = 5;
    // Declared before kit, so it is built first and destroyed last.
    scene_test::SceneGfx gfx;
    test_support::ObjectKit kit;
    objdef craft_type;
    pte_planet_type planet_type{};
    pte_planet_record planet{};
    pte_planet_record* saved_planet = nullptr;
};

TEST_F(WeatherTest, TooLittleRainOrSnowMakesNoEffectAndTheChoiceIsMadeAgainEachFrame)
{
    at_level(128, 0, 0);
    // Several dry frames in a row show that "none" is not remembered as a decision: once snow
    // reaches 40, the very next update makes the effect.
    for (int frame = 0; frame < 3; ++frame) {
        update_weather();
        EXPECT_EQ(weather_kind, weather_none);
        EXPECT_EQ(weather_effect, nullptr);
    }
    current_weather.snow = 40;
    update_weather();
    EXPECT_EQ(weather_kind, weather_snow);
    EXPECT_NE(weather_effect, nullptr);
}

TEST_F(WeatherTest, OneEffectOfTheKindIsKeptAndAChangeOfKindReplacesIt)
{
    at_level(128, 60, 0);
    update_weather();
    ASSERT_NE(weather_effect, nullptr);
    EXPECT_NE(dynamic_cast<dvFastWeatherFXRain*>(weather_effect), nullptr);
    EXPECT_EQ(weather_effect->particleCount, 1500) << "LOW rain";
    EXPECT_TRUE(weather_effect->placed);
    // Keeping the address shows that the second update reuses the object instead of building
    // another of the same kind.
    const dvFastWeatherFX* const rain = weather_effect;
    // Taken with the rain registered. After the change to snow the count must be the same, one
    // effect out and one in; a higher count would mean the rain was left behind.
    const int registered = effects_manager.effectCount();
    update_weather();
    EXPECT_EQ(weather_effect, rain) << "the same kind keeps its effect";
    EXPECT_EQ(effects_manager.effectCount(), registered);

    at_level(128, 0, 60);
    update_weather();
    ASSERT_NE(weather_effect, nullptr);
    EXPECT_EQ(dynamic_cast<dvFastWeatherFXRain*>(weather_effect), nullptr);
    EXPECT_EQ(weather_effect->particleCount, 1000) << "LOW snow";
    EXPECT_EQ(effects_manager.effectCount(), registered) << "the rain was removed";
}

TEST_F(WeatherTest, AWarmWeatherStepAllocatesNothing)
{
    // Without the counting allocator the difference below would be zero whatever the code did, so
    // the test is skipped instead of passing emptily.
    if (!test_support::watching_allocations())
        GTEST_SKIP() << "allocations are counted only in the sanitized build";
    at_level(128, 60, 0);
    // These frames let the effect be built and let buffers reach their working size; only the 50
    // frames after them are measured.
    for (int frame = 0; frame < 3; ++frame) {
        weather_test_now += 40;
        update_weather();
    }
    ASSERT_NE(weather_effect, nullptr);
    const long before = test_support::allocations_on_this_thread();
    for (int frame = 0; frame < 50; ++frame) {
        weather_test_now += 40;
        update_weather();
    }
    EXPECT_EQ(test_support::allocations_on_this_thread() - before, 0);
}

TEST_F(WeatherTest, TheEffectFollowsTheEyesTurnButNotItsPlace)
{
    at_level(128, 60, 0);
    // A turn and a move are both put into the eye's matrix, so the test can tell which of them
    // reaches the effect.
    weather_matrix.identity();
    weather_matrix.rotateY(30.0f);
    weather_matrix.setTranslation(dvVector(5.0f, 6.0f, 7.0f));
    update_weather();
    update_weather();
    ASSERT_NE(weather_effect, nullptr);
    EXPECT_EQ(weather_effect->transform.getTranslation().length(), 0.0f);
    // A turn of 30 degrees about y gives this element a size of 0.5, where an unturned matrix has
    // 0, so equality here means the rotation was really copied.
    EXPECT_EQ(weather_effect->transform.m[0][2], weather_matrix.m[0][2]);
}

TEST_F(WeatherTest, AForcedRowIsAppliedOnceAndARowOutsideTheTableIsIgnored)
{
    at_level(128, 0, 0);
    // Row 6 is the last, storm, and -1 says that nothing has been applied yet. The update sees the
    // difference, sets level 255 and records 6 in both entries.
    weather_override[0] = 6;
    weather_override[1] = -1;
    update_weather();
    EXPECT_EQ(weather_level, 255);
    EXPECT_EQ(weather_intensity, 255.0f);
    EXPECT_EQ(weather_hold, 3600.0f) << "nothing applied since loading: the drift is held";
    EXPECT_EQ(weather_override[0], 6);
    EXPECT_EQ(weather_override[1], 6);

    weather_hold = 0.0f;
    // Both entries still hold 6, so the storm is not applied again and the level stays at 150. The
    // entries then follow the level instead: 150 falls in row 3.
    weather_level = 150;
    update_weather();
    EXPECT_EQ(weather_level, 150) << "applied once";
    EXPECT_EQ(weather_override[0], 3);
    EXPECT_EQ(weather_override[1], 3);

    // 7 is one past the last row. Each value differs from the applied 3, so it does count as a
    // request and only the range check turns it away; entry 0 then returns to 3, with level and
    // hold untouched.
    for (const int bad : {7, 400, -2}) {
        weather_override[0] = bad;
        update_weather();
        EXPECT_EQ(weather_level, 150) << bad;
        EXPECT_EQ(weather_override[0], 3) << bad;
        EXPECT_EQ(weather_hold, 0.0f) << bad;
    }
}

TEST_F(WeatherTest, StormsAndGasPlanetsBringLightningToThoseOutInTheWeather)
{
    struct Case {
        const char* what;
        int type;
        int level;
        bool gaseous_type;
        bool gaseous_flag;
        bool bolts;
    };
    // Whoever is out in the weather, here the fighter, gets bolts from a storm or from a planet
    // with the gaseous flag. The carrier gets them only when the planet's type is gaseous; the
    // flag alone is not enough. Level 170 is a rain row and brings none.
    const Case cases[] = {
        {"a fighter in a storm", fighter_type, 255, false, false, true},
        {"a carrier in a storm", carrier_type, 255, false, false, false},
        {"a fighter in rain", fighter_type, 170, false, false, false},
        {"a carrier over a gaseous type", carrier_type, 128, true, false, true},
        {"a carrier over a planet flagged gaseous", carrier_type, 128, false, true, false},
        {"a fighter over a planet flagged gaseous", fighter_type, 128, false, true, true},
    };
    for (const Case& c : cases) {
        // Bolts of the previous case would otherwise still be in the list and be counted for this
        // one.
        particle_systems.deleteAll();
        craft_type.type = static_cast<int16_t>(c.type);
        if (c.type != fighter_type)
            scene_test::set_vehicle(craft_slots[1], scene_test::vehicle::command_craft);
        else
            scene_test::set_vehicle(craft_slots[1], scene_test::vehicle::fighter);
        planet_type.gaseous = c.gaseous_type ? 1 : 0;
        planet.sky_layer = c.gaseous_flag ? 1 : 0;
        at_level(c.level, 50, 0);
        // Only the presence of bolts is compared, since their number depends on chance.
        EXPECT_EQ(bolts_in_a_minute() > 0, c.bolts) << c.what;
    }
}

// A storm's bolt lives a tenth of a second and grows in segments of 100 to 300 units, 15 wide
// (with a 1 s life and 10-30 unit segments it ran into the node cap and stayed on screen).
TEST_F(WeatherTest, AStormsBoltIsShortLivedWithLongSegments)
{
    particle_systems.deleteAll();
    craft_type.type = static_cast<int16_t>(fighter_type);
    scene_test::set_vehicle(craft_slots[1], scene_test::vehicle::fighter);
    at_level(255, 50, 0);
    // Three claps in four bring a bolt: a few minutes of storm bring one.
    int bolts = 0;
    // Stops at the first minute that brings a bolt, and gives up after ten so that a failure ends
    // in the assertion below and not in an endless loop.
    for (int minute = 0; minute < 10 && bolts == 0; ++minute)
        bolts = bolts_in_a_minute();
    ASSERT_GT(bolts, 0);
    for (const dvParticleSystem* const system : particle_systems.systems()) {
        // The list can hold other particle systems, so anything that is not lightning is passed
        // over.
        const auto* const bolt = dynamic_cast<const dvLightning*>(system);
        if (bolt == nullptr)
            continue;
        EXPECT_FLOAT_EQ(bolt->params.lifeTime, 0.1f);
        EXPECT_FLOAT_EQ(bolt->params.segmentMin, 100.0f);
        EXPECT_FLOAT_EQ(bolt->params.segmentMax, 300.0f);
        EXPECT_FLOAT_EQ(bolt->params.halfWidth, 15.0f);
        EXPECT_FLOAT_EQ(bolt->params.groundHeight, 0.0f);
    }
}

}  // namespace
