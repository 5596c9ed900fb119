// The HUD's shared pieces: the range text, region names, the colour scheme from a saved slot,
// the fading dot colour and the clip-rectangle helpers.
#include <gtest/gtest.h>

#include <string>

#include "core/palette.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "support/object_kit.h"
#include "world/command_state.h"
#include "world/region_names.h"

namespace {

TEST(HudHelpersTest, RangeTextSwitchesUnitsAtTheThresholds)
{
    struct Case {
        float distance;
        const char* shown;
    };
    // The unit is chosen from the unrounded distance, so 999.6 stays in whole units and prints as
    // 1000, while 1000.0 changes to thousands with two decimals. In the same way 9999 gives 10.00
    // and 10000 gives 10.0 with one decimal. A negative distance is shown as 0.
    const Case cases[] = {
        {999.4f, "R:999"}, {999.6f, "R:1000"}, {1000.0f, "R:1.00"}, {1234.0f, "R:1.23"},
        {9999.0f, "R:10.00"}, {10000.0f, "R:10.0"}, {-5.0f, "R:0"},
    };
    for (const Case& c : cases) {
        char out[32];
        format_range(out, sizeof out, "R:", c.distance);
        EXPECT_STREQ(out, c.shown) << c.distance;
    }
    char bare[32];
    // A null prefix is allowed and adds nothing before the number.
    format_range(bare, sizeof bare, nullptr, 250.0f);
    EXPECT_STREQ(bare, "250");
}

TEST(HudHelpersTest, RegionNamesLoseAFinalZAndStayInTheBuffer)
{
    struct Case {
        const char* name;
        std::string shown;
    };
    // Has to outlive the cases, which keep a pointer to its characters.
    const std::string long_name(40, 'K');
    const Case cases[] = {
        {"SOLZ", "SOL"},
        {"solz", "sol"},
        {"Z", ""},
        {"VEGA", "VEGA"},
        {nullptr, ""},
        // A name from the data file longer than the buffer is cut, not written past it.
        {long_name.c_str(), std::string(region_display_name_size - 1, 'K')},
    };
    for (const Case& c : cases)
        EXPECT_EQ(region_display_name(c.name), c.shown) << (c.name != nullptr ? c.name : "null");
}

TEST(HudHelpersTest, ClipRectangleComesBackAfterAPanelNarrowsIt)
{
    const int saved_width = screen_width;
    const int saved_height = screen_height;
    screen_width = 800;
    screen_height = 600;
    // An area unlike the full screen on every side, so each bound shows whether it was really
    // restored.
    set_viewport(10, 20, 300, 200);
    clip_record saved{};
    clip_rect_get(saved);
    clip_rect_full_screen();
    // Bounds are inclusive: a width of 800 ends at column 799, and a height of 600 at row 599.
    EXPECT_EQ(viewport.right, 799);
    EXPECT_EQ(viewport.bottom, 599);
    clip_rect_restore(saved);
    EXPECT_EQ(viewport.left, 10);
    EXPECT_EQ(viewport.top, 20);
    EXPECT_EQ(viewport.right, 300);
    EXPECT_EQ(viewport.bottom, 200);
    // The screen size is global, and no fixture puts it back for this test.
    screen_width = saved_width;
    screen_height = saved_height;
}

class HudColourTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
    }
    // The pointer leads into the craft slots, which are set up anew for each test.
    void TearDown() override { player_craft = nullptr; }

    test_support::ObjectKit objects;
};

TEST_F(HudColourTest, SchemeComesFromThePlayersSlot)
{
    // Without a player the colour falls back to 10, so callers need no check of their own.
    player_craft = nullptr;
    EXPECT_EQ(hud_colour(), 10);
    player_craft = &craft_slots[0];
    craft_control& control = *craft_control_of(player_craft);
    control.hud_mode = 1;
    EXPECT_EQ(hud_colour(), 96);
    // A saved game may hold any byte: 9 wraps to scheme 1 instead of reading past the table.
    control.hud_mode = 9;
    EXPECT_EQ(hud_colour(), 96);
    const palette_entry& e = base_palette[96];
    // Palette channels are multiplied by four to fill a byte, so 63 becomes 252, and the alpha is
    // full.
    EXPECT_EQ(hud_colour_argb(), 0xFF000000u | (e.red * 4u) << 16 | (e.green * 4u) << 8 | e.blue * 4u);
}

TEST_F(HudColourTest, RegionIsTheMapsOnlyInTheMapView)
{
    region own;
    region mapped;
    player_craft = &craft_slots[0];
    player_craft->region = &own;
    const int saved_view = view_mode;
    struct Case {
        int view;
        region* map;
        region* shown;
    };
    // Both conditions are needed: the tactical map view and a map region that is set. If either is
    // missing, the player's own region is used.
    const Case cases[] = {
        {view_mode_tactical_map, &mapped, &mapped},
        {view_mode_tactical_map, nullptr, &own},
        {0, &mapped, &own},
    };
    for (const Case& c : cases) {
        view_mode = c.view;
        map_region = c.map;
        EXPECT_EQ(hud_region(), c.shown) << c.view;
    }
    view_mode = saved_view;
    map_region = nullptr;
    // Both regions are locals of this test, so neither the global map pointer nor the craft may
    // keep their addresses.
    player_craft->region = nullptr;
}

TEST(HudColourFadeTest, LowLevelsPushTowardWhite)
{
    const palette_entry& e = base_palette[4];
    // At level 223 the fade adds nothing, which leaves the palette colour with just its usual
    // scaling by four.
    const rgba_colour unchanged = palette_fade_rgba(4, 223);
    EXPECT_EQ(unchanged.red, e.red * 4);
    EXPECT_EQ(unchanged.green, e.green * 4);
    EXPECT_EQ(unchanged.blue, e.blue * 4);
    EXPECT_EQ(unchanged.alpha, 255);
    // Level -32 and below is white.
    const rgba_colour white = palette_fade_rgba(4, -100);
    EXPECT_EQ(white.red, 255);
    EXPECT_EQ(white.green, 255);
    EXPECT_EQ(white.blue, 255);
}

}  // namespace
