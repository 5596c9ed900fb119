// Real games in which craft collide: a new profile whose scenario plays a mission of the test's
// own. When two craft ram, the collision pass damages both and the debug log names the region, the
// two craft and the impact's energy.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"

namespace {

// Two interceptors (type 5) in Sol, each attacking the other. Both are born at Sol's origin; Red
// first moves beside Blue, facing it, so the first pass comes soon.
constexpr const char* collision_smoke_mission = R"(regions 6
define SOL 1
define RED 2101
define BLUE 2102
object RED region=SOL type=5 levels=100,100,100,100 race=0 side=0
texts "" "PILOT.BMP" "Red One" "" ""
  section 0
  on_start
    relocate self 0 BLUE 0 0.0 0.0 0 0
    attack BLUE
end
object BLUE region=SOL type=5 levels=100,100,100,100 race=1 side=2
texts "" "PILOT.BMP" "Blue One" "" ""
  section 0
  on_start
    attack RED
end
)";

// The director, out of play in nulspace, gives the player an interceptor in Sol. Two objects far
// off sleep past the launch (whose end sets the throttle again): the cue wakes first, so that the
// player can stop the craft; then the container wakes and puts the craft beside it, nose on. A
// relocated craft keeps its velocity, so one still moving would be carried off the line to the
// container. (A station would not do: more than five times the craft's size, it sets the craft
// back without damage.)
const std::string collision_smoke_ram_mission = std::string(R"(regions 7
define NULSPACE 0
define SOL 1
define DIRECTOR 2100
define CUE 2101
define CRATE 2102
define CRAFT_CLASS 13    # the class's registry position + 1
define CARGO_CONTAINER 37
)") + test_support::craft_in_sol_director + test_support::stop_cue_in_sol() +
    test_support::sleeper_in_sol("CRATE", "CARGO_CONTAINER", "Crate", 12000, "relocate player 0 self 0 0.0 0.0 0 0");

// Scan codes of the throttle presets: 0 stops the craft, 9 is full throttle.
constexpr int collision_smoke_stop = 0x0B;
constexpr int collision_smoke_full_throttle = 0x0A;

// The run's collision line names the two craft in either order, and each took the impact's damage
// from the other before it was written.
void expect_collided(const test_support::DemoGameRun& run, const std::string& a, const std::string& b)
{
    ASSERT_TRUE(run.wait_for_log(" collided (dmg:")) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    const std::string line = test_support::log_line(log, " collided (dmg:");
    EXPECT_TRUE(line.rfind("Sol:" + a + " and " + b + " collided (dmg:", 0) == 0 ||
                line.rfind("Sol:" + b + " and " + a + " collided (dmg:", 0) == 0)
        << line;
    const size_t collided = log.find(line);
    for (const std::string& hit : {" unit hit on " + a + " by " + b, " unit hit on " + b + " by " + a})
        EXPECT_LT(log.find(hit), collided) << hit << "\n" << log;
}

TEST(CollisionSmoke, TwoCraftSentAtEachOtherRamAndAreDamaged)
{
    test_support::DemoGameRun run;
    std::string error;
    // Every career's scenario plays the mission, whichever the new profile starts with.
    ASSERT_TRUE(run.play_mission(collision_smoke_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    expect_collided(run, "MUL/MIL Red One", "TER/COL Blue One");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

TEST(CollisionSmoke, ThePlayersCraftFlownIntoACargoContainerRamsIt)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(run.play_mission(collision_smoke_ram_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Cue:nop")) << run.dir().read("game_debug.log");
    run.script().press_key(collision_smoke_stop);
    ASSERT_TRUE(run.wait_for_log("Crate:relocate")) << run.dir().read("game_debug.log");
    // Left alone beside the container the craft never touches it: only the player's throttle
    // closes the gap.
    run.script().press_key(collision_smoke_full_throttle);
    expect_collided(run, "MUL/MIL Crate", "FC-1");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
