// The TACTICAL pages as drawn and clicked on a carrier: the launch page's systems, kind choice and
// combat pilots; the crew page's category button and column modes; the loadout's mounts panel,
// cargo, craft-crew and drone sub-pages.
#include "computers/tactical_launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computers/craft_buttons.h"
#include "computers/crew_portraits.h"
#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_loadout.h"
#include "computers/tactical_menus.h"
#include "computers/tactical_mounts.h"
#include "computers/tactical_subpages.h"
#include "draw/fake_gfx.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "ship/crew_classes.h"
#include "tactical_carrier.h"

namespace {

constexpr ui_bitmap pages_arrow = {16, 16, 1, 0};
constexpr ui_bitmap pages_button = {40, 60, 1, 0};
// The loadout's top bar: five sections of 100 for the transporter and the four kinds.
constexpr ui_bitmap pages_top_bar = {38, 500, 6, 0};

// The pictures the pages lay out, given sizes; put back blank afterwards.
struct PagePictures {
    PagePictures()
    {
        for (auto& pair : arrow_bitmaps)
            pair[0] = pair[1] = pages_arrow;
        for (auto& pair : craft_button_bitmaps)
            pair[0] = pair[1] = pages_button;
        for (auto& pair : roster_category_bitmaps)
            pair[0] = pair[1] = pages_button;
        for (auto& pair : item_category_bitmaps)
            pair[0] = pair[1] = pages_button;
        for (ui_bitmap* picture : {&subpage_art.none[0], &subpage_art.none[1], &subpage_art.unload_all[0],
                 &subpage_art.unload_all[1], &subpage_art.jettison_all[0], &subpage_art.jettison_all[1]})
            *picture = pages_button;
        launch_kind_menu[0] = launch_kind_menu[1] = {37 * 3, 120, 1, 0};
        for (ui_bitmap& portrait : pilot_bitmaps)
            portrait = {100, 80, 1, 0};
        for (ui_bitmap& picture : loadout_art.pictures)
            picture = {38, 54, 1, 0};
        loadout_art.pictures[loadout_top_bar] = pages_top_bar;
        loadout_art.back = loadout_art.more = pages_arrow;
    }
    ~PagePictures()
    {
        const ui_bitmap blank = {0, 0, -1, 0};
        for (auto& pair : arrow_bitmaps)
            pair[0] = pair[1] = blank;
        for (auto& pair : craft_button_bitmaps)
            pair[0] = pair[1] = blank;
        for (auto& pair : roster_category_bitmaps)
            pair[0] = pair[1] = blank;
        for (auto& pair : item_category_bitmaps)
            pair[0] = pair[1] = blank;
        subpage_art = {};
        launch_kind_menu[0] = launch_kind_menu[1] = blank;
        for (ui_bitmap& portrait : pilot_bitmaps)
            portrait = blank;
        loadout_art = {};
    }
};

class TacticalPagesTest : public draw_test::DrawTest, protected tactical_test::Carrier {
protected:
    TacticalPagesTest()
        : Carrier({.cargo = 1000, .weapons = 1000, .fighters = 2, .shuttles = 1, .vehicles = 1, .shuttle_cargo = 1000})
    {
    }

    void SetUp() override
    {
        DrawTest::SetUp();
        ui_hotspots_reset(0, 1);
        ui_mouse_buttons = 0;
    }
    void TearDown() override
    {
        ui_hotspots_reset(0, 1);
        ui_mouse_buttons = 0;
        selected_craft_kind = 0;
        selected_craft_index = -1;
        pilot_portrait_shown = -1;
        DrawTest::TearDown();
    }

    // Runs the callback of the hot spot at the point, as a click or as the pointer resting there;
    // false when there is none.
    bool touch(int y, int x, bool click)
    {
        const ui_hotspot* const hit = ui_hotspot_find(y, x, ui_hotspot_layers, ui_layer_count, ui_find_hit);
        if (hit == nullptr || hit->callback == nullptr)
            return false;
        ui_hotspot copy = *hit;
        copy.active = 1;
        ui_mouse_buttons = click ? 1 : 0;
        hit->callback(&copy);
        ui_mouse_buttons = 0;
        return true;
    }
    bool click(int y, int x) { return touch(y, x, true); }

    void choose_craft(int kind, int index)
    {
        selected_craft_kind = kind;
        selected_craft_index = index;
    }
    // The launch page of the carrier's first fighter.
    void show_first_fighter()
    {
        choose_craft(1, 0);
        tactical_draw_launch_page();
    }

    bool shown(const std::string& text) const
    {
        for (const draw_test::TextCall& call : gfx.texts) {
            if (call.text == text)
                return true;
        }
        return false;
    }

