// The frame the ship-computer pages share: the class of the base the ship is docked at, the bays
// of the craft the pages show, and the condition line drawn only where it belongs.
#include "computers/page_frame.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "computers/craft_bays.h"
#include "computers/screen_frame.h"
#include "core/nav_chart.h"
#include "draw/fake_gfx.h"
#include "frontend/ui_toolkit.h"
#include "ship/screens.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// Checks what the page frame works out from global state: the class of the base from the chart and
// the dock's name, the bays from the selected craft and the asset classes, and what is drawn from
// the active screen and the hover region. Fixtures fill those globals before the calls and reset
// them afterwards, since the next test shares them. A planet holds its bases as indices into
// nav_bases, so this helper appends the base and returns its index.
int frame_add_base(const char* name, uint8_t is_station)
{
    NavBase base;
    base.name = name;
    base.is_station = is_station;
    nav_bases.push_back(base);
    return static_cast<int>(nav_bases.size()) - 1;
}

// Takes one station and one starbase. Both are in nav_bases before the planet is added, so its
// indices are good from the start.
void frame_add_planet(const char* name, const char* station, const char* starbase)
{
    NavPlanet planet;
    std::snprintf(planet.name, sizeof planet.name, "%s", name);
    planet.stations.push_back(frame_add_base(station, 1));
    planet.starbases.push_back(frame_add_base(starbase, 0));
    nav_planets.push_back(planet);
}

class BaseClassTest : public ::testing::Test {
protected:
    BaseClassTest()
    {
        frame_add_planet("EARTH", "ALPHA", "BETA");
        // A later planet's station named like the first planet's starbase: stations of a planet
        // are searched before its starbases, planets in chart order.
        frame_add_planet("MARS", "BETA", "Alpha2");
    }
    ~BaseClassTest() override { nav_chart_free(); }

    void dock(const char* name)
    {
        std::snprintf(kit_.record->dockLocation, sizeof kit_.record->dockLocation, "%s", name);
    }

    test_support::CrewRecordKit kit_;
};

TEST_F(BaseClassTest, TheDockNamesHeadquartersAStationOrAStarbaseOfTheChart)
{
    struct Case {
        const char* dock;
        int base_class;
    };
    // BETA is a starbase of EARTH and a station of MARS, and the answer 3 shows that the first
    // planet is searched in full before the second. Headquarters is found in either spelling,
    // while the chart's names must match in case: "alpha" gives 0.
    const Case cases[] = {
        {"", 0},        {"GALCOMHQ", 1}, {"GalComHQ", 1}, {"ALPHA", 2}, {"alpha", 0},
        {"BETA", 3},    {"Alpha2", 3},   {"NOWHERE", 0},
    };
    for (const Case& c : cases) {
        dock(c.dock);
        EXPECT_EQ(classify_current_base(), c.base_class) << '"' << c.dock << '"';
    }
}

TEST(BaseClass, WithoutAPlayerRecordIsHeadquarters)
{
    // The dock's name lives in the player's record, so the missing record has to be noticed before
    // the name is read.
    gamer = nullptr;
    EXPECT_EQ(classify_current_base(), 1);
}

class CraftBaysTest : public ::testing::Test {
protected:
    CraftBaysTest()
    {
        test_support::command_first_asset_class(*kit_.record, carrier("carrier").c_str());
    }
    ~CraftBaysTest() override
    {
        asset_manager.parse("");
        // Kind 0 with index -1 stands for the ship itself, the state that other tests start from.
        selected_craft_kind = 0;
        selected_craft_index = -1;
    }

    static std::string carrier(const char* type)
    {
        // The CRAFTS entries name models, and the classes further down with the same models supply
        // those crafts' own bays. The two numbers of a CARGOBAY are how many bays there are and
        // the capacity they share.
        return std::string("CLASS\n{\n    ASSET { ") + type +
               ", alliance, CARRIER, SHIP.3D, 0 }\n"
               "    CARGOBAY { 1, 900 }\n"
               "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n"
               "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n"
               "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 1 }\n"
               "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n"
               "}\n"
               "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
               "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n    CARGOBAY { 1, 2000 }\n}\n"
               "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n    CARGOBAY { 1, 500 }\n}\n";
    }

    void select(int kind, int index)
    {
        selected_craft_kind = kind;
        selected_craft_index = index;
    }

    test_support::CrewRecordKit kit_;
};

TEST_F(CraftBaysTest, EachKindCountsItsEntries)
{
    // Kind 0 counts the entries of all kinds together, 2 + 1 + 1; a kind outside 0 to 3 gives 0.
    EXPECT_EQ(bay_count(0), 4);
    EXPECT_EQ(bay_count(1), 2);
    EXPECT_EQ(bay_count(2), 1);
    EXPECT_EQ(bay_count(3), 1);
    EXPECT_EQ(bay_count(4), 0);
    EXPECT_EQ(bay_count(-1), 0);
}

