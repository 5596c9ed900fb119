// The profile page driven by the mouse: what a restore and a deletion leave in the configuration.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/config_mgr.h"
#include "core/working_dir.h"
#include "frontend/screen_dispatch.h"
#include "frontend/screen_dispatch_pages.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/profile_file.h"
#include "ship/profile_slots.h"
#include "ship/rooms.h"
#include "ship/screens.h"
#include "ship/ship_systems.h"
#include "support/temp_dir.h"
#include "ui_fixture.h"

namespace {

using frontend_test::MouseStep;

// Without art every button is the single point at its top left corner; the page's rows start at
// (82, 160) and its bottom buttons are delete, load and leave from the left. The confirmation's
// "yes" lies over its "no" in the middle of the screen, and is found first.
constexpr int profile_row_x = 82;
constexpr int profile_row_y = 160;
constexpr int slot_x = 512;
constexpr int slot_row_step = 45;
constexpr int bottom_y = 690;
constexpr int delete_x = 84;
constexpr int load_x = 194;
constexpr int leave_x = 304;
constexpr int prompt_x = 512;
constexpr int prompt_y = 384;
constexpr int restored_exit_option = 0x2000;

// A record that loads again: crew, rooms and systems set up, the player on the bridge.
GAMER_CLASS* new_record()
{
    auto* const record = new GAMER_CLASS();
    std::snprintf(record->name, sizeof record->name, "JANE ROE");
    std::snprintf(record->assetClass, sizeof record->assetClass, "NONE");
    for (int i = 0; i < gamer_ship_systems; ++i)
        ship_system_init(record->systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
    for (int n = 0; n < craft_records_per_kind; ++n) {
        record->fighters[n].init(n);
        record->shuttles[n].init(n);
        record->vehicles[n].init(n);
    }
    record->createCrew();
    record->buildRooms();
    record->placeSystems();
    record->crewMember(0)->setLocation(record->rooms.at(room_bridge));
    return record;
}

// A press and a release, long enough for a pass each.
void click(std::vector<MouseStep>& steps, int x, int y)
{
    steps.push_back({60, x, y, 1});
    steps.push_back({60, x, y, 0});
}

class ProfileManagerPage : public frontend_test::UiTest {
protected:
    void SetUp() override
    {
        working_dir = dir_.path().string();
        ASSERT_TRUE(config_mgr.setupDefaults());
        config_mgr.setPlayerProfile(0);
        config_mgr.setExitOption(0);
        front_end_links.frame_exit_code = &exit_code_;
        gamer = new_record();
        ASSERT_EQ(gamer->saveProfile(0), 0);
    }

    void TearDown() override
    {
        delete gamer;
        gamer = nullptr;
        front_end_links.frame_exit_code = nullptr;
        working_dir.clear();
        config_mgr.setPlayerProfile(0);
    }

    // Runs the page in its load mode with the clicks, then leaves.
    void run_page(std::vector<MouseStep> steps)
    {
        click(steps, leave_x, bottom_y);
        steps.push_back({1, -1, -1, 0});
        window.script(steps);
        profile_manager_screen(profile_manager_load);
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    int exit_code_ = 0;
};

TEST_F(ProfileManagerPage, RestoringASlotOfTheSameProfileAsksForTheRestart)
{
    profile_slot_save(3, "KEPT");
    ASSERT_TRUE(std::filesystem::exists(dir_.path() / "save/player0.sg3"));

    struct Case {
        const char* what;
        bool pick_slot;
        int exit_option;
    };
    for (const Case& c : {Case{"the profile alone", false, 0}, Case{"slot 3", true, restored_exit_option}}) {
        config_mgr.setExitOption(-1);
        std::vector<MouseStep> steps;
        click(steps, profile_row_x, profile_row_y);
        if (c.pick_slot)
            click(steps, slot_x, profile_row_y + 3 * slot_row_step);
        click(steps, load_x, bottom_y);
        click(steps, prompt_x, prompt_y);
        window.script(steps);
        profile_manager_screen(profile_manager_load);
        EXPECT_EQ(config_mgr.getExitOption(), c.exit_option) << c.what;
        EXPECT_EQ(config_mgr.getPlayerProfile(), 0) << c.what;
        ASSERT_NE(gamer, nullptr) << c.what;
    }
}

TEST_F(ProfileManagerPage, DeletingTheCurrentProfileLeavesNoProfileChosen)
{
    std::vector<MouseStep> steps;
    click(steps, profile_row_x, profile_row_y);
    click(steps, delete_x, bottom_y);
    click(steps, prompt_x, prompt_y);
    run_page(steps);
    EXPECT_EQ(config_mgr.getPlayerProfile(), profile_none);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "save/player0.sgd"));
}

}  // namespace
