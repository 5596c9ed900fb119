// The NAVITRON galaxy map: the arrow keys' scrolling and its bounds, which planet a click picks,
// the destination it sets or clears, and the labels of places.
#include "computers/navitron.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

#include "computers/navitron_chart.h"
#include "core/nav_chart.h"
#include "core/random.h"
#include "draw/fake_gfx.h"
#include "frontend/ui_host.h"
#include "platform/input/key_codes.h"
#include "render/host_services.h"
#include "ship/crew_classes.h"
#include "support/crew_record_kit.h"

namespace {

// Replaces the host's key, clock and window calls with functions that read three variables here,
// so a test plays the player by writing to them. NavitronTest sets up a chart of two planets and a
// map 2000 wide and 1000 high, and its tests call the scrolling, picking and label functions
// directly. DestinationTest adds a crew record with a navigation officer and clicks through
// navitron_select_destination or whole frames. Host, chart and map are globals that TearDown puts
// back or empties.
std::set<int> navitron_keys;
// Milliseconds. SetUp does not reset it, so a test that depends on the time sets its own start.
uint32_t navitron_clock = 0;
UiWindowState navitron_pointer{};

bool navitron_key_held(uint8_t vk)
{
    return navitron_keys.count(vk) != 0;
}

uint32_t navitron_clock_ms()
{
    return navitron_clock;
}

UiWindowState navitron_window()
{
    return navitron_pointer;
}

// The two numbers are the planet's place on the map in pixels. The system is "Sol" for every
// planet added here, matching the one system SetUp creates, which the labels name after the slash.
void navitron_add_planet(const char* name, int x, int y)
{
    NavPlanet planet;
    std::snprintf(planet.name, sizeof planet.name, "%s", name);
    std::snprintf(planet.system_name, sizeof planet.system_name, "Sol");
    planet.number1 = static_cast<int16_t>(x);
    planet.number2 = static_cast<int16_t>(y);
    nav_planets.push_back(planet);
}

class NavitronTest : public draw_test::DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // Saved before the three calls are replaced, so that TearDown can hand back the whole
        // host.
        saved_host_ = ui_host;
        ui_host.key_held = navitron_key_held;
        ui_host.clock_ms = navitron_clock_ms;
        ui_host.window_state = navitron_window;
        navitron_pointer = {-1, -1, 0, 0, 0, true};
        NavSystem sol;
        std::snprintf(sol.name, sizeof sol.name, "Sol");
        nav_systems.push_back(sol);
        navitron_add_planet("Terra", 1440, 300);
        navitron_add_planet("Luna", 672, 300);
        galaxy_bitmap = {1000, 2000, 1, 0};
        navitron_scroll_x = 0;
        navitron_scroll_y = 0;
        navitron_state = navitron_working;
    }

    void TearDown() override
    {
        // Must come before the host is restored: letting go of the keys runs a scroll, and that
        // has to read the fake keys.
        release_keys();
        ui_host = saved_host_;
        nav_chart_free();
        galaxy_bitmap = {0, 0, -1, 0};
        previous_destination.clear();
        DrawTest::TearDown();
    }

    // Lets go of every arrow, so that the next test's keys start afresh.
    void release_keys()
    {
        navitron_keys.clear();
        // Emptying the set is not enough. The scroll has to run once with no key down to notice
        // the release, or the next test's first press could count as long held.
        scroll_galaxy_map();
    }

    // The cursor over the map point, with the window at the top-left corner of the map.
    void point_at(int map_x, int map_y)
    {
        // The reverse of turning the cursor into a map point: with the map scrolled by 100, map x
        // 300 lies 200 pixels right of the window's left edge.
        navitron_pointer.mouse_x = map_x + navitron_window_left - static_cast<int>(navitron_scroll_x);
        navitron_pointer.mouse_y = map_y + navitron_window_top - static_cast<int>(navitron_scroll_y);
    }

    const draw_test::TextCall* text_at_y(int y) const
    {
        const draw_test::TextCall* found = nullptr;
        for (const draw_test::TextCall& text : gfx.texts) {
            // The loop keeps the last match, so a line drawn twice gives its newest text. The
            // limit on x leaves out texts further left at the same height, and the result is null
            // when nothing matches.
            if (text.y == y && text.x >= 696)
                found = &text;
        }
        return found;
    }

    UiHost saved_host_{};
};

