// The TACTICAL pages as drawn and clicked on a carrier: the launch page's systems, kind choice and
// combat pilots; the crew page's category button and column modes; the loadout's mounts panel,
// cargo, craft-crew and drone sub-pages.
#include "computers/tactical_launch.h"

#include <gtest/gtest.h>

#include <cstdio>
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
#include "core/game_clock_text.h"
#include "draw/fake_gfx.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "ship/craft_records.h"
#include "ship/crew_classes.h"
#include "tactical_carrier.h"

namespace {

// The first three values are height, width and texture; texture -1 marks a blank picture.
constexpr ui_bitmap pages_arrow = {16, 16, 1, 0};
constexpr ui_bitmap pages_button = {40, 60, 1, 0};
// The loadout's top bar: five sections of 100 for the transporter and the four kinds.
constexpr ui_bitmap pages_top_bar = {38, 500, 6, 0};

// The pictures the pages lay out, given sizes; put back blank afterwards.
struct PagePictures {
    PagePictures()
    {
        // In each pair the first picture is the dim one and the second the lit one.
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
        // This has to follow the loop, which gives every loadout picture the width of 54. The
        // bar's own texture, 6, lets the tests tell it from the others.
        loadout_art.pictures[loadout_top_bar] = pages_top_bar;
        loadout_art.back = loadout_art.more = pages_arrow;
    }
    ~PagePictures()
    {
        // The pictures are globals shared with other tests, so sizes left behind would change
        // their layouts.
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
    // Two fighters allow a selection other than the first. No vehicle cargo is asked for, so the
    // vehicle's class gets no bay of its own.
    TacticalPagesTest()
        : Carrier({.cargo = 1000, .weapons = 1000, .fighters = 2, .shuttles = 1, .vehicles = 1, .shuttle_cargo = 1000})
    {
    }

    void SetUp() override
    {
        DrawTest::SetUp();
        // Hot spots and the button state are global, so both are cleared before a test as well as
        // after it.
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
        // The callback may redraw its page and with it rebuild the hot spots that hit points into,
        // so it is given a copy, marked active.
        ui_hotspot copy = *hit;
        copy.active = 1;
        // Callbacks read the button state to tell a click from a resting pointer; it is released
        // again straight after the call.
        ui_mouse_buttons = click ? 1 : 0;
        hit->callback(&copy);
        ui_mouse_buttons = 0;
        // True tells only that a callback ran, not that it changed anything.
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

    // Looks for a whole drawn string, not a part of one. The texts pile up over several draws, so
    // a test that draws twice must clear them to check only the second.
    bool shown(const std::string& text) const
    {
        for (const draw_test::TextCall& call : gfx.texts) {
            if (call.text == text)
                return true;
        }
        return false;
    }

    // The text drawn left-aligned at the patients' x, or null.
    const draw_test::TextCall* text_at_left(const std::string& text) const
    {
        for (const draw_test::TextCall& call : gfx.texts) {
            if (call.text == text && call.x == 80)
                return &call;
        }
        return nullptr;
    }

    // As a member it sets the sizes before SetUp runs and blanks them only after TearDown.
    PagePictures pictures_;
};

TEST_F(TacticalPagesTest, TheLaunchPageListsAFightersSystemsWithTheirAverageAndCharge)
{
    FC_CLASS& fighter = record().fighters[0];
    // With every system at 50 the average is 50 as well, so one text serves for both.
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

TEST_F(TacticalPagesTest, TheFlightStatusTellsWhenACraftBeingReadiedOrInEngineeringWillBeReady)
{
    // The ship's clock stands at 21:00 on 4 April 3035; the expected times below are counted from
    // it.
    record().clock = game_minutes_from_date(4, 4, 3035, 21, 0);
    // One flight engineer works on the first fighter, whose 60 units of work take him 60 minutes:
    // ready at 22:00. Nobody is given the second fighter, so it gets dashes.
    kit_.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_READYING_FC, -1);
    record().fighters[0].readyWork = 60;
    // The shuttle's time comes from its damaged system: 30 units of work with one engineer
    // assigned to that system's id end at 21:30.
    ship_system& repaired = record().shuttles[0].systems[0];
    repaired.status = 4;
    repaired.work_left = 30;
    kit_.place<SYSTEM_ENGINEER_CLASS>(17, 17, repaired.system_id, -1);
    struct Case {
        const char* what;
        int kind;
        int index;
        int16_t state;
        const char* time;  // null: none shown
    };
    const Case cases[] = {
        {"a ready fighter", 1, 0, CRAFT_READY, nullptr},
        {"a fighter being readied", 1, 0, CRAFT_READYING, "04/04/3035 22:00"},
        {"a fighter nobody readies", 1, 1, CRAFT_READYING, "- - - - -"},
        {"a shuttle in engineering", 2, 0, CRAFT_ENGINEERING, "04/04/3035 21:30"},
        {"a vehicle is never shown readying", 3, 0, CRAFT_READYING, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        record().fighters[c.index].state = c.kind == 1 ? c.state : CRAFT_READY;
        record().shuttles[0].state = c.kind == 2 ? c.state : CRAFT_READY;
        record().vehicles[0].state = c.kind == 3 ? c.state : CRAFT_READY;
        // The time drawn for the case before would otherwise be found again at the same place.
        gfx.texts.clear();
        choose_craft(c.kind, c.index);
        tactical_draw_launch_page();
        const draw_test::TextCall* time = nullptr;
        // The time is recognised by its place, y 80 and x 400, so that a wrong text there is still
        // caught.
        for (const draw_test::TextCall& call : gfx.texts) {
            if (call.y == 80 && call.x == 400)
                time = &call;
        }
        if (c.time == nullptr) {
            // The streamed text is evaluated only when the check fails, and then time is not null.
            EXPECT_EQ(time, nullptr) << time->text;
            continue;
        }
        ASSERT_NE(time, nullptr);
        EXPECT_EQ(time->text, c.time);
    }
}

TEST_F(TacticalPagesTest, TheKindMenuMovesToAnotherKindWithCraftOnly)
{
    struct Case {
        const char* what;
        int row;
        int kind;
        int index;
    };
    // A row is one less than its kind, so row 1 is the shuttles, kind 2. A real change selects the
    // new kind's first craft; the other rows must leave the selection alone.
    const Case cases[] = {
        {"the shuttles", 1, 2, 0},
        {"the kind shown", 0, 1, 1},
        {"a kind the ship has none of", 3, 1, 1},
        {"the menu left", -1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting from craft 1 makes an unwanted reset to craft 0 visible.
        choose_craft(1, 1);
        tactical_choose_launch_kind(c.row);
        EXPECT_EQ(selected_craft_kind, c.kind);
        EXPECT_EQ(selected_craft_index, c.index);
    }
}

TEST_F(TacticalPagesTest, AClickOnAPilotsRowSeatsHimAndTheNextAsCopilot)
{
    test_support::CrewRecordKit& kit = kit_;
    // The seats count pilots from 0, starting at person 9, so persons 9 and 10 are seated as 0 and
    // 1.
    kit.place<SCORPION_CLASS>(9, 9, ASSIGN_ON_STATION, -1);
    kit.place<NIGHTWING_CLASS>(10, 10, ASSIGN_ON_STATION, -1);
    show_first_fighter();
    ASSERT_TRUE(click(165, 700));
    EXPECT_EQ(record().fcPilot(0), 0);
    // The next row lies 17 lower. The pilot's seat is taken by now, so this click fills the
    // copilot's.
    ASSERT_TRUE(click(182, 700));
    EXPECT_EQ(record().fcCopilot(0), 1);
}

TEST_F(TacticalPagesTest, RestingOnAPilotsRowShowsHisPortraitWithHisSeat)
{
    // He is assigned to the second fighter while the page shows the first, so FC2 proves that the
    // portrait tells his own seat and not the craft on the page.
    kit_.place<SCORPION_CLASS>(9, 9, static_cast<int16_t>(ASSIGN_FC_PILOT + 1), -1);
    show_first_fighter();
    ASSERT_TRUE(touch(165, 700, false));
    EXPECT_EQ(pilot_portrait_shown, 0);
    EXPECT_TRUE(shown("FC2 PILOT"));
}

TEST_F(TacticalPagesTest, TheCrewPagesHeadArrowStepsTheLastColumnThroughItsModes)
{
    // The 10 is his room, which the location mode must show as ROOM 10.
    kit_.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_ON_STATION, 10);
    tactical_crew_page(1);
    ASSERT_TRUE(ui_hotspot_find(35, 440, ui_hotspot_layers, ui_layer_count, ui_find_hit) != nullptr)
        << "the category button";
    // Officers: columns 872 wide from x 76; the last head ends at 948, its arrow 5 further.
    ASSERT_TRUE(click(165, 958));
    EXPECT_TRUE(shown("TACTICAL_LOCATION"));
    EXPECT_TRUE(shown("ROOM 10"));
    // The arrow keeps its place when the column changes, so the same point steps on from location
    // to inventory and then to assignment.
    ASSERT_TRUE(click(165, 958));
    EXPECT_TRUE(shown("TACTICAL_INVENTORY"));
    ASSERT_TRUE(click(165, 958));
    EXPECT_TRUE(shown("TACTICAL_ASSIGNMENT"));
}

TEST_F(TacticalPagesTest, OfficersAreTitledByTheirPostsAndPatientsColouredByTheirOverallCondition)
{
    // Officers' titles are read from the item table, where entry 446 belongs to the chief
    // engineer. The fixture leaves names blank, so the test fills it in.
    std::snprintf(items_[446].name, sizeof items_[446].name, "CHIEF ENGINEER");
    kit_.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_MEDIBAY, room_medibay, 50);
    kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_MEDIBAY, room_medibay);
    const std::string officer = record().crewName(1);
    const std::string pilot = record().crewName(9);
    // If his name were empty or the same as his post, the later checks that it is not drawn would
    // prove nothing.
    ASSERT_FALSE(officer.empty() || officer == "CHIEF ENGINEER") << "the officer has a name of his own";

    tactical_crew_page(1);
    EXPECT_TRUE(shown("CHIEF ENGINEER")) << "the crew page's TITLE column, from the crew items";
    EXPECT_FALSE(shown(officer));

    // The crew page has already drawn the title, so its texts must go before the medical bay is
    // checked.
    gfx.texts.clear();
    tactical_draw_medical_bay();
    const draw_test::TextCall* const title = text_at_left("CHIEF ENGINEER");
    ASSERT_NE(title, nullptr) << "the medical bay names officers by their posts";
    // The colour is yellow. It follows the overall condition: a life of 50 is enough to keep him
    // from being shown as well.
    EXPECT_EQ(title->colour, 0xFFFFFF00u) << "his status is fine but his life is half gone";
    EXPECT_FALSE(shown(officer));
    const draw_test::TextCall* const seated = text_at_left(pilot);
    ASSERT_NE(seated, nullptr) << "pilots by their names";
    EXPECT_EQ(seated->colour, 0xFFFFFF00u) << "well, but in the medical bay";
}

TEST_F(TacticalPagesTest, TheMountsPanelCountsTheEmptyMounts)
{
    // One weapon fills the first mount, which leaves nine empty.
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
    // Rows are 24 high from y 200, one for each item in order, so item 5 is at 200 + 120 = 320.
    const int y = 200 + 24 * crate;
    ASSERT_TRUE(click(y + 2, 550));
    EXPECT_EQ(record().cargo[crate], 2);
    EXPECT_EQ(record().shuttles[0].cargo[crate], 1);
    // Each row has two buttons: the one at x 550 loads a unit and the one 17 further right takes
    // it back.
    ASSERT_TRUE(click(y + 2, 567));
    EXPECT_EQ(record().cargo[crate], 3);
    EXPECT_TRUE(shown("TACTICAL_CRAFTLOADED")) << "a shuttle shows what it carries";
}

TEST_F(TacticalPagesTest, PersonsBoardTheShuttleFromTheirCategoryButPrisonersHaveNoButtons)
{
    // The second number is the one personAssignment takes, so the marine is looked up below as 77.
    kit_.place<MARINE1_CLASS>(87, 77, ASSIGN_ON_STATION, 10);
    kit_.place<PRISONER_CLASS>(167, 157, ASSIGN_OFF_DUTY, 10);
    choose_craft(2, 0);
    tactical_open_craft_crew();
    tactical_craft_crew_page(5, true);
    // The row's button puts him on the first shuttle, shown by the assignment ASSIGN_SC.
    ASSERT_TRUE(click(162, 652));
    EXPECT_EQ(record().personAssignment(77), ASSIGN_SC);
    tactical_craft_crew_page(7, true);
    // The same point that held the marine's button has no hot spot in the prisoners' category, so
    // touch finds nothing to call.
    EXPECT_FALSE(click(162, 652));
}

TEST_F(TacticalPagesTest, TheDronePageUnloadsItsCargoIntoTheShip)
{
    constexpr int crate = 20;
    TEAM_CLASS& drone = record().teams[0];
    // A drone's load is kept in slots, a kind and a count side by side; only the first slot is
    // filled here.
    drone.unit_kinds[0] = crate;
    drone.unit_counts[0] = 3;
    choose_craft(2, 0);
    tactical_drone_page(0);
    EXPECT_TRUE(shown("DRONE 1 TACTICAL_AVAILABLE"));
    ASSERT_TRUE(click(252, 335));
    EXPECT_EQ(record().cargo[crate], 3);
    // Emptying a slot must also mark its kind as empty, so that it no longer names the crate.
    EXPECT_EQ(drone.unit_kinds[0], team_slot_empty);
}

TEST_F(TacticalPagesTest, TheReplaceButtonOfALostShuttleReplacesTheShuttleWhicheverSubPageReportedIt)
{
    record().shuttles[0].state = 3;
    // Item 225 is the spare shuttle that a replacement uses up.
    record().cargo[225] = 1;
    record().recomputeBays();
    choose_craft(2, 0);
    for (const int subpage : {subpage_cargo, subpage_drones}) {
        SCOPED_TRACE(subpage);
        // Set again on each pass, because the replacement in the first one changed the state and
        // spent the spare.
        record().shuttles[0].state = 3;
        record().cargo[225] = 1;
        // A result of 1 tells that the craft is lost and that its report, with the replace button,
        // now stands on the page.
        ASSERT_EQ(handle_unit_destroyed(2, 0, subpage), 1);
        ASSERT_TRUE(click(172, 32));
        // Both effects are needed: the shuttle is no longer lost and the spare has left the hold.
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

    // Compares every field, so a picture with the right texture but a wrong place or section does
    // not match.
    bool operator==(const PictureMove&) const = default;
};

class PictureMoveGfx : public draw_test::FakeGfx {
public:
    // The screen grabs name no texture.
    int createTexture(int w, int h, const char* name, int format, uint32_t usage) override
    {
        return FakeGfx::createTexture(w, h, name != nullptr ? name : "", format, usage);
    }
    // Only recorded, not passed on to the base class. The source's y, the height and the remaining
    // arguments are dropped, so the tests cannot check them.
    void blit(int texture, int x, int y, int sourceX, int, int width, int, uint32_t, float) override
    {
        blits.push_back({texture, x, y, sourceX, width});
    }
    // The picture copied into is not recorded either; destX and destY are positions inside it, not
    // on the screen.
    void copyTexture(int, int source, int destX, int destY, int sourceX, int, int width, int, uint32_t) override
    {
        copies.push_back({source, destX, destY, sourceX, width});
    }

    std::vector<PictureMove> blits;
    std::vector<PictureMove> copies;
};

// Kept between tests, so the time goes on rising from one to the next.
uint32_t loadout_bar_clock = 0;

// Each reading a second later, so that a slide ends at its first step.
uint32_t loadout_bar_clock_ms()
{
    return loadout_bar_clock += 1000;
}

// The pages drawn where the pictures they put on the screen are seen.
class TacticalPictureMovesTest : public TacticalPagesTest {
protected:
    void SetUp() override
    {
        TacticalPagesTest::SetUp();
        // Swapped in after the base set-up. Text drawn from here on goes to moves_, so shown(),
        // which reads gfx, no longer sees it.
        renderer = &moves_;
    }
    void TearDown() override
    {
        // The base tear-down gets back the renderer that the fixture started with.
        renderer = &gfx;
        TacticalPagesTest::TearDown();
    }

    // Looks for one move anywhere in the list; neither the order nor repeats count.
    static bool has(const std::vector<PictureMove>& moves, const PictureMove& move)
    {
        for (const PictureMove& m : moves) {
            if (m == move)
                return true;
        }
        return false;
    }

    PictureMoveGfx moves_;
};

TEST_F(TacticalPictureMovesTest, TheCrewListsArrowsAreLitOnlyWhereTheListGoesOn)
{
    // Four different textures, so that a recorded blit tells both which arrow was drawn and
    // whether it was lit.
    constexpr int dim_up = 31;
    constexpr int lit_up = 32;
    constexpr int dim_down = 33;
    constexpr int lit_down = 34;
    arrow_bitmaps[0][0].texture = dim_up;
    arrow_bitmaps[0][1].texture = lit_up;
    arrow_bitmaps[1][0].texture = dim_down;
    arrow_bitmaps[1][1].texture = lit_down;
    // The arrows stand 21 left of the table (the officers' 872 wide, the marines' 800), 48 and 68
    // below its top (144 for the officers, 110 for the marines).
    struct Case {
        const char* what;
        int category;
        int scroll;  // the arrow clicked: 0 up, 1 down, -1 none
        int up;
        int down;
    };
    // The order of the cases counts: the click on the up arrow comes after the click on the down
    // arrow that reached the second page.
    const Case cases[] = {
        {"the officers fit one page", 1, -1, dim_up, dim_down},
        {"the marines' first page of two", 6, -1, dim_up, lit_down},
        {"their second", 6, 1, lit_up, dim_down},
        {"back at the first", 6, 0, dim_up, lit_down},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The table is centred on x 512: for the officers 512 - 436 - 21 = 55, for the marines 512
        // - 400 - 21 = 91.
        const int arrow_x = 512 - (c.category == 1 ? 872 : 800) / 2 - 21;
        const int arrow_y[2] = {c.category == 1 ? 192 : 158, c.category == 1 ? 212 : 178};
        tactical_crew_page(c.category);
        // The first draw only sets up the arrows' hot spots. Its pictures are dropped, so the
        // checks see just what the click or the second draw put on the screen.
        moves_.blits.clear();
        if (c.scroll >= 0)
            ASSERT_TRUE(click(arrow_y[c.scroll] + 2, arrow_x + 2));
        else
            tactical_crew_page(c.category);
        EXPECT_TRUE(has(moves_.blits, {c.up, arrow_x, arrow_y[0], 0, 16}));
        EXPECT_TRUE(has(moves_.blits, {c.down, arrow_x, arrow_y[1], 0, 16}));
    }
}

class TacticalLoadoutBarTest : public TacticalPictureMovesTest {
protected:
    void SetUp() override
    {
        TacticalPictureMovesTest::SetUp();
        // The whole host is copied, so that TearDown can put back the clock with everything else.
        saved_host_ = ui_host;
        ui_host.clock_ms = loadout_bar_clock_ms;
    }
    void TearDown() override
    {
        ui_host = saved_host_;
        TacticalPictureMovesTest::TearDown();
    }

    UiHost saved_host_ = {};
};

TEST_F(TacticalLoadoutBarTest, AChosenCraftShowsItsKindsSectionAndItsLitButtonAtTheBarsLeft)
{
    constexpr int lit_second_button = 92;
    // The second button's lit picture gets a texture of its own, so that it cannot be mistaken for
    // the dim one or for another button.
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
        // The command carries the craft's index from 0, so 1 chooses the second button.
        const ui_hotspot second = {.command = 1};
        // The handler is called directly here, without touch(), so the test has to hold the button
        // down itself.
        ui_mouse_buttons = 1;
        tactical_show_craft(&second);
        ui_mouse_buttons = 0;
        EXPECT_EQ(selected_craft_index, 1);
        EXPECT_TRUE(has(moves_.copies, {pages_top_bar.texture, 0, 0, c.section_x, 100})) << "slides in with the kind";
        // In the sliding picture the button follows the section's 100, at x 100. On the screen,
        // where the bar starts at x 109, that becomes 209.
        EXPECT_TRUE(has(moves_.copies, {lit_second_button, 100, 0, 0, 60})) << "slides in with the button";
        EXPECT_TRUE(has(moves_.blits, {pages_top_bar.texture, 109, 36, c.section_x, 100})) << "the kind stays";
        EXPECT_TRUE(has(moves_.blits, {lit_second_button, 209, 36, 0, 60})) << "the lit button stays";
    }
}

}  // namespace
