// In instant action the player launches a fighter from the carrier: the fighters' button opens
// their lamps, the first lamp opens the fighter's menu, "Launch" leads to the missions and S.A.D
// sends the fighter out; made the player's target it shows in the target display with the raider
// it has taken as its own target, and it hits the raider.
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// Places at 1024 x 768 (a layout unit is 1.6 pixels): the fighters' button, the first fighter lamp
// (x 915-928, y 472-485), and the entries of the menus as they open left of the lamp: the fighter
// menu's first entry under its title (launch while stowed, make target while out) and the
// missions' S.A.D.
constexpr int launch_fighters_x = 977;
constexpr int launch_fighters_y = 476;
constexpr int launch_lamp_x = 921;
constexpr int launch_lamp_y = 478;
constexpr int launch_entry_x = 856;
constexpr int launch_entry_y = 454;
constexpr int launch_sad_x = 810;
constexpr int launch_sad_y = 334;

constexpr char launch_line[] = "FC-1 has entered Sol";
constexpr char launch_hit_line[] = "unit hit on TER/RAI Raider by FC-1";

struct launch_area {
    size_t left, top, right, bottom;
};
// The lamp's face; the target display's craft picture and its last line, where the target's own
// target is named.
constexpr launch_area lamp_face{917, 474, 927, 484};
constexpr launch_area target_picture{760, 600, 1000, 720};
constexpr launch_area target_line{760, 740, 1000, 760};

bool launch_whole(const test_support::FramePixels& pixels)
{
    return pixels.width == 1024 && pixels.height == 768;
}

template <class Test>
size_t launch_count(const std::string& ppm, const launch_area& area, Test test)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (!launch_whole(pixels))
        return 0;
    size_t n = 0;
    for (size_t y = area.top; y < area.bottom; ++y) {
        for (size_t x = area.left; x < area.right; ++x)
            n += test(pixels.at(x, y)) ? 1 : 0;
    }
    return n;
}

bool launch_white(const unsigned char* p)
{
    return p[0] > 170 && p[1] > 170 && p[2] > 170;
}

bool launch_green(const unsigned char* p)
{
    return p[1] > 150 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
}

// Text in red or green over the display's dark blue.
bool launch_text(const unsigned char* p)
{
    return (p[0] > 150 || p[1] > 150) && p[2] < 120;
}

bool launch_lamp_ready(const std::string& ppm)
{
    return launch_count(ppm, lamp_face, launch_green) > 40;
}

bool launch_lamp_out(const std::string& ppm)
{
    return launch_count(ppm, lamp_face, launch_white) > 40;
}

// The fighter's picture in the target display and the raider named under it.
bool launch_fighter_after_raider(const std::string& ppm)
{
    return launch_count(ppm, target_picture, launch_white) > 200 && launch_count(ppm, target_line, launch_text) > 60;
}

// In instant action, the fighters' button, the first ready fighter's lamp and its launch order.
void launch_first_fighter(test_support::DemoGameRun& run)
{
    ASSERT_TRUE(run.start_at_menu() && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_display_frames))
        << run.dir().read("game_debug.log");

    run.click_seen(launch_fighters_x, launch_fighters_y);
    run.script().mouse_move(600, 200);
    ASSERT_TRUE(run.wait_for_new_frame(launch_lamp_ready)) << "no lamp of a ready fighter";
    run.click_seen(launch_lamp_x, launch_lamp_y);
    run.click_seen(launch_entry_x, launch_entry_y);
    run.click_seen(launch_sad_x, launch_sad_y);
    ASSERT_TRUE(run.wait_for_log(launch_line)) << run.dir().read("game_debug.log");
}

TEST(FighterLaunchSmoke, TheLampLaunchesAFighterThatTakesOnTheRaider)
{
    test_support::DemoGameRun run;
    ASSERT_NO_FATAL_FAILURE(launch_first_fighter(run));
    run.script().mouse_move(600, 200);
    EXPECT_TRUE(run.wait_for_new_frame(launch_lamp_out)) << "the lamp does not show the fighter out";

    // Out in the world, the fighter's menu makes it the player's target.
    run.click_seen(launch_lamp_x, launch_lamp_y);
    run.click_seen(launch_entry_x, launch_entry_y);
    run.script().mouse_move(600, 200);
    EXPECT_TRUE(run.wait_for_new_frame(launch_fighter_after_raider))
        << "the target display does not show the fighter after the raider";
    // The dogfight with a jinking raider can take two minutes of game time before a round strikes,
    // and a loaded machine draws that out.
    EXPECT_TRUE(run.wait_for_log(launch_hit_line, 3 * test_support::demo_run_limit)) << run.dir().read("game_debug.log");

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

// A craft in play whose model was taken out of the data: the game goes on, and the debug log
// names the file once, with where it was looked for. The player's own carrier is in play from the
// first frame; the fighter once it is launched.
struct model_left_out {
    const char* what;
    const char* file;  // below Models/
    bool launch;       // the first fighter is launched
};

void PrintTo(const model_left_out& row, std::ostream* out)
{
    *out << row.what;
}

class ModelLeftOutSmoke : public testing::TestWithParam<model_left_out> {};

TEST_P(ModelLeftOutSmoke, TheModelIsNamedInTheDebugLog)
{
    const model_left_out& row = GetParam();
    test_support::DemoGameRun run;
    ASSERT_TRUE(std::filesystem::remove(run.dir().path() / "Models" / row.file));
    if (row.launch) {
        ASSERT_NO_FATAL_FAILURE(launch_first_fighter(run));
    } else {
        ASSERT_TRUE(run.start_at_menu() && run.start_instant_action()) << run.dir().read("game_debug.log");
    }
    const std::string named_line = std::string(row.file) + "\n";
    ASSERT_TRUE(run.wait_for_log(named_line)) << run.dir().read("game_debug.log");
    const std::string log = run.dir().read("game_debug.log");
    const size_t named = log.find("Model file not found: ");
    ASSERT_NE(named, std::string::npos) << log;
    const std::string line = log.substr(named, log.find('\n', named) - named);
    EXPECT_TRUE(line.ends_with(std::string("/Models/") + row.file)) << line << ": not the path looked for";
    EXPECT_EQ(log.find(named_line, named + line.size() + 1), std::string::npos) << "named more than once";
    EXPECT_EQ(run.terminate(), 0);
}

INSTANTIATE_TEST_SUITE_P(DemoData, ModelLeftOutSmoke,
    testing::Values(model_left_out{"the fighter", "INTERCEPTOR.3D", true},
        model_left_out{"the player's carrier", "ICMK2.3D", false}));

}  // namespace
