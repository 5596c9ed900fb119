// The bridge between flight and the front end: the location stored on the way, a change of
// player, the screens that end the game, the profile save, and the sound and control settings
// the next flight starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/config_mgr.h"
#include "core/region_table.h"
#include "core/working_dir.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "shell/controller_input.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/sound_settings.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "sound/game_sound.h"
#include "sound/sound_manager.h"
#include "support/fake_sound.h"
#include "support/temp_dir.h"

namespace {

class FrontSwitchTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(config_mgr.setupDefaults());
        working_dir = dir_.path().string();
        gamer = &record_;
        region_.name = "ALPHAZ";
        craft_.region = &region_;
        player_craft = &craft_;
        active_screen = return_screen = screen_flight;
        loaded_profile_slot = 0;
    }

    void TearDown() override
    {
        // Entering flight builds the missile loads of the slots an earlier test left deployed;
        // a later test's fresh slots would drop them.
        for (int slot = 0; slot < craft_slot_count; ++slot) {
            delete[] craft_slots[slot].missile_load;
            craft_slots[slot].missile_load = nullptr;
        }
        gamer = nullptr;
        player_craft = nullptr;
        working_dir.clear();
        loaded_profile_slot = -1;
        config_mgr.setupDefaults();
        config_mgr.setExitOption(0);
    }

    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    GAMER_CLASS record_;
    region region_{};
    dynamic craft_;
};

TEST_F(FrontSwitchTest, TheLocationIsTheRegionNameWithoutASpaceRegionsFinalZ)
{
    const struct {
        const char* name;
        uint8_t surface_kind;
        const char* stored;
    } cases[] = {{"ALPHAZ", 0, "ALPHA"}, {"Siriusz", 0, "Sirius"}, {"Sol", 0, "Sol"},
                 {"TERRAZ", 7, "TERRAZ"}, {"", 0, ""}};
    for (const auto& c : cases) {
        region_.name = c.name;
        region_.surface_kind = c.surface_kind;
        store_location_name();
        EXPECT_STREQ(record_.currentLocation, c.stored) << c.name;
    }
}

TEST_F(FrontSwitchTest, AChangeOfPlayerSavesTheWorldAndMakesTheFrameLoopRebuildIt)
{
    config_mgr.setExitOption(0x2000 | 1);
    EXPECT_EQ(frontend_enter(), frame_exit_code);
    EXPECT_EQ(config_mgr.getExitOption(), 1);
    EXPECT_EQ(loaded_profile_slot, -1);
    EXPECT_STREQ(record_.currentLocation, "ALPHA");
}

TEST_F(FrontSwitchTest, AScreenThatIsNoneOfTheFrontEndsEndsTheGame)
{
    active_screen = 3;
    EXPECT_EQ(frontend_enter(), 1);
    EXPECT_EQ(active_screen, 3) << "the screen goes back to the one shown before";
}

TEST_F(FrontSwitchTest, TheProfileSaveWritesTheProfileButNothingInInstantAction)
{
    config_mgr.setPlayerProfile(3);
    record_.gameMode = game_mode_instant_action;
    EXPECT_TRUE(profile_save(0));
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "save" / "player3.sgd"));

    record_.gameMode = game_mode_campaign;
    active_screen = screen_roster;
    dir_.write("save/player.log", "");
    EXPECT_TRUE(profile_save(0));
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "save" / "player3.sgd"));
    EXPECT_EQ(return_screen, screen_roster);
    EXPECT_NE(dir_.read("save/player.log").find("Save Game Profile 3"), std::string::npos);
}

// Settings changed where nothing restarted the sound, and a hat mode switched over in the last
// flight, reach the next flight when its world is built.
TEST_F(FrontSwitchTest, TheNextFlightStartsWithTheSoundAndControlSettingsAsTheyAreNow)
{
    sound_device = std::make_unique<test_support::FakeSoundDevice>();
    config_mgr.setBool("SoundFX", true);
    config_mgr.setBool("Music", true);
    config_mgr.setInt("PrimaryHatMode", 1);
    restart_sound();
    control_open();
    input_control.hat_mode = 0;
    config_mgr.setBool("SoundFX", false);
    config_mgr.setBool("Music", false);

    apply_sound_and_control_settings();
    EXPECT_EQ(sfx_enabled, 0);
    EXPECT_EQ(music_enabled, 0);
    EXPECT_EQ(input_control.hat_mode, 1);
    sound_device_delete();
}

}  // namespace
