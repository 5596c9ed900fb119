/*
 * Checks how a GAMER_CLASS loads the game data tables and trades through its current market. The
 * loader tests write signed files, mount them and construct the global gamer; the constructor
 * already runs a load, and a later loadGameData() call runs another. The tables and markets are
 * globals shared by all these tests, so unload() has to empty them before the next record is
 * built. The market test needs no game data and works on a Market of its own.
 */
#include "ship/gamer.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "ship/markets.h"
#include "ship/ship_systems.h"
#include "support/game_data_fixture.h"
#include "support/game_process.h"

namespace {

// Pairs a file with the name the log uses for it and a check that its table is filled. The check
// is a function because the globals must be looked at when it is called, not when the list is
// built.
struct LineFileCase {
    const char* file;
    const char* upper;
    std::string content;
    std::function<bool()> loaded;
};

// The line files in the order the loader reads them, each with a small valid content.
std::vector<LineFileCase> line_files()
{
    // The order is part of the test: the failure test expects tables before the failing index to
    // be loaded and those from it onwards to be empty.
    return {
        {"systems.ini", "SYSTEMS.INI", "", [] { return system_defs != nullptr; }},
        {"items.ini", "ITEMS.INI", "", [] { return item_defs != nullptr; }},
        {"navchart.ini", "NAVCHART.INI",
         ":Sol,Terran,Earthcom,Core,1,1,0,SOL,0,0\n.Terra\n" +
             columns_line({{0, ","}, {1, "Terra Station"}, {16, "S"}, {19, "40"}, {21, "WP"}, {25, "1"}, {28, "1"}}) + "\n",
         [] { return !nav_systems.empty(); }},
        {"navdata.ini", "NAVDATA.INI", "LOC_TERRA,Terra,1\n", [] { return navdata_root != nullptr; }},
        {"soundfx.ini", "SOUNDFX.INI", "DVV01.WAV \"ready\"\n", [] { return !soundfx_entries.empty(); }},
        {"lbases.ini", "LBASES.INI", columns_line({{0, "Terra"}, {16, "Terra Station"}, {32, "MIXED"}}) + "\n",
         [] { return !launch_base_defs.empty(); }},
        {"loadouts.ini", "LOADOUTS.INI", "257,258,259,260,261,262,263,264,265,266\n",
         [] { return !loadouts.empty(); }},
    };
}

class GameDataLoaderTest : public GameDataFixture {
protected:
    // The tables are released first, while the base fixture's directory and files still exist.
    void TearDown() override
    {
        unload();
        GameDataFixture::TearDown();
    }

    // unloadGameData() leaves the markets in place, so they are cleared here separately. It may
    // run when no record exists: the check guards the call, and deleting a null pointer does
    // nothing.
    static void unload()
    {
        if (gamer != nullptr)
            gamer->unloadGameData();
        delete gamer;
        gamer = nullptr;
        markets.clear();
        fp_gear_table.clear();
    }

