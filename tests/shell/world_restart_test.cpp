// Freeing the world and building it again: what free_world leaves, the seeded random sequence,
// the craft slot the player's record chooses, the log lines by debug level and the launch request
// that the first frame answers.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/working_dir.h"
#include "hud/object_markers.h"
#include "mission/loadsave.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "scene/scene_switches.h"
#include "shell/front_switch.h"
#include "shell/player_start.h"
#include "shell/world_restart.h"
#include "ship/gamer.h"
#include "support/object_kit.h"
#include "support/scene_files.h"
#include "support/temp_dir.h"
#include "terrain/pte_interface.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/wings.h"

namespace {

// These values serve both as class indices and as positions in the type list that SetUp builds.
// That list carries no index of its own, so its entries must stand in the order used here.
enum : int { freeing_none, freeing_fighter, freeing_rock };

class FreeWorldTest : public testing::Test {
protected:
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", freeing_fighter, {"OBJECT"}),
                      class_of("ROCK", freeing_rock, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22), object_type("ROCK.3D", 6)});
        kit_.regions({"Sol", "Vega"});
        kit_.craft_slots();
        sol_ = kit_.region_named("Sol");
        vega_ = kit_.region_named("Vega");
    }

    void TearDown() override
    {
        free_regions();
        // One call need not clear the whole group list, so the flush is repeated until it reports
        // nothing done. The call in the condition does the work.
        while (flush_groups()) {
        }
    }

    test_support::ObjectKit kit_;
    region* sol_ = nullptr;
    region* vega_ = nullptr;
};

TEST_F(FreeWorldTest, RegionsAndEveryGroupGoTwiceOverAndSlotObjectsStay)
{
    region_load(sol_, false, false);
    region_load(vega_, false, false);
    for (region* where : {sol_, vega_}) {
        where->create_object(freeing_fighter, {}, {1, 0, 0});
        where->create_object(freeing_fighter, {100, 0, 0}, {101, 0, 0});
        dynamic* const rock = dynamic_allocate();
        rock->place(where, freeing_rock, nullptr);
        ASSERT_TRUE(where->insert_static(rock));
    }
    // This object is an element of the craft_slots array, not one from dynamic_allocate.
    // free_world has to take it off the region's list and leave its slot number as it is.
    dynamic* const fighter_slot = &craft_slots[1];
    fighter_slot->slot = 1;
    fighter_slot->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
    sol_->insert_object(fighter_slot, nullptr);
    // One group carries the keep flag and the other does not. Both ends of the group list must be
    // null afterwards, so the flag must not save a group here.
    object_group* const kept = group_create("KEPT.3DC");
    kept->flags |= OBJECT_GROUP_KEEP;
    group_link(kept);
    group_link(group_create("SPARE.3DC"));

    // A second call is what shutdown does after a game has already ended and freed its world.
    for (int call = 1; call <= 2; ++call) {
        free_world();
        EXPECT_EQ(loaded_regions, nullptr) << call;
        for (const region* where : {sol_, vega_}) {
            EXPECT_EQ(where->loaded, 0) << call;
            EXPECT_EQ(where->objects, nullptr) << call;
            EXPECT_EQ(where->statics, nullptr) << call;
            EXPECT_EQ(where->object_count, 0) << call;
        }
        EXPECT_EQ(group_newest, nullptr) << call << ": a kept group outlived the world";
        EXPECT_EQ(group_oldest, nullptr) << call;
    }
    EXPECT_EQ(fighter_slot->slot, 1) << "the slot's own record was touched";
    // A world built again after the free loads its scenes anew.
    EXPECT_EQ(region_load(sol_, false, false), sol_);
    EXPECT_NE(sol_->scene, nullptr);
    EXPECT_EQ(loaded_regions, sol_);
}

// Object types of the restart world; each is the concrete index of its class.
enum : int16_t {
    restart_none,
    restart_carrier,
    restart_fighter,
    restart_none_class,   // a fighter class whose name is "NONE"
    restart_person,
    restart_rover,
    restart_crate,        // a type code that chooses no slot
};