    PagePictures pictures_;
};

TEST_F(TacticalPagesTest, TheLaunchPageListsAFightersSystemsWithTheirAverageAndCharge)
{
    FC_CLASS& fighter = record().fighters[0];
    for (ship_system& system : fighter.systems)
        system.health = 50;
    fighter.charge = 70;
    show_first_fighter();
    EXPECT_TRUE(shown("TACTICAL_OPERATIONAVG"));
    EXPECT_TRUE(shown("50%")) << "each system and the average";
    EXPECT_TRUE(shown("TACTICAL_REACTORCHG"));
    EXPECT_TRUE(shown("70%"));
    EXPECT_TRUE(shown("TACTICAL_COMBATPILOTS")) << "a fighter shows the pilots beside it";
}

TEST_F(TacticalPagesTest, TheKindMenuMovesToAnotherKindWithCraftOnly)
{
    struct Case {
        const char* what;
        int row;
        int kind;
        int index;
    };
    const Case cases[] = {
        {"the shuttles", 1, 2, 0},
        {"the kind shown", 0, 1, 1},
        {"a kind the ship has none of", 3, 1, 1},
        {"the menu left", -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        choose_craft(1, 1);
        tactical_choose_launch_kind(c.row);
        EXPECT_EQ(selected_craft_kind, c.kind);
        EXPECT_EQ(selected_craft_index, c.index);
    }
}

TEST_F(TacticalPagesTest, AClickOnAPilotsRowSeatsHimAndTheNextAsCopilot)
{
    test_support::CrewRecordKit& kit = kit_;
    kit.place<SCORPION_CLASS>(9, 9, ASSIGN_ON_STATION, -1);
    kit.place<NIGHTWING_CLASS>(10, 10, ASSIGN_ON_STATION, -1);
    show_first_fighter();
    ASSERT_TRUE(click(165, 700));
    EXPECT_EQ(record().fcPilot(0), 0);
    ASSERT_TRUE(click(182, 700));
    EXPECT_EQ(record().fcCopilot(0), 1);
}

TEST_F(TacticalPagesTest, RestingOnAPilotsRowShowsHisPortraitWithHisSeat)
{
    kit_.place<SCORPION_CLASS>(9, 9, static_cast<int16_t>(ASSIGN_FC_PILOT + 1), -1);
    show_first_fighter();
    ASSERT_TRUE(touch(165, 700, false));
    EXPECT_EQ(pilot_portrait_shown, 0);
    EXPECT_TRUE(shown("FC2 PILOT"));
}

TEST_F(TacticalPagesTest, TheCrewPagesHeadArrowStepsTheLastColumnThroughItsModes)
{
    kit_.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_ON_STATION, 10);
    tactical_crew_page(1);
    ASSERT_TRUE(ui_hotspot_find(35, 440, ui_hotspot_layers, ui_layer_count, ui_find_hit) != nullptr)
        << "the category button";
    // Officers: columns 872 wide from x 76; the last head ends at 948, its arrow 5 further.
    ASSERT_TRUE(click(165, 958));
    EXPECT_TRUE(shown("TACTICAL_LOCATION"));
    EXPECT_TRUE(shown("ROOM 10"));
    ASSERT_TRUE(click(165, 958));
    EXPECT_TRUE(shown("TACTICAL_INVENTORY"));
    ASSERT_TRUE(click(165, 958));
    EXPECT_TRUE(shown("TACTICAL_ASSIGNMENT"));
}

TEST_F(TacticalPagesTest, TheMountsPanelCountsTheEmptyMounts)
{
    record().fighters[0].loadout[0] = 260;
    tactical_mounts_page(1, 0);
    EXPECT_TRUE(shown("FC1 TACTICAL_WEAPONSLOT"));
    EXPECT_TRUE(shown("9"));
}

TEST_F(TacticalPagesTest, TheCargoPageMovesOneUnitIntoTheShuttleAndBack)
{
    constexpr int crate = 5;
    record().cargo[crate] = 3;
    record().recomputeBays();
    choose_craft(2, 0);
    tactical_cargo_page(0, true);
    const int y = 200 + 24 * crate;
    ASSERT_TRUE(click(y + 2, 550));
    EXPECT_EQ(record().cargo[crate], 2);
    EXPECT_EQ(record().shuttles[0].cargo[crate], 1);
    ASSERT_TRUE(click(y + 2, 567));
    EXPECT_EQ(record().cargo[crate], 3);
    EXPECT_TRUE(shown("TACTICAL_CRAFTLOADED")) << "a shuttle shows what it carries";
}

TEST_F(TacticalPagesTest, PersonsBoardTheShuttleFromTheirCategoryButPrisonersHaveNoButtons)
{
    kit_.place<MARINE1_CLASS>(87, 77, ASSIGN_ON_STATION, 10);
    kit_.place<PRISONER_CLASS>(167, 157, ASSIGN_OFF_DUTY, 10);
    choose_craft(2, 0);
    tactical_open_craft_crew();
    tactical_craft_crew_page(5, true);
    ASSERT_TRUE(click(162, 652));
    EXPECT_EQ(record().personAssignment(77), ASSIGN_SC);
    tactical_craft_crew_page(7, true);
    EXPECT_FALSE(click(162, 652));
}

TEST_F(TacticalPagesTest, TheDronePageUnloadsItsCargoIntoTheShip)
{
    constexpr int crate = 20;
    TEAM_CLASS& drone = record().teams[0];
    drone.unit_kinds[0] = crate;
    drone.unit_counts[0] = 3;
    choose_craft(2, 0);
    tactical_drone_page(0);
    EXPECT_TRUE(shown("DRONE 1 TACTICAL_AVAILABLE"));
    ASSERT_TRUE(click(252, 335));
    EXPECT_EQ(record().cargo[crate], 3);
    EXPECT_EQ(drone.unit_kinds[0], team_slot_empty);
}

TEST_F(TacticalPagesTest, TheReplaceButtonOfALostShuttleReplacesTheShuttleWhicheverSubPageReportedIt)
{
    record().shuttles[0].state = 3;
    record().cargo[225] = 1;
    record().recomputeBays();
    choose_craft(2, 0);
    for (const int subpage : {subpage_cargo, subpage_drones}) {
        SCOPED_TRACE(subpage);
        record().shuttles[0].state = 3;
        record().cargo[225] = 1;
        ASSERT_EQ(handle_unit_destroyed(2, 0, subpage), 1);
        ASSERT_TRUE(click(172, 32));
        EXPECT_NE(record().shuttles[0].state, 3);
        EXPECT_EQ(record().cargo[225], 0);
    }
}

// Where pictures go: onto the screen and into other pictures.
struct PictureMove {
    int texture;
    int x;
    int y;
    int source_x;
    int width;