TEST_F(CraftBaysTest, TheSelectedCraftsBaysHoldTheirShareOrNothing)
{
    kit_.record->shuttles[0].team = 3;
    kit_.record->shuttles[1].team = carried_none;
    struct Case {
        int kind;
        int index;
        int bay;
        int capacity;
    };
    // The shuttle's second bay gives 1000 with a team aboard and 0 without one. The vehicle's
    // second bay gives 10, a number that does not come from its cargo of 500. A fighter has no
    // CARGOBAY here and gets 0.
    const Case cases[] = {
        {0, -1, 0, 900}, {0, -1, 1, 0},  // one cargo bay: the second holds nothing
        {0, -1, 2, 0},   {0, -1, 3, 0},  // no weapon bays
        {0, -1, 4, 0},   {0, -1, -1, 0},
        {2, 0, 0, 2000}, {2, 0, 1, 1000}, {2, 1, 1, 0},  // a team is carried by shuttle 0 only
        {2, 0, 2, 0},
        {3, 0, 0, 500},  {3, 0, 1, 10},  {3, 0, 2, 0},
        {1, 0, 0, 0},    {2, 5, 0, 0},   // no such shuttle class
    };
    for (const Case& c : cases) {
        select(c.kind, c.index);
        EXPECT_EQ(bay_capacity(c.bay), c.capacity) << "kind " << c.kind << " index " << c.index << " bay " << c.bay;
    }
}

TEST(CraftBays, AShipOfAnotherTypeLendsItsOwnCargoToItsCraft)
{
    test_support::CrewRecordKit kit;
    test_support::command_first_asset_class(
        *kit.record, "CLASS\n{\n    ASSET { frigate, alliance, FRIGATE, SHIP.3D, 0 }\n    CARGOBAY { 2, 600 }\n"
                     "    WEAPONBAY { 2, 250 }\n}\n");
    struct Case {
        int kind;
        int bay;
        int capacity;
    };
    // Two bays share the total: 600 / 2 = 300 for cargo and 250 / 2 = 125 for weapons, with the
    // weapon bays numbered after the cargo bays. A craft gets the ship's undivided 600.
    const Case cases[] = {{0, 0, 300}, {0, 1, 300}, {0, 2, 125}, {0, 3, 125}, {2, 0, 600}, {3, 0, 600}};
    for (const Case& c : cases) {
        selected_craft_kind = c.kind;
        // Index 7 names no craft of this ship, which lists none, so the capacity can only come
        // from the ship itself.
        selected_craft_index = c.kind == 0 ? -1 : 7;
        EXPECT_EQ(bay_capacity(c.bay), c.capacity) << "kind " << c.kind << " bay " << c.bay;
    }
    // There is no fixture here to tidy up, so the test resets the shared classes and the selection
    // itself.
    asset_manager.parse("");
    selected_craft_kind = 0;
    selected_craft_index = -1;
}

class ScreenBackgroundTest : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        kit_.record->condition = 1;
    }
    void TearDown() override
    {
        active_screen = 0;
        DrawTest::TearDown();
    }

    bool condition_line_drawn() const
    {
        for (const draw_test::TextCall& text : gfx.texts) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the text begins with the name, whatever follows it.
            if (text.text.rfind("LOGISTIX_CONDITION", 0) == 0)
                return true;
        }
        return false;
    }

    test_support::CrewRecordKit kit_;
};

TEST_F(ScreenBackgroundTest, TheConditionLineShowsOnTheShipsOwnPagesAboardTheCapitalShip)
{
    struct Case {
        int screen;
        int craft_type;
        bool shown;
    };
    // The line needs both a page that carries it and the capital ship: the LOGISTIX page loses it
    // aboard craft 1, and the NAVITRON page lacks it even with craft 0.
    const Case cases[] = {
        {screen_logistix, 0, true}, {screen_tradcom, 0, true},  {screen_tactical, 0, true},
        {screen_logistix, 5, true},  // an unknown craft counts as the capital ship
        {screen_logistix, 1, false}, {screen_tactical, 3, false}, {screen_comm_link, 0, false},
        {screen_navitron, 0, false}, {screen_configuration, 0, false}, {screen_miscon, 0, false},
        {screen_roster, 0, false},
    };
    for (const Case& c : cases) {
        // Without this a line drawn for an earlier row would still be found and count for this
        // one.
        gfx.texts.clear();
        // The background file is the same in every row, so the active screen and the craft alone
        // decide; both must be set before the call.
        active_screen = c.screen;
        kit_.record->craftType = c.craft_type;
        set_screen_background("lx-on.bmp");
        EXPECT_EQ(condition_line_drawn(), c.shown) << "screen " << c.screen << " craft " << c.craft_type;
    }
}

