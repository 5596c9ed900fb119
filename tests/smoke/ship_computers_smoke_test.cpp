// The ship computers in the real program: a commander aboard his carrier opens LOGISTIX with
// Alt+L, turns to its power page and lowers and raises one consumer, opens the cargo page's item
// list and the craft page's first deck, its picture filling its place, with a system's repair
// panel; TACTICAL's crew page titles the officers by their posts; NAVITRON takes a planet as the
// destination, and the screen menu's first row leads back to flight; there Alt+C opens COMMLINK
// on the captain's log.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdlib>
#include <string>
#include <vector>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/page_text.h"
#include "support/roster_run.h"

namespace {

constexpr int key_l = 0x26;


// Each computer's name at the top left of its pages is drawn in a colour of its own.
struct Rgb {
    int r;
    int g;
    int b;
};
constexpr Rgb logistix_name = {85, 255, 85};
constexpr Rgb commlink_name = {85, 255, 255};
constexpr Rgb bar_fill = {0, 200, 255};
constexpr Rgb grey_text = {170, 170, 170};
constexpr Rgb green_text = {85, 255, 85};
constexpr Rgb dim_button = {12, 60, 44};
constexpr Rgb lit_button = {30, 110, 70};

bool near_colour(const unsigned char* p, const Rgb& colour)
{
    return std::abs(p[0] - colour.r) < 8 && std::abs(p[1] - colour.g) < 8 && std::abs(p[2] - colour.b) < 8;
}

size_t pixels_of(const test_support::FramePixels& pixels, const Rgb& colour, size_t left, size_t top, size_t right,
    size_t bottom)
{
    size_t count = 0;
    for (size_t y = top; y < bottom; ++y) {
        for (size_t x = left; x < right; ++x)
            count += near_colour(pixels.at(x, y), colour);
    }
    return count;
}

bool shows_computer(const std::string& ppm, const Rgb& name)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, name, 90, 20, 310, 60) > 200;
}

// The power page's row of main life support (the second consumer): its bar's fill on one line.
constexpr size_t life_support_bar_y = 150;
constexpr int life_support_lower_x = 800;
constexpr int life_support_raise_x = 1000;
constexpr int life_support_click_y = 150;

size_t life_support_fill(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    if (pixels.width == 0)
        return 0;
    return pixels_of(pixels, bar_fill, 808, life_support_bar_y, 1000, life_support_bar_y + 1);
}

// The captain's log's lines: light text right of the page arrows.
bool shows_log_lines(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return shows_computer(ppm, commlink_name) && test_support::light_pixels(pixels, 128, 240, 1000, 600) > 100;
}

// The cargo page's lit category button above the item list.
bool shows_item_rows(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, lit_button, 175, 100, 370, 118) > 2000;
}

// The four decks' buttons where the kind buttons were.
bool shows_deck_strip(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, lit_button, 180, 612, 360, 645) > 2000;
}

// The engineers' assignments: the title and their rows, grey, right of the picture.
bool shows_engineers(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, grey_text, 600, 110, 1000, 200) > 100;
}

// The system list's rows, green for whole systems.
bool shows_system_rows(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, green_text, 624, 175, 965, 375) > 200;
}

// The deck's picture, resampled to its 583 x 438 place from (48, 48) whatever the file's size: its
// panel fills the place left of the system list, down to the notch it leaves for the repair panel.
bool shows_whole_picture(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, dim_button, 400, 300, 600, 470) > 200 * 170 * 9 / 10;
}

// The repair panel's first action button below the list.
bool shows_repair_options(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, dim_button, 556, 476, 690, 495) + pixels_of(pixels, lit_button, 556, 476, 690, 495) > 1000;
}

// TACTICAL: its name in its own colour, and its crew page's tab.
constexpr int computers_tactical_row_y = 202;
constexpr Rgb computers_tactical_name = {200, 120, 255};
constexpr int computers_crew_tab_x = 128;
constexpr int computers_crew_tab_y = 708;

bool shows_computers_tactical(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 && pixels_of(pixels, computers_tactical_name, 0, 0, 1024, 120) > 200;
}

// The officers' table: the first line of the column heads, in the font of the TITLE column, spells
// every letter of the first officer's post; his row is the second below the heads.
constexpr test_support::FrameArea computers_crew_heads_line = {76, 140, 660, 158};
constexpr test_support::FrameArea computers_first_officer_title = {76, 208, 268, 228};

bool shows_chief_engineer_title(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    if (pixels.width == 0)
        return false;
    const std::vector<test_support::TextRow> heads = test_support::text_rows(pixels, computers_crew_heads_line);
    const std::vector<test_support::TextRow> title = test_support::text_rows(pixels, computers_first_officer_title);
    test_support::GlyphAlphabet alphabet;
    return heads.size() == 1 && title.size() == 1 && alphabet.learn(heads[0], "LIFE FATIGUE ARTIFICIAL HUNGER") &&
           alphabet.may_show(alphabet.read(title[0], 0), "CHIEF ENGINEER");
}