// A small universe (Sol in space, Terra a planet surface), the craft slots and a player record
// starting in Sol, with the working directory in a temporary folder.
class RestartTest : public testing::Test {
protected:
    // The type list is in the order of the enum above, and the number beside each name picks the
    // craft slot: in the tests below 24 leads to slot 0, 22 to slot 1, 18 to slot 33 and 5 to slot
    // 66, while 4 leads to none. Tests that leave the asset class alone start as CARRIER, so in
    // slot 0.
    void SetUp() override
    {
        using test_support::class_of;
        using test_support::object_type;
        kit_.classes({class_of("OBJECT", 0, {}), class_of("CARRIER", restart_carrier, {"OBJECT"}),
                      class_of("FIGHTER", restart_fighter, {"OBJECT"}), class_of("NONE", restart_none_class, {"OBJECT"}),
                      class_of("PERSON", restart_person, {"OBJECT"}), class_of("ROVER", restart_rover, {"OBJECT"}),
                      class_of("CRATE", restart_crate, {"OBJECT"})});
        kit_.types({object_type("NONE.3D", 0), object_type("CARRIER.3D", 24), object_type("FIGHTER.3D", 22),
                    object_type("NONEFTR.3D", 22), object_type("PERSON.3D", 5), object_type("ROVER.3D", 18),
                    object_type("CRATE.3D", 4)});
        kit_.regions({"Sol", "Terra"});
        kit_.region_named("Terra")->surface_kind = 7;
        kit_.craft_slots();
        ASSERT_TRUE(config_mgr.setupDefaults());
        config_mgr.setExitOption(0);
        record_ = std::make_unique<GAMER_CLASS>();
        gamer = record_.get();
        set_text(gamer->assetClass, "CARRIER");
        set_text(gamer->assetModel, "NONE");
        set_text(gamer->startRegion, "Sol");
        set_text(gamer->scenarioFile, test_support::empty_mission_stem);
        player_craft = nullptr;
    }

    void TearDown() override
    {
        // free_world leaves the craft slots' own records alone, so the parts they hold are
        // released separately in the loop that follows. gamer is cleared after that, before
        // record_ is destroyed.
        free_world();
        for (int i = 0; i < craft_slot_count; ++i)
            craft_slots[i].free_parts(false);
        player_craft = nullptr;
        gamer = nullptr;
        pte_planet = nullptr;
        // The launch a restart asks for is not for the next test's frames.
        config_mgr.setExitOption(0);
    }

    // Taking the field by reference makes N the size of the array itself. snprintf ends the text
    // with a null and silently cuts what does not fit.
    template <size_t N>
    static void set_text(char (&field)[N], const char* text)
    {
        std::snprintf(field, N, "%s", text);
    }

    static int player_slot() { return player_craft != nullptr ? player_craft->slot : -1; }

    // The order of these members matters: in_dir_ is built from dir_.path(), so dir_ must come
    // first. Members are destroyed in reverse, which ends the scoped working directory before the
    // folder object goes.
    test_support::TempDir dir_;
    test_support::ScopedWorkingDir in_dir_{dir_.path()};
    test_support::ObjectKit kit_;
    std::unique_ptr<GAMER_CLASS> record_;
};

std::vector<int> restart_draws(int count)
{
    std::vector<int> draws;
    for (int i = 0; i < count; ++i)
        draws.push_back(game_rand());
    return draws;
}

// Thirteen numbers are drawn after the first restart, so the generator stands somewhere else when
// the second one begins. Getting the same eight again shows that restart seeds it rather than
// letting it run on.
TEST_F(RestartTest, TwoRestartsReplayTheSameRandomSequence)
{
    restart();
    const std::vector<int> first = restart_draws(8);
    ASSERT_NE(player_craft, nullptr);
    const vec3d first_place = player_craft->pos;
    restart_draws(5);
    restart();
    EXPECT_EQ(restart_draws(8), first);
    EXPECT_EQ(player_craft->pos.x, first_place.x);
    EXPECT_EQ(player_craft->pos.y, first_place.y);
}

