// The raider wing of instant action hunts the player's carrier: a raider makes the carrier its
// target, fires, and the cockpit's armour and hull read-outs fall; the crew's reports of the fight
// come with their words.
#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The numbers beside the ARMOR and HULL bars of the cockpit at 1024 x 768.
constexpr size_t raider_smoke_left = 145;
constexpr size_t raider_smoke_top = 265;
constexpr size_t raider_smoke_right = 185;
constexpr size_t raider_smoke_bottom = 315;

bool raider_smoke_readouts_differ(const std::string& before, const std::string& after)
{
    const test_support::FramePixels was = test_support::frame_pixels(before);
    const test_support::FramePixels is = test_support::frame_pixels(after);
    if (was.width != is.width || was.height != is.height || is.width <= raider_smoke_right ||
        is.height <= raider_smoke_bottom)
        return false;
    for (size_t y = raider_smoke_top; y < raider_smoke_bottom; ++y) {
        for (size_t x = raider_smoke_left; x < raider_smoke_right; ++x) {
            for (size_t c = 0; c < 3; ++c) {
                if (was.at(x, y)[c] != is.at(x, y)[c])
                    return true;
            }
        }
    }
    return false;
}

// The comm messages of the debug log ("msg:speaker:text:voice:voice2:") whose text is empty.
std::string raider_smoke_messages_without_text(const std::string& log)
{
    std::istringstream lines(log);
    std::string empty;
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("msg:", 0) != 0)
            continue;
        const size_t text = line.find(':', 4) + 1;
        if (text == 0 || text >= line.size() || line[text] == ':')
            empty += line + "\n";
    }
    return empty;
}

TEST(RaiderAttackSmoke, ARaiderTargetsTheCarrierFiresAndItsReadOutsFall)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    std::string whole;
    ASSERT_TRUE(run.wait_for_new_frame([&whole](const std::string& ppm) {
        whole = ppm;
        return test_support::shows_sky_in_corners(ppm);
    }));
    EXPECT_TRUE(run.wait_for_log("Raider targetting Command ship")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("hit on Command ship by TER/RAI Raider")) << run.dir().read("game_debug.log");
    EXPECT_TRUE(run.wait_for_new_frame(
        [&whole](const std::string& ppm) { return raider_smoke_readouts_differ(whole, ppm); }));

    // The chief engineer reports a system the raider damaged, and every message of the fight so far
    // has its words: none is a portrait without text.
    ASSERT_TRUE(run.wait_for_log(":DVV440:")) << run.dir().read("game_debug.log");
    EXPECT_EQ(raider_smoke_messages_without_text(run.dir().read("game_debug.log")), "");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
