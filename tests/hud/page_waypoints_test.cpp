// The second display's text pages: the waypoint page's cached route and cursor, the route page's
// ranges and time of arrival, the location page's weather and labels, and the probe page.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "hud/mfd_pages.h"
#include "hud/page_location.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/hud_recorder.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "terrain/pte_climate.h"
#include "world/nav_route.h"
#include "world/region_load.h"
#include "world/routes.h"
#include "world/waypoint_sets.h"

namespace {

using test_support::hud_op;

// Builds a small universe of five regions, loads it through the real encoder and loader, puts the
// player's command craft in it and draws the text pages of the second display into a recorder. The
// tests move the ship between regions, change its navigation target or its control block, and
// compare the texts. The waypoint page caches a route in globals and keeps its cursor in the
// craft's control block, so several tests draw once to build the route and again to see what
// became of it. Ship, route and waypoints point into the region table, which decides the order of
// teardown.
enum : int { PAGES_NULSPACE, PAGES_SOL, PAGES_VEGA, PAGES_RIGEL, PAGES_EARTH };

// Makes a one-way gate: its single link leads to region `to`. The number is the item's place in a
// count that runs through all regions.
region_item_source pages_gate(int16_t number, int16_t to)
{
    region_item_source item;
    item.number = number;
    item.type = REGION_ITEM_JUMPGATE;
    item.name = "gate";
    item.links = {to};
    return item;
}

// Sol -> Vega -> Rigel by gates; Earth is Sol's surface.
class SecondDisplayPagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        std::vector<region_source> universe(5);
        // The order must match the enum, whose values index both this list and the loaded table.
        // The pages show "Vega" for "VegaZ", without the last letter, but print sector names
        // whole.
        const char* const names[] = {"nulspace", "SolZ", "VegaZ", "RigelZ", "Earth"};
        for (size_t i = 0; i < universe.size(); ++i) {
            universe[i].name = names[i];
            universe[i].sector_name = std::string("Sector ") + names[i];
        }
        universe[PAGES_SOL].items = {pages_gate(0, PAGES_VEGA)};
        // first_item is the number of items in the regions before it: one gate in Sol, so Vega
        // starts at 1, and two by the time of Rigel and Earth, which have none themselves.
        universe[PAGES_VEGA].first_item = 1;
        universe[PAGES_VEGA].items = {pages_gate(1, PAGES_RIGEL)};
        universe[PAGES_RIGEL].first_item = 2;
        universe[PAGES_EARTH].first_item = 2;
        universe[PAGES_EARTH].surface_kind = 7;
        // The parent makes Earth a surface belonging to Sol. No gate leads there, so it lies off
        // the route to Rigel.
        universe[PAGES_EARTH].parent = PAGES_SOL;
        std::vector<uint8_t> image;
        // Fatal checks, because the lines below take pointers into the table that loading fills; a
        // failure in SetUp also keeps the test body from running.
        ASSERT_TRUE(connect_encode_image(universe, image));
        ASSERT_EQ(connect_load_image(image), connect_status::loaded);
        ship().flags = DYN_FLAG_LIVE;
        ship().objdef = &object_types[0];
        ship().region = &regions[PAGES_SOL];
        // -1 stands for no navigation target; tests that need one set a region index.
        ship().nav_region = -1;
        control().is_command_craft = 1;
        player_craft = &ship();
        waypoint_set_reset(0);
    }

    void TearDown() override
    {
        // The cached route, the waypoints and the ship's region pointer are dropped before
        // regions_free, so that no global is left pointing into a freed table.
        hud_route_reset();
        route_free_all();
        waypoint_set_reset(0);
        player_craft = nullptr;
        ship().region = nullptr;
        regions_free();
        string_pool_free(string_pool);
        // The pool is a global pointer, cleared so that it does not keep the freed address.
        string_pool = nullptr;
    }

    static dynamic& ship() { return craft_slots[0]; }
    static craft_control& control() { return *craft_control_of(&craft_slots[0]); }

    // The second display's pages share one signature, so each test passes the page to draw, always
    // with the same rectangle.
    void draw(void (*page)(int, int, int, int))
    {
        recorder.clear();
        page(442, 637, 346, 475);
    }

    // A fixed waypoint straight ahead at `distance` in the ship's region, the one the set heads for.
    static void waypoint_ahead(float distance)
    {
        waypoint_set& set = waypoint_sets[0];
        set.kind[0] = WAYPOINT_FIXED;
        set.action[0] = WAYPOINT_PROCEED;
        set.pos[0] = {distance, 0, 0};
        // The region is taken at the time of the call, so the ship must already be where the
        // waypoint should lie.
        set.region[0] = ship().region;
        set.active = -1;
    }

    bool shows_text_starting(const std::string& start) const
    {
        // rfind with position 0 can match only at the very start, which makes this a test for a
        // prefix.
        for (const std::string& text : recorder.texts())
            if (text.rfind(start, 0) == 0)
                return true;
        return false;
    }

    test_support::ScreenSizeScope screen{640, 480};
    test_support::ObjectKit objects;
    test_support::HudRecorder recorder;
};

