// The trade and tactical computers in the real program: a new commander docks his carrier at
// Sirius Dock, the station he is launched beside, with Alt+D within five minutes, opens TRADCOM
// from the screen menu and buys one unit, which lowers the credits line; then TACTICAL shows each
// of its four pages, its loadout goes down to the first fighter's weapon mounts with the free
// mounts beside them, and the screen menu leads back to flight.
#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"
#include "support/roster_run.h"
#include "support/smoke_docking.h"

namespace {

constexpr int trade_smoke_period = 0x34;
// The screen menu's rows while docked aboard the capital ship: flight, LOGISTIX, TACTICAL, TRADCOM.
constexpr int trade_smoke_tactical_row_y = 202;
constexpr int trade_smoke_tradcom_row_y = 232;
// The buy button of the trade list's sixth row: a commander of the military opens on category 2,
// whose sixth item, the Optic Relay, goes to the second cargo bay, which has room; the carrier's
// weapon bays are full.
constexpr int trade_smoke_buy_x = 680;
constexpr int trade_smoke_buy_y = 307;

struct TradeRgb {
    int r;
    int g;
    int b;
};
// Each computer's name at the top of its pages is drawn in a colour of its own (TACTICAL's stands
// above the SCREENS strip, right of the loadout page's navigation bar).
constexpr TradeRgb tradcom_name = {255, 120, 200};
constexpr TradeRgb tactical_name = {200, 120, 255};

bool trade_near(const unsigned char* p, const TradeRgb& colour)
{
    return std::abs(p[0] - colour.r) < 8 && std::abs(p[1] - colour.g) < 8 && std::abs(p[2] - colour.b) < 8;
}

bool shows_named(const std::string& ppm, const TradeRgb& name)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    if (pixels.width == 0)
        return false;
    size_t count = 0;
    for (size_t y = 20; y < 60; ++y) {
        for (size_t x = 90; x < 1010; ++x)
            count += trade_near(pixels.at(x, y), name);
    }
    return count > 200;
}

// The pixels of a band of the page, to tell one drawing of it from another.
std::string band(const std::string& ppm, size_t top, size_t bottom, size_t left, size_t right)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    std::string bytes;
    if (pixels.width == 0)
        return bytes;
    for (size_t y = top; y < bottom; ++y)
        bytes.append(reinterpret_cast<const char*>(pixels.at(left, y)), (right - left) * 3);
    return bytes;
}

// The credits line centred at y 540 on the right half of the page.
std::string credits_line(const std::string& ppm)
{
    return band(ppm, 536, 556, 560, 950);
}

// The page's name beside TACTICAL's name.
std::string page_name(const std::string& ppm)
{
    return band(ppm, 16, 36, 780, 900);
}

// The loadout's navigation bar: the fighters' section of the top bar, then the first of the six
// fighters' buttons, after the back arrow in a strip of four with the arrow to the next.
constexpr int trade_smoke_fighters_x = 359;
constexpr int trade_smoke_first_fighter_x = 268;
constexpr int trade_smoke_bar_y = 55;

// The mounts panel's line of the fighter's free mounts, grey at the bottom right.
bool shows_free_mounts(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::page_pixels(ppm);
    if (pixels.width == 0)
        return false;
    size_t count = 0;
    for (size_t y = 558; y < 574; ++y) {
        for (size_t x = 710; x < 900; ++x)
            count += trade_near(pixels.at(x, y), {170, 170, 170});
    }
    return count > 60;
}

TEST(TradeComputerSmoke, ACommanderDocksTradesAndOpensEachTacticalPage)
{
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu());
    ASSERT_TRUE(test_support::start_commander_profile(run)) << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_log("Launch from station : 'Sirius Dock'"));
    // The game's clock runs no faster than the wall's, so a dock within five minutes of the world
    // being built is one within five minutes of the new game.
    const auto built = std::chrono::steady_clock::now();
    const test_support::InputScript& script = run.script();

    // V gives the first display the focus, whose next-contact key takes the station as the
    // target; Alt+D docks with it.
    script.mouse_move(10, 10);
    ASSERT_TRUE(test_support::dock_with_target_keys(run, {test_support::scan::v, trade_smoke_period}))
        << run.dir().read("game_debug.log");
    ASSERT_TRUE(run.wait_for_new_frame(test_support::shows_front_end_page)) << "no ship computer page after docking";
    EXPECT_LT(std::chrono::steady_clock::now() - built, std::chrono::minutes(5));

    const auto shows_tradcom = [](const std::string& ppm) { return shows_named(ppm, tradcom_name); };
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, trade_smoke_tradcom_row_y, shows_tradcom));
    const std::string before = credits_line(run.dir().read("frame.ppm"));
    ASSERT_FALSE(before.empty());
    script.click(trade_smoke_buy_x, trade_smoke_buy_y);
    EXPECT_TRUE(run.wait_for_new_frame([&before](const std::string& ppm) {
        const std::string now = credits_line(ppm);
        return !now.empty() && now != before;
    })) << "buying one unit left the credits line as it was";

    const auto shows_tactical = [](const std::string& ppm) { return shows_named(ppm, tactical_name); };
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, trade_smoke_tactical_row_y, shows_tactical));
    // The tabs: loadout, launch, crew, medical bay; each page names itself under the title.
    const int tab_x[] = {308, 218, 128, 399};
    std::string seen[4];
    for (int i = 0; i < 4; ++i) {
        script.click(tab_x[i], 710);
        const auto other_page = [&seen, i](const std::string& ppm) {
            if (!shows_named(ppm, tactical_name))
                return false;
            const std::string name = page_name(ppm);
            for (int j = 0; j < i; ++j) {
                if (name == seen[j])
                    return false;
            }
            return true;
        };
        ASSERT_TRUE(run.wait_for_new_frame(other_page)) << "tab " << i << " showed no page of its own";
        seen[i] = page_name(run.dir().read("frame.ppm"));
    }

    // Each level of the navigation bar slides in: the bar counts as shown once it differs from
    // what it was and holds still for a frame.
    const auto bar = [](const std::string& ppm) { return band(ppm, 36, 74, 109, 609); };
    const auto settled_change = [&bar](const std::string& from) {
        return [&bar, from, last = std::string()](const std::string& ppm) mutable {
            const std::string now = bar(ppm);
            const bool still = !now.empty() && now == last && now != from;
            last = now;
            return still;
        };
    };
    script.click(tab_x[0], 710);
    ASSERT_TRUE(run.wait_for_new_frame(settled_change(bar(run.dir().read("frame.ppm")))))
        << "the loadout tab did not come back";
    script.click(trade_smoke_fighters_x, trade_smoke_bar_y);
    ASSERT_TRUE(run.wait_for_new_frame(settled_change(bar(run.dir().read("frame.ppm")))))
        << "the fighters' section showed no strip of fighters";
    script.click(trade_smoke_first_fighter_x, trade_smoke_bar_y);
    ASSERT_TRUE(run.wait_for_new_frame(shows_free_mounts)) << "the first fighter showed no weapon mounts";

    const auto in_flight = [](const std::string& ppm) { return !test_support::shows_front_end_page(ppm); };
    ASSERT_NO_FATAL_FAILURE(test_support::choose_from_screen_menu(run, test_support::screen_menu_flight_row_y, in_flight));
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}

}  // namespace
