// Every file the item kinds of the demo data name is in the built demo data: the model each kind
// is drawn from (the jetpack's for every body type) and thrown as, the shot model of each mode,
// and every sound a kind plays in each of its modes; and what a kind fires or throws finds an
// object type that flies.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ai/fp_grenades.h"
#include "ai/fp_services.h"
#include "ai/item_manager.h"
#include "core/class_registry.h"
#include "core/file_layer.h"
#include "core/object_types.h"
#include "core/fp_gear.h"
#include "objects/launch_kinds.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

constexpr int item_kit_body_types = 3;
// Launch kinds up to this one fire a light round at its type's vmax; the later ones (guided
// rounds, grenades) launch a full object at its type's vmin.
constexpr int item_kit_light_launch_last = LAUNCH_FOOT_FIRST + 1;

class DemoItemKitData : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::filesystem::path data = test_support::demo_data_dir();
        if (!std::filesystem::exists(data / "ItemMgr.ini"))
            GTEST_SKIP() << "demo data not built";
        here_ = std::make_unique<test_support::ScopedWorkingDir>(data);
        ASSERT_TRUE(fsmgr_init());
        filesOpen_ = true;
        ItemMgrParser parser;
        ASSERT_EQ(parser.load("ItemMgr.ini"), 0);
        ASSERT_EQ(static_cast<int>(item_mgr_table.size()), dvItemMgr::kind_count);
    }

    void TearDown() override
    {
        item_mgr_table_free();
        if (typesLoaded_) {
            objdefs_free();
            class_free_all();
        }
        if (filesOpen_)
            fsmgr_shutdown();
    }

    std::unique_ptr<test_support::ScopedWorkingDir> here_;
    bool filesOpen_ = false;
    bool typesLoaded_ = false;
};

TEST_F(DemoItemKitData, EveryModelAKindIsDrawnFiredOrThrownAsIsThere)
{
    for (int kind = 0; kind < dvItemMgr::kind_count; ++kind) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        for (int body = 0; body < item_kit_body_types; ++body)
            EXPECT_TRUE(fsmgr_exists(item_model_name(kind, body))) << item_model_name(kind, body);
        const WeaponDef& def = item_mgr_table[static_cast<size_t>(kind)];
        for (int mode = 0; mode < def.mode_count; ++mode) {
            // The devices' modes fire nothing and name no shot.
            if (std::string(def.modes[mode].mode_text) != "0") {
                EXPECT_TRUE(fsmgr_exists(def.modes[mode].mode_text)) << def.modes[mode].mode_text;
            }
        }
        if (const char* const thrown = fp_thrown_model(kind)) {
            EXPECT_TRUE(fsmgr_exists(thrown)) << thrown;
        }
    }
}

bool item_kit_type_has_class(int type)
{
    for (int i = 0; i < class_count; ++i) {
        if (class_table[i].concrete_index == type)
            return true;
    }
    return false;
}

bool item_kit_light_launch(int kind, const WeaponMode& mode)
{
    const int how = item_kind_thrown(kind) ? LAUNCH_FOOT_LAST : fp_round_launch_kind(mode.ammo_item);
    return how <= item_kit_light_launch_last;
}

// A shot is launched as the object type whose model it names; without one nothing leaves the
// weapon. A guided round or a grenade is made as a full object, which stops the game without a
// class of its type. A light round flies reach / speed for the player, so a type without a reach
// never moves; a grenade's reach is its blast's.
TEST_F(DemoItemKitData, EveryShotAndThrownItemFindsAnObjectTypeThatFlies)
{
    class_load("objclass.dat");
    load_objdefs("objdefs.dat");
    typesLoaded_ = true;
    for (int kind = 0; kind < dvItemMgr::kind_count; ++kind) {
        const WeaponDef& def = item_mgr_table[static_cast<size_t>(kind)];
        for (int mode = 0; mode < def.mode_count; ++mode) {
            const char* const shot = item_kind_thrown(kind) ? fp_thrown_model(kind) : def.modes[mode].mode_text;
            if (std::string(shot) == "0")
                continue;
            SCOPED_TRACE("kind " + std::to_string(kind) + " mode " + std::to_string(mode) + ": " + shot);
            const int type = launch_type_by_model(shot);
            EXPECT_NE(type, 0);
            if (type == 0)
                continue;
            const objdef& launched = object_types[type];
            EXPECT_NE(launched.flags & OBJDEF_FLAG_MUNITION, 0);
            EXPECT_GT(launched.energy, 0);
            EXPECT_GT(launched.gun_range, 0);
            if (item_kit_light_launch(kind, def.modes[mode])) {
                EXPECT_GT(launched.vmax, 0);
            } else {
                EXPECT_GT(launched.vmin, 0);
                EXPECT_TRUE(item_kit_type_has_class(type));
            }
        }
    }
}

// The manager plays its sounds by number; the demo names say which they are, so a table whose
// entries are out of order plays the empty click on drawing.
constexpr const char* item_kit_sound_words[weapon_sound_count] = {
    "_FIRE", "_RELOAD", "_DRAW", "_HOLSTER", "_MODE", "_EMPTY"};

TEST_F(DemoItemKitData, EverySoundAKindPlaysIsThereUnderItsOwnName)
{
    for (int kind = 0; kind < dvItemMgr::kind_count; ++kind) {
        const int modes = item_mgr_table[static_cast<size_t>(kind)].mode_count;
        for (int sound = 0; sound < weapon_sound_count; ++sound) {
            for (int mode = 0; mode < modes; ++mode) {
                char name[gear_text_size + 8] = {};
                item_sound_file(kind, sound, mode, name, sizeof name);
                SCOPED_TRACE("kind " + std::to_string(kind) + " sound " + std::to_string(sound) + " mode " +
                             std::to_string(mode) + ": " + name);
                EXPECT_TRUE(fsmgr_exists(name));
                EXPECT_NE(std::string(name).find(item_kit_sound_words[sound]), std::string::npos);
            }
        }
    }
}

}  // namespace