struct craft_choice_case {
    const char* asset_class;
    const char* self_model;
    int slot;  // -1: no craft chosen
};

TEST_F(RestartTest, TheRecordsAssetClassOrSelfModelChoosesTheSlot)
{
    // The self model counts only when the asset class is exactly "NONE". "None" finds the class
    // called NONE, whose type has code 22, so the player gets slot 1 although PERSON.3D would have
    // given 66. The lower-case person.3d still finds PERSON.3D. A CRATE is a known type, but its
    // code 4 chooses no slot; NOWHERE.3D is no type at all.
    const craft_choice_case cases[] = {
        {"CARRIER", "", 0},
        {"FIGHTER", "", 1},
        // Only the exact marker falls back to the self model; "None" names a class.
        {"None", "PERSON.3D", 1},
        {"NONE", "person.3d", 66},
        {"NONE", "ROVER.3D", 33},
        {"CRATE", "", -1},
        {"NONE", "NOWHERE.3D", -1},
    };
    for (const craft_choice_case& c : cases) {
        set_text(gamer->assetClass, c.asset_class);
        set_text(gamer->selfModel, c.self_model);
        // When the record names no type, restart leaves player_craft as it was, so it is cleared
        // here to keep the slot of an earlier case out of the result.
        player_craft = nullptr;
        restart();
        EXPECT_EQ(player_slot(), c.slot) << c.asset_class << " / " << c.self_model;
        if (player_craft == nullptr)
            continue;
        const craft_control* const control = craft_control_of(player_craft);
        EXPECT_EQ(player_craft->region, kit_.region_named("Sol")) << c.asset_class;
        EXPECT_EQ(control->deploy_state, 1) << c.asset_class;
        EXPECT_EQ(control->launch_flag & 3, 3) << c.asset_class;
        // The craft type follows from the slot: 0 and 1 map to themselves, 33 to 3 and 66 to 4.
        // The -1 cases have already left this pass, so they cannot fall into the final 4.
        EXPECT_EQ(gamer->craftType, c.slot == 0 ? 0 : c.slot == 1 ? 1 : c.slot == 33 ? 3 : 4) << c.asset_class;
    }
}

TEST_F(RestartTest, ARecordNamingNoTypeKeepsThePlayersCraftAndSaysSo)
{
    set_text(gamer->assetClass, "NONE");
    set_text(gamer->selfModel, "NOWHERE.3D");
    player_craft = &craft_slots[17];
    const test_support::CapturedDebugLog log(1);
    restart();
    EXPECT_EQ(player_craft, &craft_slots[17]);
    EXPECT_NE(log.text().find("No object type for asset class 'NONE' or self model 'NOWHERE.3D'"), std::string::npos)
        << log.text();
}

TEST_F(RestartTest, LevelOneLogsTheEntryAndTheWingsAndLevelTwoEveryStepInOrder)
{
    set_text(gamer->dockLocation, "DOCK");
    const std::vector<std::string> every_line = {
        "Entering restart() @ 'DOCK'\n", "Freeing heap\n", "Initialise message queue\n", "Flushing regions\n",
        "Freeing visitor list\n", "Flushing groups\n", "pte_init()\n", "alliance_init()\n", "Initialise waypoints\n",
        "Loading start region\n", "Adding AG events\n", "Reset planets\n", "Initialise palette\n",
        "Leaving restart()\n",
    };
    for (const int level : {1, 2}) {
        const test_support::CapturedDebugLog log(level);
        restart();
        const std::string text = log.text();
        // The search for a line starts where the previous match ended, so level 2 passes only when
        // the lines come in this order. Other text may stand between them.
        size_t from = 0;
        for (const std::string& line : every_line) {
            const bool level_one_line = line.rfind("Entering", 0) == 0 || line.rfind("Adding AG", 0) == 0;
            const size_t at = text.find(line, from);
            if (level == 1 && !level_one_line) {
                EXPECT_EQ(text.find(line), std::string::npos) << "level 1 wrote " << line;
                continue;
            }
            ASSERT_NE(at, std::string::npos) << "level " << level << " misses or misorders " << line << text;
            from = at + line.size();
        }
    }
}

