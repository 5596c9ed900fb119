// A craft destroyed in the player's region in instant action: an interceptor in Sol, where the
// player's carrier starts, whose script ends its life after three seconds; its wreck breaks apart
// and explodes.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"

namespace {

constexpr const char* wreck_explosion_mission = R"(regions 7
define NULSPACE 0
define SOL 1
define DIRECTOR 2100
define WRECK 2101
define CARRIER_CLASS 11
object DIRECTOR region=NULSPACE type=4 levels=100,100,100,100 race=0 side=0
texts "" "" "Director" "" ""
  section 0
  on_start
    set_craft CARRIER_CLASS
    set_region SOL 0 0 -1.0 -1.0 0 0
end
object WRECK region=SOL type=5 levels=100,100,100,100 race=1 side=2
texts "" "PILOT.BMP" "Doomed One" "" ""
  section 0
  on_start
    destroy WRECK 3000 1
end
)";

TEST(WreckExplosionSmoke, AWreckInThePlayersRegionBreaksApartAndExplodes)
{
    test_support::DemoGameRun run;
    std::string error;
    // Both instant-action scenarios play the mission.
    ASSERT_TRUE(run.play_mission(wreck_explosion_mission, [](const std::string& stem) { return stem.rfind("IA_", 0) == 0; },
        error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Doomed One creating blast")) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    // Killed by its script's timer, broken apart by the wreck step, then the explosion and its
    // fragments, in the region the player's view shows.
    const size_t started = log.find("Leaving restart()");
    const size_t destroyed = log.find(test_support::log_line(log, "Doomed One destroyed"));
    const size_t blast = log.find(test_support::log_line(log, "Doomed One creating blast"));
    EXPECT_LT(started, destroyed) << log;
    EXPECT_LT(destroyed, blast) << log;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