TEST_F(ScreenBackgroundTest, AChosenRowsTextsAreBlackWithoutTheBoxesThatWouldHideThemOnItsFill)
{
    struct Case {
        const char* what;
        bool chosen;
        uint32_t colour;
        uint32_t box;  // 0xFF000000: none
    };
    const Case cases[] = {
        {"a plain row", false, 0xFFAAAAAA, 0},
        {"the chosen row", true, 0xFF000000, 0xFF000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gfx.texts.clear();
        // The style holds for the texts drawn after it until the next call. A chosen row replaces
        // the given grey with black, and the call with false further down has to bring the box
        // back as well.
        set_row_text(0xFFAAAAAA, c.chosen);
        ui_text_left(240, 102, "Missile Mk1");
        set_row_text(0xFFAAAAAA, false);
        ui_text_left(255, 102, "Torpedo Mk1");
        // The lines below index both texts, so the test stops here if either was not drawn.
        ASSERT_EQ(gfx.texts.size(), 2u);
        EXPECT_EQ(gfx.texts[0].colour, c.colour);
        EXPECT_EQ(gfx.texts[0].back, c.box);
        EXPECT_EQ(gfx.texts[1].back, 0u) << "the next row stands on its box again";
    }
}

// The fake renderer with the blits it was asked for.
class HoverBlitGfx : public draw_test::FakeGfx {
public:
    // Notes which texture went where and draws nothing; sizes, source and colour are dropped
    // because the tests look only at the corner.
    void blit(int texture, int x, int y, int, int, int, int, uint32_t, float) override
    {
        blits.push_back({texture, x, y});
    }

    struct Blit {
        int texture;
        int x;
        int y;
    };
    std::vector<Blit> blits;
};

class HoverBoxTest : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Set after the base class's SetUp, so that this recording renderer is the one in use
        // during the test.
        renderer = &hover_gfx_;
        saved_page_ = screen_bitmap;
        // Height comes first: a page of 1024 by 768. Its texture number is what tells a blit that
        // restores the page from other blits.
        screen_bitmap = {768, 1024, page_texture, 0};
        set_hover_region(nullptr);
    }
    void TearDown() override
    {
        // Leaving a region can draw, so it is cleared while the test's page and renderer are still
        // in place.
        set_hover_region(nullptr);
        screen_bitmap = saved_page_;
        DrawTest::TearDown();
    }

    // Whether the page was put back from the corner above and left of (top, left).
    bool erased_at(int top, int left) const
    {
        for (const HoverBlitGfx::Blit& blit : hover_gfx_.blits) {
            // The restored patch starts one pixel outside the rectangle: for top 100 and left 100
            // the blit is at (99, 99).
            if (blit.texture == page_texture && blit.x == left - 1 && blit.y == top - 1)
                return true;
        }
        return false;
    }

    static constexpr int page_texture = 7;
    HoverBlitGfx hover_gfx_;
    ui_bitmap saved_page_{};
};

TEST_F(HoverBoxTest, ARectangleOffTheScreenIsNeitherLitNorErased)
{
    struct Case {
        const char* what;
        ui_hotspot spot;
        bool shown;
    };
    // Bottom and right are the last pixels inside, so 767 and 1023 still fit while 768 and 1024 do
    // not. One edge outside is enough to drop the whole rectangle; it is not cut down to fit.
    const Case cases[] = {
        {"on the screen", {.top = 100, .left = 100, .bottom = 140, .right = 200, .command = 1}, true},
        {"the whole screen", {.top = 0, .left = 0, .bottom = 767, .right = 1023, .command = 1}, true},
        {"left of it", {.top = 100, .left = -1, .bottom = 140, .right = 200, .command = 1}, false},
        {"below it", {.top = 769, .left = 100, .bottom = 780, .right = 200, .command = 1}, false},
        {"wider than it", {.top = 100, .left = 0, .bottom = 140, .right = 1024, .command = 1}, false},
        {"taller than it", {.top = 0, .left = 100, .bottom = 768, .right = 200, .command = 1}, false},
        {"turned inside out", {.top = 140, .left = 100, .bottom = 100, .right = 200, .command = 1}, false},
    };
    // Moving here makes the previous region be erased. Its own corner differs from that of every
    // row, so restoring it could not be taken for the row's.
    const ui_hotspot elsewhere = {.top = 300, .left = 300, .bottom = 320, .right = 400, .command = 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        set_hover_region(nullptr);
        // Cleared after the old region is dropped and before the new one is set, so that what is
        // left was drawn for this row.
        hover_gfx_.draws.clear();
        set_hover_region(&c.spot);
        EXPECT_EQ(!hover_gfx_.draws.empty(), c.shown) << "lit";
        // Emptied between lighting and leaving, so that a blit found afterwards belongs to the
        // erasing.
        hover_gfx_.blits.clear();
        set_hover_region(&elsewhere);
        EXPECT_EQ(erased_at(c.spot.top, c.spot.left), c.shown) << "erased on moving on";
    }
}

}  // namespace