TEST_F(RestartTest, AScenarioStartAsksForTheLaunchOfItsRegionKindAndForgetsThePlayerChange)
{
    struct launch_case {
        const char* start_region;
        int launch_bit;
    };
    pte_planet_record planet;
    pte_planet = &planet;
    // Going in, the option is 0x2100. For Sol it must come out as 0x101 and for Terra as 0x102:
    // the 0x2000 bit is dropped, 0x100 is left alone, and the launch bit depends on whether the
    // region is in space or a planet surface.
    for (const launch_case c : {launch_case{"Sol", 1}, launch_case{"Terra", 2}}) {
        set_text(gamer->startRegion, c.start_region);
        config_mgr.setExitOption(0x2000 | 0x100);
        restart();
        EXPECT_EQ(config_mgr.getExitOption(), 0x100 | c.launch_bit) << c.start_region;
    }
}

TEST_F(RestartTest, ARestoredWorldKeepsTheLaunchRequestAndForgetsThePlayerChange)
{
    const std::string kept_dir = working_dir;
    working_dir = dir_.path().string();
    std::filesystem::create_directories(dir_.path() / "save");
    // This first restart builds the world that is then saved. Only after it does
    // loaded_profile_slot become 0, which makes the restarts in the loop restore that save instead
    // of starting the scenario.
    restart();
    loaded_profile_slot = 0;
    write_player_sav();
    ASSERT_TRUE(std::filesystem::exists(dir_.path() / "save/player.sav"));
    // The record starts in Sol, where a scenario start would ask for launch bit 1. A request of 0
    // that stays 0 and one of 2 that stays 2 therefore show that restoring adds nothing: 0x2102,
    // for example, becomes 0x102.
    for (const int launch : {0, 1, 2}) {
        config_mgr.setExitOption(0x2000 | 0x100 | launch);
        restart();
        EXPECT_EQ(config_mgr.getExitOption(), 0x100 | launch) << "a restored world asks for no launch of its own";
        EXPECT_EQ(player_slot(), 0) << "the save brings the player's craft back";
    }
    loaded_profile_slot = -1;
    working_dir = kept_dir;
}

TEST_F(RestartTest, TheStartFlagsOfTheLastGameAreCleared)
{
    start_at_sea_level = 1;
    start_on_pad = 1;
    restart();
    EXPECT_EQ(start_at_sea_level, 0);
    EXPECT_EQ(start_on_pad, 0) << "every later surface start would begin on the ground";
}

// A second game in one run starts from the defaults, not from what the player set in the first.
TEST_F(RestartTest, TheSettingsOfTheLastGameGoBackToTheirStart)
{
    time_of_day_offset = 90;
    map_zoom_level = 1;
    fleet_command_level = 1;
    full_light_toggle = 1;
    view_toggle = 1;
    restart();
    EXPECT_EQ(time_of_day_offset, 0);
    EXPECT_EQ(map_zoom_level, map_zoom_level_start);
    EXPECT_EQ(fleet_command_level, 0);
    EXPECT_EQ(full_light_toggle, 0);
    EXPECT_EQ(view_toggle, 0) << "a scenario starts in the first view";
}

TEST_F(RestartTest, WingGeneratorsLeaveAutomaticWingsOnWhenThereAreNone)
{
    // Turned off first, so that the 1 expected below must be restart's own doing.
    autogen = 0;
    const test_support::CapturedDebugLog log(1);
    restart();
    EXPECT_EQ(autogen, 1);
    EXPECT_NE(log.text().find("Adding AG events"), std::string::npos);
}

}  // namespace