// The screen menu's NAVITRON row aboard the carrier in space, and Luna on the galaxy map (the
// window starts at 32, 96).
constexpr int navitron_row_y = 232;
constexpr int luna_x = 32 + 672;
constexpr int luna_y = 96 + 300;
constexpr Rgb navitron_name = {255, 200, 0};

bool shows_navitron(const std::string& ppm)
{
    return shows_computer(ppm, navitron_name);
}

// The new destination's line: "- - - - -" until a planet is chosen, then its name.
size_t destination_pixels(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    return pixels.width != 0 ? pixels_of(pixels, green_text, 696, 721, 990, 745) : 0;
}

TEST(ShipComputersSmoke, LogistixPowerAndCommlinkLogFromFlight)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(test_support::start_commander_profile(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : 'Sirius Dock'"));
    const test_support::InputScript& script = run.script();

    script.mouse_move(10, 10);
    script.key_down(test_support::scan::alt);
    script.press_key(key_l);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return shows_computer(ppm, logistix_name); }))
        << "Alt+L opened no LOGISTIX page";
    script.key_up(test_support::scan::alt);

    script.click(426, 708);
    ASSERT_TRUE(run.wait_for_new_frame([](const std::string& ppm) { return life_support_fill(ppm) > 0; }))
        << "the power page showed no bars";
    // The bars fill in steps, a frame each, and the page takes no click before they are full: the
    // full bar is the one two frames in a row show alike.
    size_t full = 0;
    ASSERT_TRUE(run.wait_for_frame([&full](const std::string& ppm) {
        const size_t fill = life_support_fill(ppm);
        const bool settled = fill != 0 && fill == full;
        full = fill;
        return settled;
    })) << "the bars did not stop filling";
    ASSERT_GE(full, 60u) << "the bars did not fill up to the full allocation";
    script.click(life_support_lower_x, life_support_click_y);
    ASSERT_TRUE(run.wait_for_new_frame([full](const std::string& ppm) { return life_support_fill(ppm) < full; }))
        << "lowering main life support left its bar";
    script.click(life_support_raise_x, life_support_click_y);
    ASSERT_TRUE(run.wait_for_new_frame([full](const std::string& ppm) { return life_support_fill(ppm) == full; }))
        << "raising main life support did not fill its bar again";

    // The cargo page lists category 0's items; the craft page's ship button shows the decks, the
    // first deck's systems and, for the first of them, its repair options.
    script.click(288, 708);
    ASSERT_TRUE(run.wait_for_new_frame(shows_item_rows)) << "the cargo page listed no items";
    script.click(148, 708);
    ASSERT_TRUE(run.wait_for_new_frame(shows_engineers)) << "the craft page showed no engineers";
    // Held on the ship's button, the button turns into the first deck's, which then takes the
    // press in turn.
    script.mouse_move(140, 625);
    script.mouse_down(140, 625);
    ASSERT_TRUE(run.wait_for_new_frame(shows_deck_strip)) << "the ship's button showed no decks";
    ASSERT_TRUE(run.wait_for_new_frame(shows_system_rows)) << "the ship's first deck listed no systems";
    EXPECT_TRUE(shows_whole_picture(run.dir().read("frame.ppm"))) << "the deck's picture does not fill its place";
    script.mouse_up(140, 625);
    script.click(700, 182);
    ASSERT_TRUE(run.wait_for_new_frame(shows_repair_options)) << "choosing a system opened no repair panel";

    // TACTICAL's crew page names the officers by their posts.
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, computers_tactical_row_y, shows_computers_tactical));
    script.click(computers_crew_tab_x, computers_crew_tab_y);
    EXPECT_TRUE(run.wait_for_new_frame(shows_chief_engineer_title)) << "the TITLE column showed no CHIEF ENGINEER";

    // NAVITRON opens on the galaxy at its top left, where Luna lies; a click on it makes it the
    // destination.
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, navitron_row_y, shows_navitron));
    const size_t no_destination = destination_pixels(run.dir().read("frame.ppm"));
    ASSERT_TRUE(run.click_seen(luna_x, luna_y));
    ASSERT_TRUE(run.wait_for_new_frame([no_destination](const std::string& ppm) {
        return shows_navitron(ppm) && destination_pixels(ppm) != no_destination;
    })) << "a click on Luna set no destination";

    const auto in_flight = [](const std::string& ppm) { return !test_support::shows_front_end_page(ppm); };
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y, in_flight));
    ASSERT_TRUE(test_support::open_communication_page(run)) << "Alt+C opened no page";
    EXPECT_TRUE(run.wait_for_frame(shows_log_lines)) << "COMMLINK showed no lines of the captain's log";
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y, in_flight));

    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
