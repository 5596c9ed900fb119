#include <gtest/gtest.h>

#include <algorithm>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "frontend/config_screen.h"
#include "frontend/popup_lists.h"
#include "frontend/screen_dispatch.h"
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
    FrontEndLinks saved_links = front_end_links;
};

// The leave tab of the configuration page.
constexpr int leave_x = 700;
constexpr int leave_y = 709;

TEST_F(DispatchTest, ConfigurationGoesBackToFlightOrEndsWhereItWasOpenedFromTheMenu)
{
    struct Case {
        int return_screen;
        int expected;
    };
    for (const Case c : {Case{screen_flight, screen_flight}, Case{screen_configuration, screen_quit}}) {
        return_screen = c.return_screen;
        window.hold(leave_x, leave_y, 1);
        EXPECT_EQ(config_screen(), c.expected) << c.return_screen;
    }
}

TEST_F(DispatchTest, ConfigurationFromFlightLeavesTheChainInFlight)
{
    window.hold(leave_x, leave_y, 1);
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
    for (const Case c : {Case{512 + 270, 0, screen_miscon}, Case{512 + 50, 1, screen_miscon}}) {
        exit_code = 0;
        active_screen = screen_miscon;
        // Cancelled, the scenario page opens again with its description; its accept button leads
        // to return_screen, here a code that ends the chain.
        return_screen = 21;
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
    arrow_bitmaps[0][0] = {16, 16, sentinel, 0};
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

TEST_F(DispatchTest, TheNavitronPlaceKeepsTheWholeLocationName)
{
    const test_support::TempDir dir;
    const test_support::ScopedWorkingDir in_dir(dir.path());
    ASSERT_TRUE(config_mgr.setupDefaults());
    for (const char* location : {"NEWCALEDONIA", "ALPHA CENTAURI PRIME", ""}) {
        config_mgr.setCurrentloc(location);
        active_screen = screen_navitron;
        front_end_prepare_screen();
        EXPECT_EQ(navitron_location, location[0] != '\0' ? location : "EARTH");
    }
}

}  // namespace
