// In instant action the display keys page through the command craft's displays: V steps the first
// display through its power, crew, support craft and career pages, N the second through its
// waypoint, location and probe pages, each showing its own text. On a planet the location page
// gives the view's place on the map in kilometres.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int display_pages_key_n = 0x31;

// A display's inside at 1024 x 768, within its frame.
struct display_area {
    size_t left, top, right, bottom;
};
constexpr display_area first_display_area{712, 556, 1014, 758};
constexpr display_area second_display_area{6, 556, 312, 758};

// What a page shows: the 8 x 8 cells of the display holding bright (text) pixels.
constexpr size_t page_cell = 8;
using page_picture = std::vector<bool>;

page_picture picture_of(const std::string& ppm, const display_area& area)
{
    const size_t columns = (area.right - area.left) / page_cell;
    page_picture cells(columns * ((area.bottom - area.top) / page_cell), false);
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return cells;
    for (size_t cell = 0; cell < cells.size(); ++cell) {
        const size_t x0 = area.left + cell % columns * page_cell;
        const size_t y0 = area.top + cell / columns * page_cell;
        for (size_t y = y0; y < y0 + page_cell && !cells[cell]; ++y)
            for (size_t x = x0; x < x0 + page_cell; ++x) {
                const unsigned char* const p = pixels.at(x, y);
                if (p[0] > 150 || p[1] > 150 || p[2] > 150) {
                    cells[cell] = true;
                    break;
                }
            }
    }
    return cells;
}

size_t cells_differing(const page_picture& a, const page_picture& b)
{
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i)
        n += a[i] != b[i];
    return n;
}

size_t cells_lit(const page_picture& a)
{
    size_t n = 0;
    for (const bool lit : a)
        n += lit;
    return n;
}

// Presses the key once per page and collects each page's picture: a frame whose display shows
// text laid out unlike the page before it and every page seen so far, so that a blinking read-out
// is not taken for a new page.
std::vector<page_picture> page_through(test_support::DemoGameRun& run, int key, int pages, const display_area& area)
{
    constexpr size_t new_page_cells = 10;
    std::vector<page_picture> seen{picture_of(run.dir().read("frame.ppm"), area)};
    for (int page = 0; page < pages; ++page) {
        run.script().press_key(key);
        page_picture shown;
        const bool changed = run.wait_for_new_frame([&](const std::string& ppm) {
            shown = picture_of(ppm, area);
            if (cells_lit(shown) < new_page_cells)
                return false;
            for (const page_picture& earlier : seen)
                if (cells_differing(shown, earlier) < new_page_cells)
                    return false;
            return true;
        });
        if (!changed)
            break;
        seen.push_back(shown);
    }
    seen.erase(seen.begin());
    return seen;
}

// Lit pixels of the frame within the rectangle.
size_t lit_pixels(const test_support::FramePixels& pixels, const display_area& area)
{
    size_t n = 0;
    for (size_t y = area.top; y < area.bottom; ++y)
        for (size_t x = area.left; x < area.right; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            n += p[0] > 150 || p[1] > 150 || p[2] > 150;
        }
    return n;
}

// The location page's two position rows on a planet: a labelled row and an unlabelled one below
// it, each holding a short value (kilometres and a compass letter) right of the label column.
// Without a planet loaded both rows stay blank.
bool shows_position_rows(const std::string& ppm)
{
    constexpr size_t label_left = 10;
    constexpr size_t value_left = 100;
    constexpr size_t value_right = 165;
    constexpr size_t labelled_top = 628;
    constexpr size_t unlabelled_top = 647;
    constexpr size_t row_height = 16;
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return false;
    const auto row = [&](size_t top, size_t left, size_t right) {
        return lit_pixels(pixels, {left, top, right, top + row_height});
    };
    const size_t right = second_display_area.right;
    return row(labelled_top, label_left, value_left) > 40 && row(labelled_top, value_left, value_right) > 40 &&
           row(labelled_top, value_right, right) == 0 && row(unlabelled_top, label_left, value_left) == 0 &&
           row(unlabelled_top, value_left, value_right) > 40 && row(unlabelled_top, value_right, right) == 0;
}

TEST(DisplayPagesSmoke, TheDisplayKeysPageThroughTheCommandCraftsPages)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    run.script().press_key(test_support::scan::i);
    ASSERT_TRUE(run.wait_for_frame(test_support::shows_front_end_page));
    run.script().click(150, 146);  // on the first scenario's file name
    run.script().click(150, 705);
    ASSERT_TRUE(run.wait_for_log("Leaving restart()")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return test_support::frame_pixels(ppm).width == 1024;
    }));

    // V takes the focus, then steps from the scanning pages (1, 2) to the power page and on.
    run.script().press_key(test_support::scan::v);
    run.script().press_key(test_support::scan::v);
    const std::vector<page_picture> first = page_through(run, test_support::scan::v, 4, first_display_area);
    EXPECT_EQ(first.size(), 4u) << "the power, crew, support craft and career pages";

    // N takes the focus on the radar page, then steps to the waypoint, location and probe pages.
    run.script().press_key(display_pages_key_n);
    const std::vector<page_picture> second = page_through(run, display_pages_key_n, 3, second_display_area);
    EXPECT_EQ(second.size(), 3u) << "the waypoint, location and probe pages";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

TEST(DisplayPagesSmoke, OnAPlanetTheLocationPageShowsTheViewsPlaceInKilometres)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_new_profile("Jane")) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) {
        return test_support::frame_pixels(ppm).width == 1024;
    }));
    EXPECT_FALSE(shows_position_rows(run.dir().read("frame.ppm")));

    // N takes the focus on the radar page, then steps to the waypoint and the location page.
    run.script().press_key(display_pages_key_n);
    ASSERT_EQ(page_through(run, display_pages_key_n, 2, second_display_area).size(), 2u);
    EXPECT_TRUE(run.wait_for_frame(shows_position_rows)) << "no position rows on the location page";

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