TEST_F(NavitronTest, AnArrowHeldThreeSecondsMovesSevenPixelsAFrameUpToTheMapsEdge)
{
    navitron_scroll_x = 100;
    navitron_clock = 10000;
    navitron_keys = {platform::vk_right};
    scroll_galaxy_map();
    EXPECT_FLOAT_EQ(navitron_scroll_x, 101);
    navitron_clock += 3000;
    scroll_galaxy_map();
    EXPECT_FLOAT_EQ(navitron_scroll_x, 108);

    navitron_keys = {platform::vk_left};
    scroll_galaxy_map();
    EXPECT_FLOAT_EQ(navitron_scroll_x, 107) << "the other key of the pair starts slow";

    // The right arrow starts slow again after the left one: 1050 goes to 1051. Seven more would
    // make 1058, so the last step is cut at the edge, 2000 - 944 = 1056.
    navitron_scroll_x = 1050;
    navitron_keys = {platform::vk_right};
    scroll_galaxy_map();
    EXPECT_FLOAT_EQ(navitron_scroll_x, 1051);
    navitron_clock += 3000;
    scroll_galaxy_map();
    EXPECT_FLOAT_EQ(navitron_scroll_x, 2000 - 944);
}

TEST_F(NavitronTest, AMapTheSizeOfTheWindowNeverScrolls)
{
    // With the map as large as the window there is no room to move on either axis. The second
    // scroll comes after 5 seconds, so even the fast step has to be held at 0.
    galaxy_bitmap = {navitron_window_height, navitron_window_width, 1, 0};
    navitron_clock = 20000;
    for (const int key : {platform::vk_right, platform::vk_down, platform::vk_left, platform::vk_up}) {
        navitron_keys = {key};
        scroll_galaxy_map();
        navitron_clock += 5000;
        scroll_galaxy_map();
        EXPECT_FLOAT_EQ(navitron_scroll_x, 0) << key;
        EXPECT_FLOAT_EQ(navitron_scroll_y, 0) << key;
    }
}

TEST_F(NavitronTest, AClickPicksAPlanetStrictlyWithinTenPixels)
{
    struct Case {
        int x;
        int y;
        const char* planet;  // null: none
    };
    // The limit applies to each axis by itself: (1449, 291) is 9 off both ways, nearly 13 pixels
    // in a straight line, and still picks Terra. Exactly 10 on one axis is already too far.
    const Case cases[] = {
        {1440, 300, "Terra"}, {1449, 291, "Terra"}, {1431, 309, "Terra"},
        {1450, 300, nullptr}, {1440, 310, nullptr}, {1430, 300, nullptr}, {672, 295, "Luna"},
    };
    for (const Case& c : cases) {
        const NavPlanet* const picked = planet_near(c.x, c.y);
        if (c.planet == nullptr)
            EXPECT_EQ(picked, nullptr) << c.x << "," << c.y;
        else
            EXPECT_STREQ(picked != nullptr ? picked->name : "(none)", c.planet) << c.x << "," << c.y;
    }
}

TEST_F(NavitronTest, BelowSkill35AboutOneClickInFivePicksARandomPlanet)
{
    // With Terra and Luna this makes ten planets, none near the clicked point (1900, 950), so a
    // pick there can only be a random one.
    for (int i = 0; i < 8; ++i)
        navitron_add_planet(("P" + std::to_string(i)).c_str(), 100 * i, 800);
    struct Case {
        int skill;
        int least;
        int most;
    };
    // One in five of 1000 clicks is 200, give or take 40. At skill 35 not a single random pick is
    // allowed.
    const Case cases[] = {{34, 160, 240}, {35, 0, 0}};
    for (const Case& c : cases) {
        // The fixed seed makes the count the same on every run.
        game_srand(1234);
        int random_picks = 0;
        for (int click = 0; click < 1000; ++click)
            random_picks += pick_planet(1900, 950, c.skill) != nullptr ? 1 : 0;
        EXPECT_GE(random_picks, c.least) << "skill " << c.skill;
        EXPECT_LE(random_picks, c.most) << "skill " << c.skill;
    }
}

TEST(NavitronChart, AnEmptyChartPicksNothing)
{
    nav_chart_free();
    game_srand(7);
    // Skill 0 allows random picks, and in 50 clicks the one-in-five chance is all but sure to come
    // up, so the random choice must cope with having no planets to choose from.
    for (int click = 0; click < 50; ++click)
        EXPECT_EQ(pick_planet(0, 0, 0), nullptr);
}