    bool operator==(const PictureMove&) const = default;
};

class PictureMoveGfx : public draw_test::FakeGfx {
public:
    // The screen grabs name no texture.
    int createTexture(int w, int h, const char* name, int format, uint32_t usage) override
    {
        return FakeGfx::createTexture(w, h, name != nullptr ? name : "", format, usage);
    }
    void blit(int texture, int x, int y, int sourceX, int, int width, int, uint32_t, float) override
    {
        blits.push_back({texture, x, y, sourceX, width});
    }
    void copyTexture(int, int source, int destX, int destY, int sourceX, int, int width, int, uint32_t) override
    {
        copies.push_back({source, destX, destY, sourceX, width});
    }

    std::vector<PictureMove> blits;
    std::vector<PictureMove> copies;
};

uint32_t loadout_bar_clock = 0;

// Each reading a second later, so that a slide ends at its first step.
uint32_t loadout_bar_clock_ms()
{
    return loadout_bar_clock += 1000;
}

class TacticalLoadoutBarTest : public TacticalPagesTest {
protected:
    void SetUp() override
    {
        TacticalPagesTest::SetUp();
        saved_host_ = ui_host;
        ui_host.clock_ms = loadout_bar_clock_ms;
        renderer = &moves_;
    }
    void TearDown() override
    {
        renderer = &gfx;
        ui_host = saved_host_;
        TacticalPagesTest::TearDown();
    }

    static bool has(const std::vector<PictureMove>& moves, const PictureMove& move)
    {
        for (const PictureMove& m : moves) {
            if (m == move)
                return true;
        }
        return false;
    }

    UiHost saved_host_ = {};
    PictureMoveGfx moves_;
};

TEST_F(TacticalLoadoutBarTest, AChosenCraftShowsItsKindsSectionAndItsLitButtonAtTheBarsLeft)
{
    constexpr int lit_second_button = 92;
    craft_button_bitmaps[1][1] = {40, 60, lit_second_button, 0};
    struct Case {
        const char* what;
        int kind;
        int section_x;
    };
    // The bar stands at (36, 109); the kinds' sections follow the transporter's and the ship's.
    const Case cases[] = {{"a shuttle", 2, 300}, {"a vehicle", 3, 400}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        moves_.blits.clear();
        moves_.copies.clear();
        choose_craft(c.kind, 0);
        const ui_hotspot second = {.command = 1};
        ui_mouse_buttons = 1;
        tactical_show_craft(&second);
        ui_mouse_buttons = 0;
        EXPECT_EQ(selected_craft_index, 1);
        EXPECT_TRUE(has(moves_.copies, {pages_top_bar.texture, 0, 0, c.section_x, 100})) << "slides in with the kind";
        EXPECT_TRUE(has(moves_.copies, {lit_second_button, 100, 0, 0, 60})) << "slides in with the button";
        EXPECT_TRUE(has(moves_.blits, {pages_top_bar.texture, 109, 36, c.section_x, 100})) << "the kind stays";
        EXPECT_TRUE(has(moves_.blits, {lit_second_button, 209, 36, 0, 60})) << "the lit button stays";
    }
}

}  // namespace
