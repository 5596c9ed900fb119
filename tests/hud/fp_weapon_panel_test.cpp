// The on-foot weapon panel: the picture rising into the corner when a weapon comes back after a
// while without one, sliding away while none is in hand, and the status line's weapon name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/item_manager.h"
#include "core/object_types.h"
#include "hud/fp_weapon_panel.h"
#include "hud/hud_panels.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "world/frame_clock.h"

namespace {

using test_support::hud_op;

constexpr int panel_rifle = 3;
constexpr int panel_tagging_tool = 32;

class FpWeaponPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
        player_craft = &craft_slots[1];
        player_craft->items = &items;
        fp_weapon_panel = {};
        saved_frame_ms = frame_ms;
        frame_ms = 100;
    }

    void TearDown() override
    {
        player_craft->items = nullptr;
        player_craft = nullptr;
        fp_weapon_panel = {};
        frame_ms = saved_frame_ms;
    }

    void frames(int kind, int count)
    {
        items.hold(kind);
        for (int i = 0; i < count; ++i)
            weapon_panel_draw();
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
    dvItemMgr items;
    int saved_frame_ms = 0;
};

TEST_F(FpWeaponPanelTest, AWeaponBackAfterTwoSecondsRisesFromBelowTheScreen)
{
    frames(panel_rifle, 1);
    EXPECT_EQ(fp_weapon_panel.slide_ms, 0);  // held from the start: no rise
    frames(panel_tagging_tool, 20);          // no picture: the panel keeps the rifle and slides left
    EXPECT_EQ(fp_weapon_panel.since_refresh_ms, 2100);
    EXPECT_STREQ(fp_weapon_panel.picture, "m310ico.tga");
    items.hold(panel_rifle);
    weapon_panel_draw();
    // Refreshed: 250 ms to rise, 100 of them gone with this frame.
    EXPECT_EQ(fp_weapon_panel.slide_ms, 150);
    EXPECT_EQ(fp_weapon_panel.since_refresh_ms, 100);
    frames(panel_rifle, 2);
    EXPECT_EQ(fp_weapon_panel.slide_ms, 0);
}

TEST_F(FpWeaponPanelTest, KindsHaveTheirPictureLayoutAndName)
{
    struct Case {
        int kind;
        const char* picture;  // null: the panel keeps the one before
        bool mode_digit;
        bool grenade;
        const char* name;
    };
    const Case cases[] = {
        {0, "wristlaserico.tga", false, false, "WRISTLASER"},
        {5, "zs10ico.tga", true, false, "ZS10"},
        {26, "grenadeico.tga", false, true, "PGRENADE"},
        {28, "apmico.tga", false, true, "APM"},
        {panel_tagging_tool, nullptr, false, false, "TDU"},
        {-1, nullptr, false, false, ""},
        {37, nullptr, false, false, ""},
    };
    for (const Case& c : cases) {
        fp_weapon_panel = {};
        frames(c.kind, 1);
        EXPECT_STREQ(fp_weapon_short_name(c.kind), c.name) << c.kind;
        if (c.picture == nullptr) {
            EXPECT_EQ(fp_weapon_panel.picture, nullptr) << c.kind;
            continue;
        }
        EXPECT_STREQ(fp_weapon_panel.picture, c.picture) << c.kind;
        EXPECT_EQ(fp_weapon_panel.mode_digit, c.mode_digit) << c.kind;
        EXPECT_EQ(fp_weapon_panel.grenade_layout, c.grenade) << c.kind;
    }
}

TEST_F(FpWeaponPanelTest, TheStatusLineNamesTheWeaponInHand)
{
    items.hold(panel_rifle);
    fp_status_line_draw();
    bool named = false;
    for (const std::string& text : recorder.texts())
        named = named || (text.size() >= 5 && text.compare(text.size() - 5, 5, " M310") == 0);
    EXPECT_TRUE(named);
}

}  // namespace
