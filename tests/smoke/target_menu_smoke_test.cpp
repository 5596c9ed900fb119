// In instant action the target display's space button opens the tactical target menu; its Enemy
// entry lists the raiders in their red, and picking the first makes it the carrier's target,
// which the target display then names. The hyperspace button leads through quadrant, system and
// locale to Vega, and choosing it jumps there: the debug log shows the carrier entering Vega. The
// demo carrier has no hyperspace drive installed, so the button answers only with the cheats on.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "support/demo_game_run.h"
#include "support/frame_picture.h"

namespace {

// At 1024 x 768 a layout unit is 1.6 pixels. The target display's space button (x 201-219,
// y 352-365), the hyperspace button at the foot of the left column (x 1-55, y 310-322).
constexpr int menu_smoke_targets_x = 335;
constexpr int menu_smoke_targets_y = 573;
constexpr int menu_smoke_jump_x = 40;
constexpr int menu_smoke_jump_y = 505;
// The tactical target menu opens above the button: its Enemy entry (the third).
constexpr int menu_smoke_enemy_x = 400;
constexpr int menu_smoke_enemy_y = 390;
// The enemy list opens beside it, its first row the nearer raider.
constexpr int menu_smoke_first_raider_x = 500;
constexpr int menu_smoke_first_raider_y = 550;
// The hyperspace chain opens above the button, each menu right of the last: Alpha (the first
// open quadrant), Vega (the second system of Alpha), Vega (its only locale).
constexpr int menu_smoke_alpha_x = 120;
constexpr int menu_smoke_alpha_y = 465;
constexpr int menu_smoke_vega_x = 172;
constexpr int menu_smoke_vega_y = 465;
constexpr int menu_smoke_locale_x = 172;
constexpr int menu_smoke_locale_y = 478;

bool menu_smoke_whole(const test_support::FramePixels& pixels)
{
    return pixels.width == 1024 && pixels.height == 768;
}

bool menu_smoke_green(const unsigned char* p)
{
    return p[1] > 120 && p[1] > p[0] + 40 && p[1] > p[2] + 40;
}

// A menu's box: a row of the menus' green at least `least` pixels long between the columns,
// somewhere between the rows.
bool menu_smoke_box_edge(const std::string& ppm, size_t left, size_t right, size_t top, size_t bottom, size_t least)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (!menu_smoke_whole(pixels))
        return false;
    for (size_t y = top; y <= bottom; ++y) {
        size_t run = 0;
        for (size_t x = left; x <= right; ++x) {
            run = menu_smoke_green(pixels.at(x, y)) ? run + 1 : 0;
            if (run >= least)
                return true;
        }
    }
    return false;
}

// The tactical target menu's column of entries above the target display.
bool menu_smoke_targets_menu(const std::string& ppm)
{
    return menu_smoke_box_edge(ppm, 355, 465, 310, 590, 90);
}

// The enemy list, a wide menu of table rows right of the collapsed first menu.
bool menu_smoke_enemy_list(const std::string& ppm)
{
    return menu_smoke_box_edge(ppm, 415, 800, 510, 590, 300);
}

// The enemy list's rows are drawn in the raiders' contact colour, red.
size_t menu_smoke_red_rows(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (!menu_smoke_whole(pixels))
        return 0;
    size_t n = 0;
    for (size_t y = 540; y < 585; ++y)
        for (size_t x = 420; x < 770; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            n += p[0] >= 120 && p[1] < 60 && p[2] < 60;
        }
    return n;
}

// The target display names its target in red across its top.
size_t menu_smoke_named_target(const std::string& ppm)
{
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    if (!menu_smoke_whole(pixels))
        return 0;
    size_t n = 0;
    for (size_t y = 553; y < 570; ++y)
        for (size_t x = 740; x < 990; ++x) {
            const unsigned char* const p = pixels.at(x, y);
            n += p[0] >= 150 && p[1] < 60 && p[2] < 60;
        }
    return n;
}


// The chain's menus, each the front one while its top edge shows where the last one stood.
bool menu_smoke_quadrants(const std::string& ppm)
{
    return menu_smoke_box_edge(ppm, 95, 155, 380, 430, 40);
}

bool menu_smoke_systems(const std::string& ppm)
{
    return menu_smoke_box_edge(ppm, 155, 205, 385, 405, 40);
}

bool menu_smoke_locales(const std::string& ppm)
{
    return menu_smoke_box_edge(ppm, 150, 205, 420, 436, 40) && !menu_smoke_systems(ppm);
}

}  // namespace

TEST(TargetMenuSmoke, TheTargetMenuPicksARaiderAndTheHyperspaceMenuJumpsToVega)
{
    constexpr size_t named_pixels = 40;
    test_support::DemoGameRun run;
    ASSERT_TRUE(run.start_at_menu({"-w", "-n", "-d2", "-opt_cheats_on"}) && run.start_instant_action() &&
                run.wait_for_new_frame(test_support::shows_display_frames))
        << run.dir().read("game_debug.log");
    std::string before;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        before = ppm;
        return menu_smoke_whole(test_support::frame_pixels(ppm));
    }));
    EXPECT_LT(menu_smoke_named_target(before), named_pixels) << "a target named before the menu";

    run.click_seen(menu_smoke_targets_x, menu_smoke_targets_y);
    ASSERT_TRUE(run.wait_for_new_frame(menu_smoke_targets_menu)) << "no tactical target menu";
    run.click_seen(menu_smoke_enemy_x, menu_smoke_enemy_y);
    std::string list;
    ASSERT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        list = ppm;
        return menu_smoke_enemy_list(ppm);
    })) << "no list of the raiders";
    EXPECT_GE(menu_smoke_red_rows(list), named_pixels) << "the raiders' rows are not in their colour";
    run.click_seen(menu_smoke_first_raider_x, menu_smoke_first_raider_y);
    EXPECT_TRUE(run.wait_for_new_frame([&](const std::string& ppm) {
        return !menu_smoke_enemy_list(ppm) && menu_smoke_named_target(ppm) >= named_pixels;
    })) << "the target display does not name the raider";

    run.click_seen(menu_smoke_jump_x, menu_smoke_jump_y);
    ASSERT_TRUE(run.wait_for_new_frame(menu_smoke_quadrants)) << "no quadrant menu";
    run.click_seen(menu_smoke_alpha_x, menu_smoke_alpha_y);
    ASSERT_TRUE(run.wait_for_new_frame(menu_smoke_systems)) << "no system menu";
    run.click_seen(menu_smoke_vega_x, menu_smoke_vega_y);
    ASSERT_TRUE(run.wait_for_new_frame(menu_smoke_locales)) << "no locale menu";
    run.click_seen(menu_smoke_locale_x, menu_smoke_locale_y);
    EXPECT_TRUE(run.wait_for_log("has entered Vega")) << run.dir().read("game_debug.log");
    EXPECT_EQ(run.terminate(), 0);
    EXPECT_EQ(run.fatal_report(), "");
}
