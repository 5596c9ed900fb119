// A real game in which two craft collide: a new profile whose scenario plays a mission of the
// test's own, two interceptors of hostile races in Sol sent at each other from the start. When they
// ram, the collision pass damages both and the debug log names the region, the two craft and the
// impact's energy.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/demo_game_run.h"
#include "tools/data_writers/file_image.h"
#include "tools/data_writers/mission_source.h"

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

// The line of the debug log that holds the text, "" when none does.
std::string collision_smoke_line(const std::string& log, const std::string& part)
{
    const size_t at = log.find(part);
    if (at == std::string::npos)
        return "";
    const size_t start = log.rfind('\n', at);
    const size_t from = start == std::string::npos ? 0 : start + 1;
    return log.substr(from, log.find('\n', at) - from);
}

TEST(CollisionSmoke, TwoCraftSentAtEachOtherRamAndAreDamaged)
{
    test_support::DemoGameRun run;
    mission_images mission;
    std::string error;
    ASSERT_TRUE(assemble_mission(collision_smoke_mission, mission, error)) << error;
    // Every career's scenario plays the mission, whichever the new profile starts with.
    for (const auto& entry : std::filesystem::directory_iterator(run.dir().path() / "data" / "missions")) {
        const std::string stem = entry.path().stem().string();
        if (entry.path().extension() != ".MIS" || stem.find('_') == std::string::npos || stem.rfind("IA_", 0) == 0)
            continue;
        const std::filesystem::path base = entry.path().parent_path() / stem;
        ASSERT_TRUE(write_file_image(base.string() + ".MIS", mission.mission));
        ASSERT_TRUE(write_file_image(base.string() + ".DAT", mission.strings));
    }
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log(" collided (dmg:")) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    const std::string line = collision_smoke_line(log, " collided (dmg:");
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
