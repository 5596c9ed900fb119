#include "support/roster_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace test_support {

namespace {

constexpr int roster_key_c = 0x2E;

// The new-profile form's career arrow, and the commander's row in the list it opens.
constexpr int career_arrow_x = 450;
constexpr int career_arrow_y = 242;
constexpr int commander_row_x = 500;
constexpr int commander_row_y = 272;

// The screen menu's strip.
constexpr int menu_strip_x = 700;
constexpr int menu_strip_y = 60;

// The band of the screen menu above its first row, which no highlight covers; menus of every
// length have it.
constexpr size_t menu_band_x = 640;
constexpr size_t menu_band_y = 120;

// The fill of the screen menu's panel.
constexpr unsigned char menu_panel[3] = {12, 60, 44};

// The screen menu drawn: its panel's fill at the band. Not merely a colour other than the page's:
// NAVITRON's star map is black there, so the menu seemed open before the cursor had reached the
// strip, and the move on to the row could reach the game in the same pump as the move to the
// strip, which then never opened the menu.
bool shows_screen_menu(const std::string& ppm)
{
    const FramePixels pixels = page_pixels(ppm);
    if (pixels.width == 0)
        return false;
    const unsigned char* const band = pixels.at(menu_band_x, menu_band_y);
    return std::equal(band, band + 3, menu_panel);
}

// The row at y drawn highlighted: greener than the menu's band above its rows.
bool shows_row_lit(const std::string& ppm, int y)
{
    if (!shows_screen_menu(ppm))
        return false;
    const FramePixels pixels = frame_pixels(ppm);
    const unsigned char* const band = pixels.at(menu_band_x, menu_band_y);
    const unsigned char* const row = pixels.at(menu_band_x, static_cast<size_t>(y));
    return row[1] > band[1] + 20;
}

// The menu's column of pixels from the band above its rows down to the row at y.
std::string menu_column(const std::string& ppm, int y)
{
    const FramePixels pixels = page_pixels(ppm);
    std::string column;
    for (size_t row = menu_band_y; pixels.width != 0 && row <= static_cast<size_t>(y); ++row)
        column.append(reinterpret_cast<const char*>(pixels.at(menu_band_x, row)), 3);
    return column;
}

// The new-profile form's career list open below its arrow: its rows' text over the form's black.
bool shows_career_list(const std::string& ppm)
{
    const FramePixels pixels = page_pixels(ppm);
    constexpr size_t left = career_arrow_x + 10;
    constexpr size_t top = commander_row_y - 6;
    return pixels.width != 0 && light_pixels(pixels, left, top, 560, top + 12) > 40;
}

}  // namespace

FramePixels page_pixels(const std::string& ppm)
{
    FramePixels pixels = frame_pixels(ppm);
    if (!shows_front_end_page(ppm) || pixels.width < 1024 || pixels.height < 768)
        pixels.width = 0;
    return pixels;
}

size_t light_pixels(const FramePixels& pixels, size_t left, size_t top, size_t right, size_t bottom)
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

bool shows_roster_statistics(const std::string& ppm)
{
    // The labels' column left of the captain's log, whose lines start at x 128 and whose page
    // arrows stand just left of them.
    const FramePixels pixels = page_pixels(ppm);
    return pixels.width != 0 && light_pixels(pixels, 41, 136, 100, 400) > 200;
}

bool start_commander_profile(const DemoGameRun& run)
{
    const InputScript& script = run.script();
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

bool open_communication_page(const DemoGameRun& run)
{
    const InputScript& script = run.script();
    script.mouse_move(10, 10);
    script.key_down(scan::alt);
    script.press_key(roster_key_c);
    const bool shown = run.wait_for_new_frame(shows_front_end_page);
    script.key_up(scan::alt);
    return shown;
}

// The menu takes a button that is down when it reads the mouse and waits for the release without
// showing a frame, so the press and the release go in one click and the next frame to wait for is
// the chosen page's own. While it unrolls it shows its rows at other heights and takes no click:
// the row counts as lit once two frames in a row show the menu alike.
void choose_from_screen_menu(const DemoGameRun& run, int y, const std::function<bool(const std::string&)>& next_page)
{
    const InputScript& script = run.script();
    ASSERT_FALSE(shows_screen_menu(run.dir().read("frame.ppm"))) << "the page itself shows the menu's panel at its band";
    script.mouse_move(menu_strip_x, menu_strip_y);
    ASSERT_TRUE(run.wait_for_new_frame(shows_screen_menu)) << "the screen menu did not unroll";
    script.mouse_move(menu_strip_x, y);
    std::string last_column;
    ASSERT_TRUE(run.wait_for_new_frame([y, &last_column](const std::string& ppm) {
        std::string column = menu_column(ppm, y);
        const bool settled = shows_row_lit(ppm, y) && column == last_column;
        last_column = std::move(column);
        return settled;
    })) << "the row did not light up";
    script.click(menu_strip_x, y);
    EXPECT_TRUE(run.wait_for_new_frame(next_page)) << "the chosen screen is not as expected";
}

}  // namespace test_support
