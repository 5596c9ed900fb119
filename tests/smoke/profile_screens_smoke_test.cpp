// The profile screens in the real program: the roam choice of the main menu opens the profile
// page, whose empty place opens the new-profile form.
#include <gtest/gtest.h>

#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// The new-profile form blackens the page below the rows.
bool profile_shows_form(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width <= 600 || pixels.height <= 650)
        return false;
    const unsigned char* const below_rows = pixels.at(600, 650);
    return below_rows[0] == 0 && below_rows[1] == 0 && below_rows[2] == 0;
}

TEST(ProfileScreensSmoke, TheRoamChoiceOpensTheProfilePageAndItsNewProfileForm)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    run.script().press_key(test_support::scan::r);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page)) << "no profile page";
    run.script().click(132, 170);
    ASSERT_TRUE(run.wait_for_new_frame(profile_shows_form)) << "no new-profile form";
    // Cancel puts the page back.
    run.script().click(244, 704);
    EXPECT_TRUE(run.wait_for_new_frame(
        [](const std::string& ppm) { return test_support::shows_front_end_page(ppm) && !profile_shows_form(ppm); }));
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