TEST_F(SecondDisplayPagesTest, TheWaypointPageKeepsItsRouteUntilTheTargetShipOrRegionLeavesIt)
{
    ship().nav_region = PAGES_RIGEL;
    draw(waypoint_page_draw);
    ASSERT_NE(hud_route, nullptr);
    // The gates lead Sol to Vega and Vega to Rigel, two hops. The two ends are stored beside the
    // route and tell later what it was built for.
    EXPECT_EQ(control().route_hop_count, 2);
    EXPECT_EQ(hud_route_ends[0], PAGES_SOL);
    EXPECT_EQ(hud_route_ends[1], PAGES_RIGEL);
    EXPECT_NE(recorder.text("HUD_W_WAYPOINT 1 HUD_W_OF 2"), nullptr);
    EXPECT_NE(recorder.text("HUD_W_NEXT HUD_W_JUMP:"), nullptr);
    EXPECT_NE(recorder.text("Sector VegaZ"), nullptr);
    EXPECT_NE(recorder.text("Rigel"), nullptr);

    // A kept route keeps its cursor; a rebuilt one starts at the first hop again.
    struct Case {
        const char* change;
        int region;
        int target;
        int cursor_after;
    };
    const Case cases[] = {
        {"nothing", PAGES_SOL, PAGES_RIGEL, 1},
        {"on to the next hop's region", PAGES_VEGA, PAGES_RIGEL, 1},
        {"another target", PAGES_SOL, PAGES_VEGA, 0},
        {"a region off the route", PAGES_EARTH, PAGES_RIGEL, 0},
    };
    for (const Case& c : cases) {
        // Each case starts again from a Sol to Rigel route with the cursor moved to 1. After the
        // change and the second draw, 1 means the route was kept and 0 means it was rebuilt. Vega
        // is a stop on the route and keeps it; Earth is not, and a new target always needs a new
        // route.
        ship().region = &regions[PAGES_SOL];
        ship().nav_region = PAGES_RIGEL;
        draw(waypoint_page_draw);
        control().route_cursor = 1;
        ship().region = &regions[c.region];
        ship().nav_region = static_cast<int16_t>(c.target);
        draw(waypoint_page_draw);
        EXPECT_EQ(control().route_cursor, c.cursor_after) << c.change;
    }

    // Without a target the route page shows and the route stays cached.
    ship().region = &regions[PAGES_SOL];
    ship().nav_region = PAGES_RIGEL;
    draw(waypoint_page_draw);
    // Without a target there is nothing to route to, yet the draw must leave the cached route in
    // place.
    ship().nav_region = -1;
    draw(waypoint_page_draw);
    EXPECT_NE(recorder.text("HUD_NO_WAY1"), nullptr);
    EXPECT_NE(hud_route, nullptr);
}