    void write_all() const
    {
        for (const LineFileCase& f : line_files())
            write_signed(f.file, f.content);
    }
};

TEST_F(GameDataLoaderTest, LoadsEveryTableAndBuildsTheMarkets)
{
    write_all();
    mount();
    // Construction alone fills the tables, so the files must be written and mounted before this
    // line.
    gamer = new GAMER_CLASS();
    for (const LineFileCase& f : line_files())
        EXPECT_TRUE(f.loaded()) << f.file;
    ASSERT_EQ(markets.size(), 1u);
    EXPECT_FLOAT_EQ(markets[0].price_level, 110.0f);
    // The two block files are optional: missing, they are not even logged.
    EXPECT_EQ(fatal_log(), "");
    EXPECT_EQ(gamer->loadGameData(), 0);

    // Unloading empties all the line-file tables but keeps the market that was built from them.
    gamer->unloadGameData();
    for (const LineFileCase& f : line_files())
        EXPECT_FALSE(f.loaded()) << f.file;
    EXPECT_EQ(markets.size(), 1u);
}

TEST_F(GameDataLoaderTest, TheFirstFailingLineFileStopsTheLoad)
{
    const std::vector<LineFileCase> cases = line_files();
    for (std::size_t failing = 0; failing < cases.size(); ++failing) {
        for (const bool missing : {true, false}) {
            SCOPED_TRACE(std::string(cases[failing].file) + (missing ? " missing" : " not signed"));
            // Every pass starts by writing the full set again, because the pass before removed one
            // file or left it unsigned.
            write_all();
            if (missing)
                std::filesystem::remove(dir.path() / cases[failing].file);
            else
                dir.write(cases[failing].file, cases[failing].content);
            mount();
            files.clearDataErrors();

            gamer = new GAMER_CLASS();
            const std::string message = missing ? std::string("unable to access ") + cases[failing].upper
                                                : std::string("File ") + cases[failing].upper + " authenticity verification failed";
            // The log is compared before loadGameData() is called again, as each failing load
            // writes its own message. Exactly one line shows that the loader did not go on to the
            // later files.
            EXPECT_EQ(fatal_log(), message + "\n");
            for (std::size_t i = 0; i < cases.size(); ++i)
                EXPECT_EQ(cases[i].loaded(), i < failing) << cases[i].file;
            EXPECT_TRUE(markets.empty());
            EXPECT_EQ(gamer->loadGameData(), 1);
            // Without this, tables filled in this pass would still count as loaded in the next
            // one, and the old record would leak.
            unload();
        }
    }
}

TEST_F(GameDataLoaderTest, ADamagedBlockFileIsLoggedButDoesNotStopTheLoad)
{
    write_all();
    // Written without a signature, unlike the files from write_all().
    dir.write("ItemMgr.ini", "WEAPON\n{\n}\n");
    mount();
    gamer = new GAMER_CLASS();
    EXPECT_EQ(gamer->loadGameData(), 0);
    // The message appears twice because two loads ran: one in the constructor and one by the
    // explicit call.
    EXPECT_EQ(fatal_log(), "File ItemMgr.INI authenticity verification failed\n"
                           "File ItemMgr.INI authenticity verification failed\n");
    EXPECT_EQ(markets.size(), 1u);
}

TEST_F(GameDataLoaderTest, ASecondLoadRereadsTheLaunchBasesAndLoadoutsButKeepsTheChart)
{
    write_all();
    mount();
    gamer = new GAMER_CLASS();
    // The new chart names a different first system, so still finding "Sol" afterwards proves the
    // chart was not read again. The loadouts go from one line to two, which shows that they were.
    write_signed("navchart.ini", ":Vega,,,,0,0,0,,0,0\n.Vega\n");
    write_signed("loadouts.ini", "1\n2\n");
    mount();
    EXPECT_EQ(gamer->loadGameData(), 0);
    EXPECT_STREQ(nav_systems[0].name, "Sol");
    EXPECT_EQ(loadouts.size(), 2u);
}

TEST_F(GameDataLoaderTest, TheDemoDataLoadsWithAMarketForEveryLaunchBase)
{
    for (const char* name : {"systems.ini", "items.ini", "navchart.ini", "navdata.ini", "soundfx.ini", "lbases.ini",
                             "loadouts.ini", "ItemMgr.ini", "FPGear.ini"}) {
        std::error_code error;
        std::filesystem::copy_file(test_support::demo_data_dir() / name, dir.path() / name, error);
        if (error)
            GTEST_SKIP() << "demo data not built";
    }
    mount();
    gamer = new GAMER_CLASS();
    EXPECT_EQ(gamer->loadGameData(), 0);
    EXPECT_EQ(fatal_log(), "");
    // At least one base is required, or the comparison by index below would pass without checking
    // anything.
    ASSERT_GT(nav_base_count, 0);
    ASSERT_EQ(markets.size(), static_cast<std::size_t>(nav_base_count));
    // Markets are saved under the launch-base name of their index.
    ASSERT_GE(launch_base_defs.size(), markets.size() + 1);
    for (int i = 0; i < nav_base_count; ++i)
        EXPECT_EQ(launch_base_defs[static_cast<std::size_t>(i)].name, nav_bases[static_cast<std::size_t>(i)].name) << i;
    EXPECT_EQ(loadouts.size(), 10u);
    EXPECT_FALSE(item_mgr_table.empty());
    EXPECT_FALSE(fp_gear_table.empty());
}

TEST(GamerMarketTest, TradesGoThroughTheCurrentMarketWithinTheStockLimits)
{
    const test_support::DefinitionFiles files;
    GAMER_CLASS record;
    // With no market set, stock reads as 0 and adding to it has no effect, instead of failing on
    // the null pointer.
    EXPECT_EQ(record.marketStock(0), 0);
    EXPECT_EQ(record.marketAddStock(0, 5), 0);

    Market market;
    market.stock[3] = 10;
    market.price[3] = 250;
    record.market = &market;
    EXPECT_EQ(record.marketStock(3), 10);
    EXPECT_EQ(record.marketPrice(3), 250);
    struct Case {
        int32_t start;
        int32_t delta;
        int32_t result;
    };
    // Results are held between 0 and market_stock_limit: 10 - 20 gives 0, and the limit less 5
    // plus 10 gives the limit. The two extreme deltas matter because the limit plus the largest
    // int32_t does not fit in 32 bits, so the sum must not wrap round to a negative stock.
    const Case cases[] = {
        {10, 5, 15},
        {10, -20, 0},
        {market_stock_limit - 5, 10, market_stock_limit},
        {market_stock_limit, std::numeric_limits<int32_t>::max(), market_stock_limit},
        {0, std::numeric_limits<int32_t>::min(), 0},
    };
    for (const Case& c : cases) {
        market.stock[3] = c.start;
        EXPECT_EQ(record.marketAddStock(3, c.delta), c.result) << c.start << " + " << c.delta;
        EXPECT_EQ(market.stock[3], c.result);
    }
    // market_item_count is the first number past the items, yet the market's array still has an
    // element there. It must be refused like -1, and the last check makes sure that element was
    // not changed.
    for (const int item : {-1, market_item_count, market_slot_count}) {
        EXPECT_EQ(record.marketAddStock(item, 5), 0) << item;
        EXPECT_EQ(record.marketStock(item), 0) << item;
        EXPECT_EQ(record.marketPrice(item), 0) << item;
    }
    EXPECT_EQ(market.stock[market_item_count], 0);
}

}  // namespace
