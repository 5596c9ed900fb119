// Every file the item kinds of the demo data name is in the built demo data: the model each kind
// is drawn from (the jetpack's for every body type) and thrown as, the shot model of each mode,
// and every sound a kind plays in each of its modes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "ai/fp_grenades.h"
#include "ai/item_manager.h"
#include "core/file_layer.h"
#include "core/fp_gear.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

constexpr int item_kit_body_types = 3;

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
        if (filesOpen_)
            fsmgr_shutdown();
    }

    std::unique_ptr<test_support::ScopedWorkingDir> here_;
    bool filesOpen_ = false;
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