TEST_F(SecondDisplayPagesTest, TheWaypointCursorWrapsAndAJumpMovesItToTheReachedHop)
{
    ship().nav_region = PAGES_RIGEL;
    draw(waypoint_page_draw);
    struct Case {
        int8_t stored;
        int8_t kept;
        const char* status;
    };
    // Two hops allow the cursor values 0 and 1, so 2 wraps to 0 and -1 to 1. Seen from Sol, hop 0
    // is the next jump and hop 1 an upcoming one.
    const Case cases[] = {{2, 0, "HUD_W_NEXT HUD_W_JUMP:"}, {-1, 1, "HUD_W_UPCOMING HUD_W_JUMP:"}};
    for (const Case& c : cases) {
        control().route_cursor = c.stored;
        draw(waypoint_page_draw);
        EXPECT_EQ(control().route_cursor, c.kept) << int{c.stored};
        EXPECT_NE(recorder.text(c.status), nullptr) << int{c.stored};
    }
    control().route_cursor = 0;
    // The ship is moved as a jump would move it. The sync then puts the cursor on the hop that
    // leaves Vega, and hop 1, upcoming until now, becomes the next jump.
    ship().region = &regions[PAGES_VEGA];
    hud_route_sync_index();
    EXPECT_EQ(control().route_cursor, 1);
    draw(waypoint_page_draw);
    EXPECT_NE(recorder.text("HUD_W_NEXT HUD_W_JUMP:"), nullptr);
}

TEST_F(SecondDisplayPagesTest, ATargetInTheShipsOwnRegionShowsTheRoutePage)
{
    // Target and position are the same region, so no jump is needed and the waypoint page gives
    // way to the route page.
    ship().nav_region = PAGES_SOL;
    draw(waypoint_page_draw);
    EXPECT_FALSE(shows_text_starting("HUD_W_WAYPOINT"));
    EXPECT_NE(recorder.text("HUD_NO_WAY1"), nullptr);
}

TEST_F(SecondDisplayPagesTest, ClearingTheNavigationTargetDropsTheGoalAndTheAutopilotsRoute)
{
    dynamic gate;
    ship().nav_region = PAGES_RIGEL;
    // Each field starts with a value other than the cleared one, so the checks below can tell that
    // the call changed it. The gate is a local object, and both pointers to it are expected to be
    // null before it goes out of scope.
    ship().goal_object = &gate;
    control().target = &gate;
    control().mfd2_page = 1;
    control().autopilot = 3;
    clear_nav_route();
    EXPECT_EQ(ship().nav_region, -1);
    EXPECT_EQ(ship().goal_object, nullptr);
    EXPECT_EQ(control().target, nullptr);
    EXPECT_EQ(control().mfd2_page, 0);
    EXPECT_EQ(control().autopilot, 0);
}

TEST_F(SecondDisplayPagesTest, TheNextWaypointIsFramedAndTimedWhileTheCraftIsFastEnough)
{
    struct Case {
        float distance;
        float speed;
        int blink;
        const char* eta;  // null: none shown
    };
    // Seconds = distance x 1000 / speed.
    const Case cases[] = {
        {10000, 0, 0, nullptr},
        {10000, 1000, 0, nullptr},
        {10000, 2000, 0, "ETA: 1:23:20"},
        {8, 2000, 1, nullptr},  // the last seconds blink
        {8, 2000, 0, "ETA: 0:00:04"},
        {14400, 2001, 0, "ETA: 1:59:56"},
        {20000, 2000, 0, nullptr},  // beyond two hours
    };
    for (const Case& c : cases) {
        waypoint_ahead(c.distance);
        // The velocity lies along x, the axis the waypoint is on, so the ship flies straight at
        // it.
        ship().vel = {c.speed, 0, 0};
        blink_on = c.blink;
        draw(route_page_draw);
        // The frame and the range are expected in each case, even when the arrival time is left
        // out or blinked off.
        EXPECT_EQ(recorder.of(hud_op::rect).size(), 1u) << c.distance;
        EXPECT_TRUE(shows_text_starting("R:")) << c.distance;
        EXPECT_EQ(shows_text_starting("ETA"), c.eta != nullptr) << c.distance << " at " << c.speed;
        if (c.eta != nullptr) {
            EXPECT_NE(recorder.text(c.eta), nullptr) << c.distance;
        }
    }
    blink_on = 0;
    ship().vel = {};
}

