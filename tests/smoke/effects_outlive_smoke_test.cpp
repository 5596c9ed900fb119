// No effect outlives its model in a real game: a jump gate in Sol, where the player's carrier
// starts, is destroyed by its script three seconds in. The gate's glow regenerates and never ends
// by itself; when the wreck is removed with its model, the effects manager retires the glow and,
// at debug level 3, logs how many effects it retired and how many are left.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"

namespace {

constexpr const char* outlive_mission = R"(regions 7
define NULSPACE 0
define SOL 1
define DIRECTOR 2100
define GATE 2101
define CARRIER_CLASS 11
define JUMP_GATE 14
object DIRECTOR region=NULSPACE type=4 levels=100,100,100,100 race=0 side=0
texts "" "" "Director" "" ""
  section 0
  on_start
    set_craft CARRIER_CLASS
    set_region SOL 0 0 -1.0 -1.0 0 0
end
object GATE region=SOL type=JUMP_GATE levels=100,100,100,100 race=1 side=2
texts "" "" "Doomed Gate" "" ""
  section 0
  on_start
    destroy GATE 3000 1
end
)";

constexpr char outlive_exploded[] = "Doomed Gate exploded";
constexpr char outlive_retired[] = " effects retired, ";

// The first retirement logged after the gate exploded, "" while there is none.
std::string outlive_retirement(const std::string& log)
{
    const size_t exploded = log.find(outlive_exploded);
    const size_t retired = exploded == std::string::npos ? std::string::npos : log.find(outlive_retired, exploded);
    if (retired == std::string::npos)
        return "";
    const size_t start = log.rfind('\n', retired) + 1;
    return log.substr(start, log.find('\n', retired) - start);
}

TEST(EffectsOutliveSmoke, AJumpGatesGlowIsRetiredWhenTheGateIsDestroyed)
{
    test_support::DemoGameRun run;
    std::string error;
    // Both instant-action scenarios play the mission.
    ASSERT_TRUE(run.play_mission(outlive_mission, [](const std::string& stem) { return stem.rfind("IA_", 0) == 0; },
        error)) << error;
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d3"}));
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log(outlive_exploded)) << run.dir().read("game_debug.log");
    // Nothing else in the mission retires an effect: the gate's wreck makes no blast.
    const std::string log = run.dir().read("game_debug.log");
    EXPECT_GT(log.find(outlive_retired), log.find(outlive_exploded)) << log;
    // The wreck is removed, and its model with it, seconds after the explosion.
    ASSERT_TRUE(run.wait_for_log(outlive_retired)) << run.dir().read("game_debug.log");
    const std::string retirement = outlive_retirement(run.dir().read("game_debug.log"));
    EXPECT_EQ(retirement.rfind("1 effects retired, ", 0), 0u) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
