// Damaged engines slow a craft's turning: a new profile's scenario plays a mission of the test's
// own in which the player's interceptor loses most of its engine's health to a fault in flight. The
// external view (F9) writes to the debug log the engine level and the turn rates the craft's
// steering allows, once before the fault and once after it.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <string>

#include "support/demo_game_run.h"

namespace {

// After the cue (the launch is over, 8000 ms in) the test looks from outside; the fault comes
// long after, at 20000 ms of game time, and takes 60 of the engine's 100: the mission's record
// action on craft 1 (the first fighter), system 7 (its ENGINE).
const std::string engine_turn_mission = std::string(R"(regions 7
define NULSPACE 0
define SOL 1
define DIRECTOR 2100
define CUE 2101
define FAULT 2102
define CRAFT_CLASS 13
define CARGO_CONTAINER 37
)") + test_support::craft_in_sol_director + test_support::stop_cue_in_sol() +
    test_support::sleeper_in_sol("FAULT", "CARGO_CONTAINER", "Fault", 20000, "damage_system 1 7 60");

constexpr int engine_turn_f9 = 0x43;
constexpr char engine_turn_line[] = "External view of FC-1: ";
constexpr char engine_turn_fault[] = "Fault:damage system";

struct engine_turn_reading {
    int engines = -1;
    int yaw = -1;
    int roll = -1;
    int pitch = -1;
};

size_t engine_turn_lines(const std::string& log)
{
    size_t count = 0;
    for (size_t at = log.find(engine_turn_line); at != std::string::npos; at = log.find(engine_turn_line, at + 1))
        ++count;
    return count;
}

// F9, then the external view's line it writes (the launch's own camera writes one too); the
// reading stays unset when none comes or it does not parse.
engine_turn_reading engine_turn_look(const test_support::DemoGameRun& run)
{
    const size_t before = engine_turn_lines(run.dir().read("game_debug.log"));
    run.script().press_key(engine_turn_f9);
    engine_turn_reading reading;
    if (!run.wait_for_new_frame(
            [&run, before](const std::string&) { return engine_turn_lines(run.dir().read("game_debug.log")) > before; }))
        return reading;
    const std::string log = run.dir().read("game_debug.log");
    const std::string line = log.substr(log.rfind(engine_turn_line));
    std::sscanf(line.c_str(), "External view of FC-1: engines %d%%, turn rates yaw %d roll %d pitch %d deg/s",
        &reading.engines, &reading.yaw, &reading.roll, &reading.pitch);
    return reading;
}

TEST(EngineDamageTurnSmoke, AnEngineFaultInFlightSlowsTheCraftsTurning)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(run.play_mission(engine_turn_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Cue:nop")) << run.dir().read("game_debug.log");

    const engine_turn_reading sound = engine_turn_look(run);
    ASSERT_EQ(run.dir().read("game_debug.log").find(engine_turn_fault), std::string::npos)
        << "the fault came before the first look";
    EXPECT_EQ(sound.engines, 100) << run.dir().read("game_debug.log");
    // The interceptor's type rates (25 degrees a second about each axis).
    EXPECT_EQ(sound.yaw, 25);
    EXPECT_EQ(sound.roll, 25);
    EXPECT_EQ(sound.pitch, 25);

    ASSERT_TRUE(run.wait_for_log(engine_turn_fault)) << run.dir().read("game_debug.log");
    const engine_turn_reading damaged = engine_turn_look(run);
    EXPECT_EQ(damaged.engines, 40) << run.dir().read("game_debug.log");
    // (40 x 100 + 2500) / 12500 of 25 degrees.
    EXPECT_EQ(damaged.yaw, 13);
    EXPECT_EQ(damaged.roll, 13);
    EXPECT_EQ(damaged.pitch, 13);
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
