// The roster in the real program: a commander's new profile starts aboard his carrier at the dock
// in space; in flight Alt+C opens the communication page, whose screen menu offers the roster to
// the commander of a capital ship; choosing it shows the player's statistics, and the menu's first
// row leads back to flight.
#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int roster_key_c = 0x2E;

// The new-profile form's career arrow, and the commander's row in the list it opens.
constexpr int career_arrow_x = 450;
constexpr int career_arrow_y = 242;
constexpr int commander_row_x = 500;
constexpr int commander_row_y = 272;

// The screen menu's strip, and the rows of the menu it unrolls (the first row at 142, 30 apart).
constexpr int menu_strip_x = 700;
constexpr int menu_strip_y = 60;
constexpr int flight_row_y = 142;
constexpr int roster_row_y = 262;

// The pixels of a front-end page at 1024 x 768; width 0 for any other frame.
test_support::FramePixels page_pixels(const std::string& ppm)
{
    test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (!test_support::shows_front_end_page(ppm) || pixels.width < 1024 || pixels.height < 768)
        pixels.width = 0;
    return pixels;
}

// Light grey or white (text) pixels within the rectangle.
size_t light_pixels(const test_support::FramePixels& pixels, size_t left, size_t top, size_t right, size_t bottom)
{
    size_t light = 0;
    for (size_t y = top; y < bottom; ++y) {
        for (size_t x = left; x < right; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            light += p[0] > 150 && p[1] > 150 && p[2] > 150;
        }
    }
    return light;
}

// The screen menu unrolled down to its last row: the rows' green over the page's own.
bool shows_screen_menu(const std::string& ppm)
{
    const test_support::FramePixels pixels = page_pixels(ppm);
    if (pixels.width == 0)
        return false;
    const unsigned char* const row = pixels.at(640, 335);
    const unsigned char* const page = pixels.at(20, 20);
    return row[0] != page[0] || row[1] != page[1] || row[2] != page[2];
}

// The row at y drawn highlighted: greener than the menu's bottom edge.
bool shows_row_lit(const std::string& ppm, int y)
{
    if (!shows_screen_menu(ppm))
        return false;
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const unsigned char* const menu_bottom = pixels.at(640, 335);
    const unsigned char* const row = pixels.at(640, static_cast<size_t>(y));
    return row[1] > menu_bottom[1] + 20;
}

// The roster's statistics block: light text on the left of the page, which the log page leaves dark.
bool shows_roster_statistics(const std::string& ppm)
{
    const test_support::FramePixels pixels = page_pixels(ppm);
    return pixels.width != 0 && light_pixels(pixels, 41, 136, 512, 400) > 1000;
}

// The new-profile form's career list open below its arrow: its rows' text over the form's black.
bool shows_career_list(const std::string& ppm)
{
    const test_support::FramePixels pixels = page_pixels(ppm);
    constexpr size_t left = career_arrow_x + 10;
    constexpr size_t top = commander_row_y - 6;
    return pixels.width != 0 && light_pixels(pixels, left, top, 560, top + 12) > 40;
}

// From the main menu: R, the first profile place, the name typed, COMMANDER chosen from the career
// list (his carrier and the dock in space follow), the ship named, OK, and the first scenario
// accepted; true once the world has been built.
bool start_commander_profile(const test_support::DemoGameRun& run)
{
    const test_support::InputScript& script = run.script();
    if (!run.open_new_profile_form("Jane"))
        return false;
    // The list opens on the press and waits for the release before it takes a row.
    script.click(career_arrow_x, career_arrow_y);
    if (!run.wait_for_new_frame(shows_career_list))
        return false;
    script.click(commander_row_x, commander_row_y);
    script.type("Ark");
    return run.accept_new_profile();
}

// Rests the cursor on the strip until the menu has unrolled and the row under it is lit, then
// clicks it. The menu takes a button that is down when it reads the mouse and waits for the
// release without showing a frame, so the press and the release go in one click and the next
// frame to wait for is the chosen page's own.
void choose_from_screen_menu(const test_support::DemoGameRun& run, int y,
    const std::function<bool(const std::string&)>& next_page)
{
    const test_support::InputScript& script = run.script();
    script.mouse_move(menu_strip_x, menu_strip_y);
    ASSERT_TRUE(run.wait_for_new_frame(shows_screen_menu)) << "the screen menu did not unroll";
    script.mouse_move(menu_strip_x, y);
    ASSERT_TRUE(run.wait_for_new_frame([y](const std::string& ppm) { return shows_row_lit(ppm, y); }))
        << "the row did not light up";
    script.click(menu_strip_x, y);
    EXPECT_TRUE(run.wait_for_new_frame(next_page)) << "the chosen screen is not as expected";
}

TEST(RosterSmoke, TheCommunicationPagesScreenMenuLeadsToTheRosterAndBackToFlight)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(start_commander_profile(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : 'Sirius Dock'"));
    const test_support::InputScript& script = run.script();

    script.mouse_move(10, 10);
    script.key_down(test_support::scan::alt);
    script.press_key(roster_key_c);
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page)) << "Alt+C opened no page";
    script.key_up(test_support::scan::alt);
    EXPECT_FALSE(shows_roster_statistics(run.dir().read("frame.ppm")));

    ASSERT_NO_FATAL_FAILURE(choose_from_screen_menu(run, roster_row_y, shows_roster_statistics));
    ASSERT_NO_FATAL_FAILURE(choose_from_screen_menu(run, flight_row_y, [](const std::string& ppm) {
        return !test_support::shows_front_end_page(ppm);
    }));

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
