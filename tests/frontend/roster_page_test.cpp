// The roster page run whole: its first page shows the player's statistics, and the screen menu's
// strip leaves it for another screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include "core/config_mgr.h"
#include "frontend/screen_dispatch_pages.h"
#include "frontend/ui_dropdown.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "support/temp_dir.h"
#include "tests/frontend/ui_fixture.h"

namespace {

class RosterPageTest : public frontend_test::UiTest {
protected:
    RosterPageTest()
    {
        EXPECT_TRUE(config_mgr.setupDefaults());
        gamer = record_.get();
        std::snprintf(record_->name, sizeof record_->name, "JOHN");
        std::snprintf(record_->assetClass, sizeof record_->assetClass, "CARRIER");
        record_->gameMode = 1;
    }
    ~RosterPageTest() override { gamer = nullptr; }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    std::unique_ptr<GAMER_CLASS> record_ = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
};

TEST_F(RosterPageTest, ShowsThePlayersStatisticsAndLeavesByTheScreenMenu)
{
    // As the dispatcher runs it: a screen picked from the menu ends the page only when it is
    // another screen.
    active_screen = screen_roster;
    ui_lock_screen_menu(0);
    // The strip at the top right; without art the drop-down is empty and a press picks its first
    // row, flight.
    window.script({{200, 700, 60, 0}, {60, 700, 60, 1}, {60, 700, 60, 0}, {1, -1, -1, 0}});
    EXPECT_EQ(roster_screen(), screen_flight);
    // The statistics' first value is the name with the age.
    const auto name = std::find_if(gfx.texts.begin(), gfx.texts.end(),
        [](const frontend_test::Text& text) { return text.text.rfind("JOHN/", 0) == 0; });
    EXPECT_NE(name, gfx.texts.end());
}

}  // namespace
