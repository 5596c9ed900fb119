// In instant action each display key steps its display on by one page, all the way round: V the
// first display through its eight pages and back, N the second through its four, T the target
// display through its modes. Each press lights the next page's tab in the frame read back. And
// the first display's scanning page shows the picture of what the player selects.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

constexpr int rounds_key_t = 0x14;
constexpr int rounds_key_n = 0x31;
constexpr int rounds_key_next_contact = 0x34;
constexpr int rounds_no_tab = -1;

// A tab strip at 1024 x 768: its x range and each page's top in the 640 x 480 layout; every tab
// is 12 layout units high.
struct tab_strip {
    int left;
    int right;
    std::vector<int> tops;  // by page
};

// The command craft's strips.
const tab_strip first_display_tabs{423, 442, {352, 366, 380, 394, 408, 422, 436, 450}};
const tab_strip second_display_tabs{197, 216, {418, 432, 446, 460}};
const tab_strip target_display_tabs{201, 220, {363, 377, 351, 391}};

size_t rounds_scaled(int layout)
{
    return static_cast<size_t>(layout * 1024 / 640);
}

// The page whose tab is lit (tinted yellow, the others blue); rounds_no_tab when none or more
// than one is.
int lit_tab(const std::string& ppm, const tab_strip& strip)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (pixels.width != 1024 || pixels.height != 768)
        return rounds_no_tab;
    int lit = rounds_no_tab;
    for (size_t page = 0; page < strip.tops.size(); ++page) {
        size_t yellow = 0;
        for (size_t y = rounds_scaled(strip.tops[page]); y <= rounds_scaled(strip.tops[page] + 12); ++y) {
            for (size_t x = rounds_scaled(strip.left); x <= rounds_scaled(strip.right); ++x) {
                const unsigned char* const p = pixels.at(x, y);
                yellow += p[0] > 150 && p[1] > 150 && p[2] < p[0] / 2;
            }
        }
        if (yellow > 4) {
            if (lit != rounds_no_tab)
                return rounds_no_tab;
            lit = static_cast<int>(page);
        }
    }
    return lit;
}

// Presses the key until the page comes round again; each press must light the page `next` gives
// after the one lit before it. The pages lit, in order.
template <typename Next>
std::vector<int> press_round(test_support::DemoGameRun& run, int key, const tab_strip& strip, Next next)
{
    int shown = rounds_no_tab;
    run.wait_for_new_frame([&](const std::string& ppm) {
        shown = lit_tab(ppm, strip);
        return shown != rounds_no_tab;
    });
    std::vector<int> pages{shown};
    for (size_t press = 0; press < strip.tops.size() && shown != rounds_no_tab; ++press) {
        const int wanted = next(shown);
        run.script().press_key(key);
        if (!run.wait_for_new_frame([&](const std::string& ppm) { return lit_tab(ppm, strip) == wanted; })) {
            ADD_FAILURE() << "the page after " << shown << " did not light tab " << wanted;
            break;
        }
        shown = wanted;
        pages.push_back(shown);
    }
    return pages;
}

// The share of lit pixels in x0..x1, y0..y1 of a 1024 x 768 frame, in percent; -1 for no frame.
int lit_percent(const test_support::FramePixels& pixels, size_t x0, size_t x1, size_t y0, size_t y1)
{
    if (pixels.width != 1024 || pixels.height != 768)
        return -1;
    size_t lit = 0;
    for (size_t y = y0; y < y1; ++y) {
        for (size_t x = x0; x < x1; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            lit += p[0] + p[1] + p[2] > 240;
        }
    }
    return static_cast<int>(lit * 100 / ((x1 - x0) * (y1 - y0)));
}

// Whether the first display's panel holds a picture: a good part of it is lit, where its texts
// alone light a few percent, and well more than the second display's (a flash of the whole screen
// lights both alike).
bool panel_shows_picture(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    const int panel = lit_percent(pixels, 716, 1012, 580, 756);
    const int beside = lit_percent(pixels, 10, 306, 580, 756);
    return panel > 15 && beside >= 0 && panel >= beside + 10;
}

// One game run for both checks: each start of the game costs the test run far more than the checks.
TEST(DisplayRoundsSmoke, TheScanningPageShowsTheSelectedBodyAndEachDisplayKeyStepsItsDisplayRound)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(run.start_instant_action()) << run.dir().read("game_debug.log");
    // V gives the first display the focus on its scanning page, which has nothing selected yet.
    run.script().press_key(test_support::scan::v);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return lit_tab(ppm, first_display_tabs) == 1; }));
    EXPECT_FALSE(panel_shows_picture(run.dir().read("frame.ppm")));

    // "." selects the next contact, Sol's planets among them after the ships and stations; the
    // panel draws it once known.
    bool picture = false;
    for (int press = 0; press < 16 && !picture; ++press) {
        run.script().press_key(rounds_key_next_contact);
        int frames = 0;
        run.wait_for_new_frame([&](const std::string& ppm) {
            picture = panel_shows_picture(ppm);
            return picture || ++frames > 20;
        });
    }
    EXPECT_TRUE(picture) << "no picture in the first display";

    // The first display has the focus: each press of V steps its page. The first press of another
    // display's key gives that display the focus; the presses after it step its page.
    const std::vector<int> first = press_round(run, test_support::scan::v, first_display_tabs,
                                               [](int page) { return (page + 1) % 8; });
    EXPECT_EQ(first.size(), 9u) << "eight pages and the first again";

    run.script().press_key(rounds_key_n);
    const std::vector<int> second = press_round(run, rounds_key_n, second_display_tabs,
                                                [](int page) { return (page + 1) % 4; });
    EXPECT_EQ(second.size(), 5u) << "the radar, waypoint, location and probe pages and the radar again";

    // In space the target display runs on from mode 3 to mode 2.
    run.script().press_key(rounds_key_t);
    const std::vector<int> target = press_round(run, rounds_key_t, target_display_tabs,
                                                [](int mode) { return mode >= 3 ? 2 : mode + 1; });
    EXPECT_EQ(target.size(), 5u);

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