TEST_F(SecondDisplayPagesTest, TheLocationPageNamesTheWeatherAndShortensItsLabelsOnSmallScreens)
{
    struct Name {
        int level;
        const char* name;
    };
    // The levels sit at the edges of the names: 149 is still normal and 150 overcast, 254 is snow
    // and 255 storm. -1 has no name, and EXPECT_STREQ accepts a null result only against a null
    // expectation.
    for (const Name n : {Name{-1, nullptr}, Name{0, "boiling"}, Name{149, "normal"}, Name{150, "overcast"},
                         Name{254, "snow"}, Name{255, "storm"}})
        EXPECT_STREQ(weather_name_at(n.level), n.name) << n.level;

    ship().region = &regions[PAGES_EARTH];
    // The weather is held in globals the fixture does not reset, so the test saves them and puts
    // them back itself.
    const int saved_level = weather_level;
    const int saved_target = weather_target;
    const int saved_eta = weather_eta;
    weather_level = 255;
    // With a target of -1 no change of weather is set, and the forecast line is expected to read
    // OVERCAST 99M. Once a target of 160 is set, the forecast names that level and takes its
    // minutes from weather_eta.
    weather_target = -1;
    draw(location_page_draw);
    EXPECT_NE(recorder.text("STORM"), nullptr);
    EXPECT_NE(recorder.text("OVERCAST 99M"), nullptr);
    EXPECT_NE(recorder.text("WTHER: "), nullptr);
    EXPECT_NE(recorder.text("FCAST: "), nullptr);
    weather_target = 160;
    weather_eta = 42;
    {
        // The larger screen is limited to this block and this one draw. The recorder keeps the
        // calls, so they can be checked after the block ends.
        test_support::ScreenSizeScope wide{800, 600};
        draw(location_page_draw);
    }
    EXPECT_NE(recorder.text("RAIN 42M"), nullptr);
    EXPECT_NE(recorder.text("WEATHER: "), nullptr);
    EXPECT_NE(recorder.text("FORECAST: "), nullptr);
    weather_level = saved_level;
    weather_target = saved_target;
    weather_eta = saved_eta;

    ship().region = &regions[PAGES_VEGA];
    draw(location_page_draw);
    EXPECT_NE(recorder.text("Sector VegaZ"), nullptr);
    EXPECT_NE(recorder.text("Vega"), nullptr);
    EXPECT_EQ(recorder.text("STORM"), nullptr);
}

TEST_F(SecondDisplayPagesTest, TheProbePageWrapsItsIndexAndShowsDashesForAProbeNotOut)
{
    struct Case {
        int8_t stored;
        int8_t kept;
    };
    for (const Case c : {Case{10, 0}, Case{-1, 9}, Case{4, 4}}) {
        // The index is stored in an unsigned byte, where -1 becomes 255, and is read back as
        // signed. Ten probes give the indices 0 to 9, so 10 wraps to 0 and -1 to 9.
        control().mode_bytes_d[3] = static_cast<uint8_t>(c.stored);
        draw(probe_page_draw);
        EXPECT_EQ(static_cast<int8_t>(control().mode_bytes_d[3]), c.kept) << int{c.stored};
    }
    // These texts come from the last draw of the loop, with index 4, whose slot holds no probe.
    for (const char* shown : {"HUD_P_REGION: ---", "HUD_P_PLANET2: ---", "HUD_P_DATE: ---", "HUD_P_TIME: ---",
                              "HUD_P_PROGRAM: ---", "HUD_P_TARGET: ---"})
        EXPECT_NE(recorder.text(shown), nullptr) << shown;
}

TEST_F(SecondDisplayPagesTest, TheProbePageShowsTheProgramTheProbeMenuSet)
{
    dynamic probe;
    probe.region = &regions[PAGES_VEGA];
    probe_slot& slot = control().probe_slots[4];
    slot.object = &probe;
    // The index must name the slot filled above, or the page would show dashes for another, empty
    // one.
    control().mode_bytes_d[3] = 4;
    struct Case {
        int32_t silent;
        const char* shown;
    };
    for (const Case c : {Case{0, "HUD_P_PROGRAM: HUD_P_NORMAL"}, Case{1, "HUD_P_PROGRAM: HUD_P_SILENT"}}) {
        slot.silent = c.silent;
        draw(probe_page_draw);
        EXPECT_NE(recorder.text(c.shown), nullptr) << c.shown;
    }
    // The slot is part of the global craft and points at a local probe, so it is emptied before
    // the probe's parts are freed and the object goes out of scope.
    slot.clear();
    probe.free_parts(false);
}

}  // namespace
