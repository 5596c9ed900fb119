/*
 * Drives the front end's dispatcher and checks which screen it ends on and what it leaves in the
 * shared globals. DispatchTest points the front end links at its own exit code and reason buffer
 * and resets the nesting count and the active and return screens; mouse input is scripted before a
 * dispatch, since the screens run to their end inside the call. PlacedDispatchTest adds a player
 * record and a small navigation chart, so that game starts can choose a dock, a location and a
 * region.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "core/nav_chart.h"
#include "core/region_table.h"
#include "frontend/config_screen.h"
#include "frontend/popup_lists.h"
#include "frontend/screen_dispatch.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace {

using frontend_test::UiTest;

TEST(FrontEndEntry, LogistixWithoutACraftOrAnAssetOpensCommlink)
{
    struct Case {
        int code;
        int craft;
        const char* asset;
        int expected;
    };
    // LOGISTIX gives way if either the craft is 4 or the asset is "None" in any letter case. An
    // empty asset does not count as "None", and another screen such as NAVITRON is passed through
    // even when both conditions hold.
    const Case cases[] = {
        {screen_logistix, 4, "Carrier", screen_comm_link},
        {screen_logistix, 0, "None", screen_comm_link},
        {screen_logistix, 1, "nOnE", screen_comm_link},
        {screen_logistix, 0, "Carrier", screen_logistix},
        {screen_logistix, 3, "", screen_logistix},
        {screen_navitron, 4, "None", screen_navitron},
    };
    for (const Case& c : cases)
        EXPECT_EQ(front_end_entry_screen(c.code, c.craft, c.asset), c.expected) << c.craft << " " << c.asset;
}

// The dispatcher linked to a frame exit code of the test's own, with the screens reset.
class DispatchTest : public UiTest {
protected:
    DispatchTest()
    {
        front_end_links = {&exit_code, reason, sizeof reason};
        front_end_nesting = 0;
        active_screen = screen_flight;
        return_screen = screen_flight;
    }
    ~DispatchTest() override { front_end_links = saved_links; }

    int exit_code = 0;
    char reason[68] = {};
    // Initialised before the constructor's body replaces the links, so it holds the earlier ones
    // for the destructor to put back.
    FrontEndLinks saved_links = front_end_links;
};

// The leave tab of the configuration page.
constexpr int dispatch_leave_x = 700;
constexpr int leave_y = 709;

TEST_F(DispatchTest, ConfigurationGoesBackToFlightOrEndsWhereItWasOpenedFromTheMenu)
{
    struct Case {
        int return_screen;
        int expected;
    };
    // The page returns return_screen unless that is the configuration page itself, which would
    // only open it again; then it returns screen_quit.
    for (const Case c : {Case{screen_flight, screen_flight}, Case{screen_configuration, screen_quit}}) {
        return_screen = c.return_screen;
        window.hold(dispatch_leave_x, leave_y, 1);
        EXPECT_EQ(config_screen(), c.expected) << c.return_screen;
    }
}

TEST_F(DispatchTest, ConfigurationFromFlightLeavesTheChainInFlight)
{
    window.hold(dispatch_leave_x, leave_y, 1);
    EXPECT_EQ(front_end_dispatch(screen_configuration), screen_flight);
    EXPECT_EQ(active_screen, screen_flight);
    EXPECT_EQ(return_screen, screen_flight);
}

TEST_F(DispatchTest, TheExitConfirmationEndsTheGameOnlyWhenConfirmed)
{
    // Without art the panel is 0x0 at the screen's centre, its buttons single points 100 below.
    constexpr int button_y = 384 + 100;
    struct Case {
        int x;
        int exit_code;
        int back_on;  // the page shown last
    };
    // x = 782 is the cancel button and x = 562 the confirming one; both lie at y = 484.
    for (const Case c : {Case{512 + 270, 0, screen_miscon}, Case{512 + 50, 1, screen_miscon}}) {
        exit_code = 0;
        active_screen = screen_miscon;
        // Cancelled, the scenario page opens again with its description; its accept button leads
        // to return_screen, here a code that ends the chain.
        return_screen = 21;
        // Presses the panel's button, releases it, then presses at (150, 700) for the scenario
        // page's accept button, which is needed only after a cancel.
        window.script({{100, c.x, button_y, 1}, {100, 0, 0, 0}, {1, 150, 700, 1}});
        front_end_dispatch(screen_exit);
        EXPECT_EQ(exit_code, c.exit_code) << c.x;
        // Cancelled, the page that asked ran again.
        if (c.exit_code == 0) {
            EXPECT_EQ(return_screen, c.back_on);
        }
    }
}

TEST_F(DispatchTest, ANestedDispatchNeitherLoadsNorFreesTheCommonArt)
{
    constexpr int sentinel = 555;
    // A made-up texture number that shows whether the dispatcher replaced or released the entry.
    arrow_bitmaps[0][0] = {16, 16, sentinel, 0};
    // A count above 0 means that an outer chain is running and owns the common art, so this call
    // must leave the art and the count as they were.
    front_end_nesting = 1;
    front_end_dispatch(screen_flight);
    EXPECT_EQ(front_end_nesting, 1);
    EXPECT_EQ(arrow_bitmaps[0][0].texture, sentinel);
    EXPECT_EQ(std::count(gfx.released.begin(), gfx.released.end(), sentinel), 0);

    front_end_nesting = 0;
    front_end_dispatch(screen_flight);
    EXPECT_EQ(front_end_nesting, 0);
    EXPECT_EQ(arrow_bitmaps[0][0].texture, -1) << "the outermost chain frees what it loaded";
}

// A player record and a chart of two planets, each with a station and a starbase, in a fresh
// configuration whose own player keys name another place: only the record counts.
class PlacedDispatchTest : public DispatchTest {
protected:
    // Runs after DispatchTest's constructor, so the return_screen set here replaces the flight
    // screen set there.
    PlacedDispatchTest()
    {
        EXPECT_TRUE(config_mgr.setupDefaults());
        config_mgr.setDockLocation("ELSEWHERE");
        config_mgr.setCurrentloc("ELSEWHERE");
        gamer = record_.get();
        // Started from the main menu: a start on arrival from flight would open LOGISTIX.
        return_screen = 0;
        nav_systems.push_back(system_named("SOL"));
        add_planet("EARTH", "ALPHA", "BETA");
        add_planet("MARS", "RED DOCK", "PHOBOS");
    }
    ~PlacedDispatchTest() override
    {
        // Cleared while record_ still exists, so the global never points at a deleted record.
        gamer = nullptr;
        nav_chart_free();
    }

    static NavSystem system_named(const char* name)
    {
        NavSystem system;
        std::snprintf(system.name, sizeof system.name, "%s", name);
        return system;
    }

    static void add_planet(const char* name, const char* station, const char* starbase)
    {
        NavPlanet planet;
        std::snprintf(planet.name, sizeof planet.name, "%s", name);
        std::snprintf(planet.code, sizeof planet.code, "%s", name);
        std::snprintf(planet.system_name, sizeof planet.system_name, "SOL");
        // The planet keeps indices into nav_bases, not the bases themselves: ALPHA is 0, BETA 1,
        // RED DOCK 2 and PHOBOS 3.
        planet.stations.push_back(add_base(station, 1));
        planet.starbases.push_back(add_base(starbase, 0));
        nav_planets.push_back(planet);
    }

    static int add_base(const char* name, uint8_t is_station)
    {
        NavBase base;
        base.name = name;
        base.is_station = is_station;
        nav_bases.push_back(base);
        return static_cast<int>(nav_bases.size()) - 1;
    }

    void place(const char* dock, const char* current)
    {
        std::snprintf(record_->dockLocation, sizeof record_->dockLocation, "%s", dock);
        std::snprintf(record_->currentLocation, sizeof record_->currentLocation, "%s", current);
    }

    const test_support::TempDir dir_;
    const test_support::ScopedWorkingDir in_dir_{dir_.path()};
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
};

TEST_F(PlacedDispatchTest, AGameStartDocksAnUndockedPlayerAtTheFirstBaseOfThePlanetFound)
{
    struct Case {
        int code;
        const char* reason;
        const char* dock;
        const char* dock_after;
        const char* current_after;
    };
    // With no reason the first planet, EARTH, is used; a reason picks the planet by name in any
    // letter case, and the chart's spelling is stored. Code 4 docks at the starbase, so MARS gives
    // PHOBOS, while codes 1, 2 and 5 take the station. A dock already set is kept even if it
    // belongs to another planet, as PHOBOS is with EARTH.
    const Case cases[] = {
        {1, "", "", "ALPHA", "EARTH"},
        {1, "", "PHOBOS", "PHOBOS", "EARTH"},
        {5, "mars", "", "RED DOCK", "MARS"},
        // Only codes 1 and 5 set the current location.
        {4, "MARS", "", "PHOBOS", ""},
        {2, "", "", "ALPHA", ""},
    };
    for (const Case& c : cases) {
        place(c.dock, "");
        std::snprintf(reason, sizeof reason, "%s", c.reason);
        EXPECT_EQ(front_end_dispatch(c.code), screen_flight) << c.code;
        EXPECT_STREQ(record_->dockLocation, c.dock_after) << c.code << " " << c.dock;
        EXPECT_STREQ(record_->currentLocation, c.current_after) << c.code << " " << c.dock;
    }
}

TEST_F(PlacedDispatchTest, AGameStartBeginsInThePlanetsRegionOrTheSpaceAroundIt)
{
    region table[3];
    table[0].name = "nulspace";
    table[1].name = "EarthZ";
    table[2].name = "Mars";
    // The global borrows this local array, so it must be reset before the test returns.
    regions = table;
    region_count = 3;
    struct Case {
        int code;
        const char* reason;
        const char* dock;
        const char* start_after;
    };
    // A station start looks for the planet's name with a Z added, a starbase start for the bare
    // name. EARTH with ALPHA finds "EarthZ" despite the letter case and stores it as EARTHZ; if no
    // region matches, the start region stays as it was.
    const Case cases[] = {
        {1, "", "ALPHA", "EARTHZ"},   // a station start: the space around the planet
        {4, "MARS", "PHOBOS", "MARS"},  // a starbase start: the planet's own region
        {5, "MARS", "RED DOCK", "KEPT"},  // the world has no "MARSZ"
        {4, "EARTH", "BETA", "KEPT"},   // nor an "EARTH"
        {5, "MARS", "MARS", "KEPT"},    // docked at the planet itself
        {8, "", "ALPHA", "KEPT"},       // not a game start
    };
    for (const Case& c : cases) {
        place(c.dock, "");
        // Written again for each case, so an untouched region can be told from one left by the
        // case before.
        std::snprintf(record_->startRegion, sizeof record_->startRegion, "KEPT");
        std::snprintf(reason, sizeof reason, "%s", c.reason);
        active_screen = c.code;
        front_end_prepare_screen();
        EXPECT_STREQ(record_->startRegion, c.start_after) << c.code << " " << c.dock;
    }
    regions = nullptr;
    region_count = 0;
}

TEST_F(PlacedDispatchTest, TheNavitronPlaceIsTheRecordsWholeCurrentLocation)
{
    for (const char* location : {"NEWCALEDONI", "MARS", ""}) {
        place("", location);
        active_screen = screen_navitron;
        front_end_prepare_screen();
        // A location is passed on unchanged even if the chart has no such place, as with
        // NEWCALEDONI; only an empty one is replaced by EARTH.
        EXPECT_EQ(navitron_location, location[0] != '\0' ? location : "EARTH");
    }
    gamer = nullptr;
    front_end_prepare_screen();
    EXPECT_EQ(navitron_location, "EARTH") << "without a record";
}

}  // namespace
