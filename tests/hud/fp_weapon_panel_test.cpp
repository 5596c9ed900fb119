// The on-foot weapon panel: the picture rising into the corner when a weapon comes back after a
// while without one, sliding away while none is in hand, and the status line's weapon name.
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "ai/item_manager.h"
#include "core/fp_gear.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "hud/digit_display.h"
#include "hud/fp_weapon_panel.h"
#include "hud/hud_panels.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

using test_support::hud_op;

constexpr int panel_rifle = 3;
constexpr int panel_tagging_tool = 32;
constexpr int panel_grenade = 24;

bool panel_same_call(const test_support::hud_call& a, const test_support::hud_call& b)
{
    return a.op == b.op && a.at == b.at && a.pen.argb == b.pen.argb;
}

class FpWeaponPanelTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO)});
        objects.craft_slots();
        player_craft = &craft_slots[1];
        items.setup(nullptr, false, 0, nullptr);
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
        item_mgr_table_free();
    }

    // The pack sizes of the kind's modes, in the item table the manager reads.
    static void packs(int kind, std::initializer_list<int> sizes)
    {
        if (item_mgr_table.size() < static_cast<size_t>(dvItemMgr::kind_count))
            item_mgr_table.resize(dvItemMgr::kind_count);
        WeaponDef& def = item_mgr_table[static_cast<size_t>(kind)];
        def.mode_count = static_cast<int>(sizes.size());
        int mode = 0;
        for (const int size : sizes) {
            def.modes[mode].ammo_item = 300 + mode;
            def.modes[mode].value2 = size;
            def.modes[mode++].max_load = 10000;
        }
    }

    void frames(int kind, int count)
    {
        items.hold(kind);
        for (int i = 0; i < count; ++i)
            weapon_panel_draw();
    }

    // Whether the recorded calls hold the segment character c drawn at (x, y) in that size.
    bool shows_char(int x, int y, int width, int height, int bar, char c)
    {
        std::vector<test_support::hud_call> expected;
        {
            test_support::HudRecorder reference;
            segment_char_draw(x, y, width, height, bar, c);
            expected = reference.calls;
        }
        hud_set_canvas(&recorder);
        return std::search(recorder.calls.begin(), recorder.calls.end(), expected.begin(), expected.end(),
                   panel_same_call) != recorder.calls.end();
    }

    // Any triangle drawn with its first corner in the column from x, width wide.
    bool draws_in_column(int x, int width) const
    {
        const std::vector<test_support::hud_call> triangles = recorder.of(hud_op::triangle);
        return std::any_of(triangles.begin(), triangles.end(),
            [&](const test_support::hud_call& call) { return call.at[0] >= x && call.at[0] < x + width; });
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

TEST_F(FpWeaponPanelTest, TheDigitsShowTheMagazineAndTheSparePacks)
{
    // A rifle: 10 shots a pack, 1240 carried, one pack loaded leaves 123 spare packs.
    packs(panel_rifle, {10});
    items.addShots(panel_rifle, 0, 1240);
    items.reload(panel_rifle, 0, false);
    frames(panel_rifle, 1);
    EXPECT_EQ(fp_weapon_panel.rounds, 10);
    EXPECT_EQ(fp_weapon_panel.magazines, 123);
    // The picture is 128 texels wide; the rounds sit right of it, the packs below them.
    EXPECT_TRUE(shows_char(128, 430, 12, 12, 2, '1'));
    EXPECT_TRUE(shows_char(148, 430, 12, 12, 2, '0'));
    // More than 99 packs show their last two digits.
    EXPECT_TRUE(shows_char(134, 460, 8, 7, 1, '2'));
    EXPECT_TRUE(shows_char(146, 460, 8, 7, 1, '3'));
}

TEST_F(FpWeaponPanelTest, CountsComeFromTheKindAndModeInHand)
{
    packs(panel_rifle, {0, 5, 0, 0});
    packs(panel_grenade, {1});
    items.addShots(panel_rifle, 1, 12);
    items.addShots(panel_grenade, 0, 3);
    struct Case {
        int kind;
        int mode_steps;
        int rounds;
        int magazines;
        int ammo;  // the fire-mode digit: mode + 1
    };
    const Case cases[] = {
        {panel_rifle, 0, 0, -1, 1},  // mode 0 has no pack size: its packs cannot be told
        {panel_rifle, 1, 5, 1, 2},   // a mode with shots loads on its first selection
        {panel_rifle, 4, 5, 1, 2},   // four steps come round to the same mode
        {panel_grenade, 0, 3, 3, 1}, // a thrown kind counts the items carried
    };
    for (const Case& c : cases) {
        items.hold(c.kind);
        for (int i = 0; i < c.mode_steps; ++i)
            items.cycleMode();
        // A mode with shots to load reloads first.
        for (int i = 0; i < 10 && items.getWeapon() != c.kind; ++i)
            items.update(0.5f);
        weapon_panel_draw();
        EXPECT_EQ(fp_weapon_panel.rounds, c.rounds) << c.kind << " " << c.mode_steps;
        EXPECT_EQ(fp_weapon_panel.magazines, c.magazines) << c.kind << " " << c.mode_steps;
        EXPECT_EQ(fp_weapon_panel.ammo, c.ammo) << c.kind << " " << c.mode_steps;
    }
    items.hold(panel_rifle);
    items.reload(panel_rifle, 1, false);
    EXPECT_EQ(items.loadedShots(panel_rifle, 1), 5);
    items.reload(panel_rifle, 1, false);  // loaded: nothing changes without force
    EXPECT_EQ(items.shotsAvailable(panel_rifle, 1), 1);
    EXPECT_EQ(items.shotsAvailable(37, 0), -1);
}

TEST_F(FpWeaponPanelTest, ArmourOfAHundredOrMoreShowsThreeDigits)
{
    struct Case {
        int32_t armour;
        bool hundreds;
    };
    for (const Case c : {Case{123, true}, Case{100, true}, Case{99, false}}) {
        recorder.clear();
        player_craft->hull = c.armour;
        fp_status_line_draw();
        const int y = 480 - 52 + 10;
        EXPECT_EQ(draws_in_column(354, 12), c.hundreds) << c.armour;
        EXPECT_TRUE(shows_char(374, y, 12, 12, 2, static_cast<char>('0' + c.armour / 10 % 10))) << c.armour;
        EXPECT_TRUE(shows_char(394, y, 12, 12, 2, static_cast<char>('0' + c.armour % 10))) << c.armour;
        if (c.hundreds) {
            EXPECT_TRUE(shows_char(354, y, 12, 12, 2, '1')) << c.armour;
        }
    }
}

}  // namespace