TEST_F(NavitronTest, LabelsNamePlanetAndSystemAndLeaveTheNameAlone)
{
    char name[] = "terra";
    // The lookup ignores case, since "terra" finds "Terra". The label puts the planet's name in
    // capitals and leaves the system's as it is.
    EXPECT_EQ(planet_location_label(name), "TERRA/Sol");
    EXPECT_STREQ(name, "terra");
    EXPECT_EQ(planet_location_label("Pluto"), "");
    const std::string first = planet_location_label("Luna");
    planet_location_label("Terra");
    EXPECT_EQ(first, "LUNA/Sol") << "a label stays what it was when the next is made";
}

class DestinationTest : public NavitronTest {
protected:
    void SetUp() override
    {
        NavitronTest::SetUp();
        // Setting a course needs this officer on station; the pointer is kept so that a test can
        // take him off duty.
        officer_ = &kit_.place<NAVIGATIONS_OFFICER_CLASS>(4, 4, ASSIGN_ON_STATION, 3);
        std::snprintf(kit_.record->currentLocation, sizeof kit_.record->currentLocation, "Luna");
        kit_.record->career = 0;
        previous_destination = kit_.record->navPoint;
    }

    void click_at(int map_x, int map_y)
    {
        point_at(map_x, map_y);
        navitron_select_destination();
    }

    test_support::CrewRecordKit kit_;
    PERSON_CLASS* officer_ = nullptr;
};

TEST_F(DestinationTest, AClickSetsThePlanetAndASecondClickClearsIt)
{
    click_at(1440, 300);
    EXPECT_STREQ(kit_.record->navPoint, "Terra");
    ASSERT_NE(text_at_y(721), nullptr);
    EXPECT_EQ(text_at_y(721)->text, "TERRA/Sol");
    // Two pixels off still means Terra, and choosing the planet already set clears it. The text is
    // looked up again afterwards because the first result may no longer be the newest.
    click_at(1442, 302);
    EXPECT_STREQ(kit_.record->navPoint, "");
    EXPECT_EQ(text_at_y(721)->text, "- - - - -");
}

TEST_F(DestinationTest, NothingChangesOffTheChartAtTheLocationOrWithoutTheOfficerOrTheCareer)
{
    struct Case {
        const char* what;
        int x;
        int y;
        int16_t assignment;
        int16_t career;
    };
    // Each row spoils one condition and leaves the others good, so a row that sets a course points
    // at the check that failed.
    const Case cases[] = {
        {"empty space", 1000, 900, ASSIGN_ON_STATION, 0},
        {"the current location", 672, 300, ASSIGN_ON_STATION, 0},
        {"the officer off duty", 1440, 300, ASSIGN_OFF_DUTY, 0},
        {"a career that does not set the course", 1440, 300, ASSIGN_ON_STATION, 1},
    };
    for (const Case& c : cases) {
        officer_->assignment = c.assignment;
        kit_.record->career = c.career;
        click_at(c.x, c.y);
        EXPECT_STREQ(kit_.record->navPoint, "") << c.what;
    }
    for (const int16_t career : {2, 9}) {
        officer_->assignment = ASSIGN_ON_STATION;
        kit_.record->career = career;
        // The point has to be emptied before each click, as a second click on Terra would clear
        // the destination instead of setting it.
        kit_.record->navPoint[0] = '\0';
        click_at(1440, 300);
        EXPECT_STREQ(kit_.record->navPoint, "Terra") << "career " << career;
    }
}

// A press the window hands over while the keys are read, released by the next intake of messages.
int navitron_press_with_keys()
{
    navitron_pointer.mouse_buttons = 1;
    return 0;
}

int navitron_release_at_pump()
{
    navitron_pointer.mouse_buttons = 0;
    return 1;
}

void navitron_no_sleep(uint32_t) {}

TEST_F(DestinationTest, APressTakenInWithTheKeysAndReleasedAtTheNextIntakeIsAClick)
{
    // TearDown restores ui_host but not host_services, so this test saves and restores the latter
    // itself.
    const HostServices saved = host_services;
    host_services.pump_messages = navitron_release_at_pump;
    ui_host.next_key = navitron_press_with_keys;
    ui_host.sleep_ms = navitron_no_sleep;
    point_at(672 + 300, 300);
    // Placed exactly under the cursor and far from Luna, which is the current location and could
    // not be chosen.
    navitron_add_planet("Vega", 672 + 300, 300);
    // The press arrives with the keys of one frame and is gone at the message intake of the next.
    // A page that looked at the button only just after the intake would find it up both times and
    // miss the click.
    navitron_frame();
    navitron_frame();
    host_services = saved;
    EXPECT_STREQ(kit_.record->navPoint, "Vega");
}

}  // namespace
