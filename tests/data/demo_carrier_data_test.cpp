// A commander's new game on the demo carrier: craft to command (fighters, shuttles each carrying
// an ATV and a drone), cargo in the hold, and bays that hold what the game starts with; on the
// demo cruiser too, the one weapon bay holds what the game starts with.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "core/random.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "support/definition_files.h"
#include "support/game_process.h"

namespace {

constexpr int carrier_data_scenario = 33;
constexpr int carrier_data_least_fighters = 4;
constexpr int carrier_data_shuttles = 2;
constexpr int carrier_data_bays = 4;

std::string carrier_data_file(const char* name)
{
    std::ifstream in(test_support::demo_data_dir() / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class DemoCarrierData : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const char* name : {"assets.ini", "items.ini", "systems.ini"}) {
            const std::string bytes = carrier_data_file(name);
            if (bytes.empty())
                GTEST_SKIP() << "demo data not built";
            files_.raw(name, bytes);
        }
        ASSERT_TRUE(files_.start());
        ASSERT_EQ(asset_manager.load("assets.ini"), 0);
        ASSERT_EQ(load_items_ini(), 0);
    }

    // A new game commanding the ship of the model.
    void start(const char* model)
    {
        game_srand(12345);
        gamer = &record_;
        std::snprintf(record_.assetModel, sizeof record_.assetModel, "%s", model);
        record_.newGame(carrier_data_scenario);
    }

    void expect_bays_fit() const
    {
        for (int bay = 0; bay < carrier_data_bays; ++bay) {
            SCOPED_TRACE(bay);
            EXPECT_GE(record_.bayFree(bay), 0) << "the bay is over-full";
        }
    }

    void TearDown() override
    {
        gamer = nullptr;
        asset_manager.parse("");
        item_defs_free();
        system_defs_free();
    }

    test_support::DefinitionFiles files_;
    GAMER_CLASS record_;
};

TEST_F(DemoCarrierData, TheCommanderHasCraftWithAtvsAndDronesAndCargoThatFitsEveryBay)
{
    start("icmk2.3d");
    const AssetClass* const carrier = record_.getAssetClass();
    ASSERT_NE(carrier, nullptr);
    EXPECT_GE(carrier->fighterClassCount(), carrier_data_least_fighters);
    ASSERT_EQ(carrier->shuttleClassCount(), carrier_data_shuttles);
    for (int n = 0; n < carrier_data_shuttles; ++n) {
        SCOPED_TRACE(n);
        EXPECT_LT(record_.shuttles[n].vehicle, carrier->vehicleClassCount()) << "no ATV aboard";
        EXPECT_LT(record_.shuttles[n].team, gamer_team_count) << "no drone aboard";
    }
    EXPECT_NE(record_.shuttles[0].team, record_.shuttles[1].team) << "two drones";

    int units = 0;
    for (const int16_t held : record_.cargo)
        units += held;
    EXPECT_GT(units, 0);
    expect_bays_fit();
}

TEST_F(DemoCarrierData, TheCruisersStartingLoadFitsItsBays)
{
    start("cruiser.3d");
    ASSERT_NE(record_.getAssetClass(), nullptr);
    expect_bays_fit();
}

}  // namespace
