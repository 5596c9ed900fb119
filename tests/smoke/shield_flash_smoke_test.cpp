// A shield struck in a real game flashes: a new profile's scenario plays a mission of the test's
// own that puts the player's bomber beside a shielded station, facing it; the gun's rounds strike
// the shield and it glows blue around the sight.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The director gives the player a bomber, armed with one round for its one gun. The cue wakes
// first, so that the player can stop the craft after the launch; then the station wakes and puts
// the craft beside it, nose on, and a last cue ends the player's backing off. A station stays
// where it is, where a struck craft would jink away.
const std::string shield_smoke_mission = std::string(R"(regions 7
define NULSPACE 0
define SOL 1
define DIRECTOR 2100
define CUE 2101
define TARGET 2102
define BACK 2103
define CRAFT_CLASS 14
define CARGO_CONTAINER 37
define STATION 13
)") + test_support::craft_in_sol_director + test_support::stop_cue_in_sol() +
    test_support::sleeper_in_sol("TARGET", "STATION", "Target", 12000, "relocate player 0 self 0 0.0 0.0 0 0") +
    test_support::sleeper_in_sol("BACK", "CARGO_CONTAINER", "Back", 16000, "nop");

// The scan code of the throttle preset 0, which stops the craft.
constexpr int shield_smoke_stop = 0x0B;

// A box around the sight in the middle of the 1024 x 768 view.
constexpr size_t shield_smoke_left = 492;
constexpr size_t shield_smoke_top = 364;
constexpr size_t shield_smoke_right = 532;
constexpr size_t shield_smoke_bottom = 404;

// The mean of one channel, or of blue less red, over the box; 0 for a frame too small.
template <class Value>
int shield_smoke_mean(const std::string& ppm, Value value)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width <= shield_smoke_right || pixels.height <= shield_smoke_bottom)
        return 0;
    long sum = 0;
    for (size_t y = shield_smoke_top; y < shield_smoke_bottom; ++y) {
        for (size_t x = shield_smoke_left; x < shield_smoke_right; ++x)
            sum += value(pixels.at(x, y));
    }
    const long area = static_cast<long>((shield_smoke_right - shield_smoke_left) * (shield_smoke_bottom - shield_smoke_top));
    return static_cast<int>(sum / area);
}

// The station's lit hull behind the sight (green about 50 where its texture is darkest, once the
// eye has adapted to it), where the sky was dark (below 20).
bool shield_smoke_hull_ahead(const std::string& ppm)
{
    return shield_smoke_mean(ppm, [](const unsigned char* rgb) { return rgb[1]; }) >= 35;
}

// The shield's glow: bright blue pixels in the middle third of the view. The craft drifts back
// from the station after the shot, on a slow machine far enough for the station to leave the box
// round the sight before the round strikes, so the glow is looked for all round it.
size_t shield_smoke_glow_pixels(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    size_t glowing = 0;
    for (size_t y = pixels.height / 3; y < 2 * pixels.height / 3; ++y) {
        for (size_t x = pixels.width / 3; x < 2 * pixels.width / 3; ++x) {
            const unsigned char* const rgb = pixels.at(x, y);
            glowing += rgb[2] > 100 && rgb[2] - rgb[0] > 60 && rgb[2] - rgb[1] > 30 ? 1 : 0;
        }
    }
    return glowing;
}

// Glowing pixels the flash adds at the least: a station far off still shows a glow of a few
// thousand; the HUD's blue marks in the middle are there before and after.
constexpr size_t shield_smoke_flash_least = 600;

TEST(ShieldFlashSmoke, TheGunsRoundsStrikeAStationsShieldAndItGlowsBlueAroundTheSight)
{
    test_support::DemoGameRun run;
    std::string error;
    ASSERT_TRUE(run.play_mission(shield_smoke_mission, test_support::is_career_stem, error)) << error;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Cue:nop")) << run.dir().read("game_debug.log");
    run.script().press_key(shield_smoke_stop);
    ASSERT_TRUE(run.wait_for_log("Target:relocate")) << run.dir().read("game_debug.log");
    // The craft is put at a random bearing just clear of the station, where seen from some sides
    // it sits inside the shield's glow: it backs off until the last cue wakes.
    run.script().key_down(test_support::scan::s);
    ASSERT_TRUE(run.wait_for_log("Back:nop")) << run.dir().read("game_debug.log");
    run.script().key_up(test_support::scan::s);
    std::string before;
    ASSERT_TRUE(run.wait_for_new_frame([&before](const std::string& ppm) {
        before = ppm;
        return shield_smoke_hull_ahead(ppm);
    })) << "no station behind the sight\n" << run.dir().read("game_debug.log");

    run.script().press_key(test_support::scan::enter);
    ASSERT_TRUE(run.wait_for_log("unit hit on MUL/MIL Target by FC-1")) << run.dir().read("game_debug.log");
    const size_t unlit = shield_smoke_glow_pixels(before);
    EXPECT_TRUE(run.wait_for_new_frame([unlit](const std::string& ppm) {
        return shield_smoke_glow_pixels(ppm) >= unlit + shield_smoke_flash_least;
    })) << "the shield did not flash; glowing pixels before the shot: " << unlit;
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
