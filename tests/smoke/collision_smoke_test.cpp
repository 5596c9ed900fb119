// A real game in which two craft collide: a new profile whose scenario plays a mission of the
// test's own, two interceptors of hostile races in Sol sent at each other from the start. When they
// ram, the collision pass damages both and the debug log names the region, the two craft and the
// impact's energy.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"

namespace {

// Two interceptors (type 5) in Sol, each attacking the other.
constexpr const char* collision_smoke_mission = R"(regions 6
define SOL 1
define RED 2101
define BLUE 2102
object RED region=SOL type=5 levels=100,100,100,100 race=0 side=0
texts "" "PILOT.BMP" "Red One" "" ""
  section 0
  on_start
    attack BLUE
end
object BLUE region=SOL type=5 levels=100,100,100,100 race=1 side=2
texts "" "PILOT.BMP" "Blue One" "" ""
  section 0
  on_start
    attack RED
end
)";

TEST(CollisionSmoke, TwoCraftSentAtEachOtherRamAndAreDamaged)
{
    test_support::DemoGameRun run;
    std::string error;
    // Every career's scenario plays the mission, whichever the new profile starts with.
    ASSERT_TRUE(run.play_mission(collision_smoke_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log(" collided (dmg:")) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    const std::string line = test_support::log_line(log, " collided (dmg:");
    EXPECT_TRUE(line.rfind("Sol:MUL/MIL Red One and TER/COL Blue One collided (dmg:", 0) == 0 ||
                line.rfind("Sol:TER/COL Blue One and MUL/MIL Red One collided (dmg:", 0) == 0)
        << line;
    // Each craft took the impact's damage from the other before the line was written.
    const size_t collided = log.find(line);
    for (const char* hit : {" unit hit on MUL/MIL Red One by TER/COL Blue One", " unit hit on TER/COL Blue One by MUL/MIL Red One"})
        EXPECT_LT(log.find(hit), collided) << hit << "\n" << log;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
