// The configuration screen in the real program: opened from the main menu with its key, a setting
// changed and saved, and left again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

bool config_pixel_is(const test_support::FramePixels& pixels, size_t x, size_t y, const unsigned char (&rgb)[3])
{
    return x < pixels.width && y < pixels.height && std::equal(rgb, rgb + 3, pixels.at(x, y));
}

// The page background's colour in the corner and the tab panels' colour inside the first tab,
// which the menu picture has in neither place.
bool shows_configuration_page(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    return config_pixel_is(pixels, 20, 20, {4, 30, 24}) && config_pixel_is(pixels, 100, 720, {12, 60, 44});
}

TEST(ConfigScreenSmoke, OpensFromTheMenuSavesAChangedSettingAndLeaves)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d1"}));

    run.script().press_key(test_support::scan::o);
    ASSERT_TRUE(run.wait_for_frame(shows_configuration_page)) << "the configuration page was not shown";
    EXPECT_FALSE(test_support::shows_menu_picture(test_support::frame_colours(run.dir().read("frame.ppm"))));

    // Sound effects start on; its right arrow turns them off, and the save tab writes the file.
    run.script().click(366, 147);
    run.script().click(420, 709);
    EXPECT_TRUE(test_support::wait_for_text(run.dir().path() / "trconfig.ini", "SoundFX=FALSE", test_support::demo_run_limit))
        << run.dir().read("trconfig.ini");

    run.script().click(700, 709);  // the leave tab
    EXPECT_TRUE(run.wait_for_menu());
    EXPECT_EQ(run.quit_from_menu(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
