/*
 * Takes the markets through their life: built from the chart's bases and the item definitions,
 * priced, restocked, drifted, saved and restored. markets_init reads the global bases and items,
 * so a test adds its bases first and calls it again after changing them. Stocks and steps depend
 * on random draws; the tests either fix a coming draw and expect an exact number, or repeat rounds
 * and check bounds. Saved records go by launch base name, so the record tests set up launch bases
 * as well and compare the result with a copy of the markets.
 */
#include "ship/markets.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>
#include <vector>

#include "core/item_defs.h"
#include "core/launch_bases.h"
#include "core/nav_chart.h"
#include "ship/gamer.h"
#include "support/game_data_fixture.h"
#include "support/random_draws.h"

namespace {

constexpr uint32_t game_start_minute = 18544140;

// Every item costs 1000 and has type AA unless a test changes it, so a price is ten times the
// percentage applied to it.
class MarketsTest : public GameDataFixture {
protected:
    void SetUp() override
    {
        mount();
        items.assign(item_def_count, ItemDef{});
        for (ItemDef& item : items) {
            item.price = 1000;
            item.maximum_inventory = 100;
            std::strcpy(item.item_type, "AA");
        }
        item_defs = items.data();
    }

    void TearDown() override
    {
        // The global points into this fixture's vector and has to be cleared before the vector is
        // destroyed.
        item_defs = nullptr;
        GameDataFixture::TearDown();
    }

    // Each point of bias adds 10 to the base's starting price level of 100, so a bias of 3 gives
    // 130. `special` decides whether the base trades in special goods.
    void add_base(const char* name, int supply, const char* type, int bias, bool special)
    {
        NavBase base;
        base.name = name;
        base.supply_level = static_cast<uint8_t>(supply);
        std::strcpy(base.type_code, type);
        base.price_bias = static_cast<uint8_t>(bias);
        base.special_goods = special ? 1 : 0;
        nav_bases.push_back(base);
        // The count is kept beside the vector and must follow each base added.
        nav_base_count = static_cast<int>(nav_bases.size());
    }

    // Launch bases named like the chart bases, in the same order, with the closing entry.
    void name_launch_bases(std::initializer_list<const char*> names)
    {
        launch_base_defs.clear();
        for (const char* name : names)
            launch_base_defs.push_back(LaunchBaseDef{name, "", "", "", "", "", ""});
        launch_base_defs.emplace_back();
    }

    std::vector<ItemDef> items;
};

// Both ends are included. A base without special goods neither stocks nor prices these items.
bool is_special_good(int item)
{
    return item >= 416 && item <= 434;
}

// Ten items, directly after the special goods. They are priced from the start, but no market
// stocks them until restocking brings them in.
bool is_special_device(int item)
{
    return item >= 435 && item <= 444;
}

TEST_F(MarketsTest, OneMarketPerBaseAndNoneWithoutBasesOrItems)
{
    markets_init();
    EXPECT_TRUE(markets.empty());
    add_base("A", 10, "AA", 0, true);
    add_base("B", 10, "AA", 3, true);
    markets_init();
    ASSERT_EQ(markets.size(), 2u);
    EXPECT_EQ(markets[1].base_index, 1);
    EXPECT_FLOAT_EQ(markets[0].price_level, 100.0f);
    EXPECT_FLOAT_EQ(markets[1].price_level, 130.0f);
    // Missing item definitions do not just stop the rebuild: the two markets that already exist
    // are dropped.
    item_defs = nullptr;
    markets_init();
    EXPECT_TRUE(markets.empty());
}

TEST_F(MarketsTest, TheStockLimitFollowsMaximumInventoryAndSupplyLevel)
{
    struct Case {
        int16_t max_inventory;
        int supply;
        int limit;
    };
    // The limit is a tenth of the maximum inventory, rounded down, times the supply level plus 10:
    // 1000 and 40 give 100 x 50 = 5000. 32767 and 90 would give 327600 and are held at 50000; zero
    // and negative products are raised to 2.
    const Case cases[] = {
        {19, 0, 10},         // 19 / 10 = 1, times 10
        {1000, 40, 5000},
        {32767, 90, 50000},  // clamped above
        {5, 0, 2},           // clamped below
        {-40, 5, 2},
    };
    add_base("A", 0, "AA", 0, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max_inventory);
        for (ItemDef& item : items)
            item.maximum_inventory = c.max_inventory;
        nav_bases[0].supply_level = static_cast<uint8_t>(c.supply);
        markets_init();
        int highest = 0;
        for (int i = 0; i < market_item_count; ++i) {
            ASSERT_GE(markets[0].stock[i], 0) << i;
            ASSERT_LE(markets[0].stock[i], c.limit) << i;
            highest = std::max(highest, markets[0].stock[i]);
        }
        // With so many items some draw should come close to the limit. The 1 taken off leaves room
        // for rounding at small limits: for 10 the highest stock must reach 8, for 2 it may be 0.
        EXPECT_GE(highest, c.limit * 9 / 10 - 1);
        // The exact check is made for limits up to the top draw, 32767, which leaves out the case
        // of 50000.
        if (c.limit <= 32767) {
            // The top draw gives the limit itself.
            set_coming_draw(1, 32767);
            market_stock_init(markets[0]);
            EXPECT_EQ(markets[0].stock[0], c.limit);
        }
    }
}

TEST_F(MarketsTest, TheFavouredTypeIsCheaperAndOtherTypesAreStockedMore)
{
    add_base("A", 0, "AA", 3, true);
    // With a supply level of 0, a maximum inventory of 19 gives a limit of 10, small enough to
    // follow the rounding by hand.
    items[0].maximum_inventory = 19;
    items[1].maximum_inventory = 19;
    std::strcpy(items[1].item_type, "BB");
    markets_init();
    const Market& market = markets[0];
    EXPECT_EQ(market.price[0], 1200);  // 1000 x (130 - 10) / 100
    EXPECT_EQ(market.price[1], 1400);  // 1000 x (130 + 10) / 100

    struct Case {
        int draw;
        int stock;
    };
    // Item 1's limit is 10: its stock is the draw's share of it, times 5 / 4, at least 1.
    for (const Case c : {Case{32767, 12}, Case{0, 1}, Case{16384, 6}}) {
        // Stocks are drawn in item order, so the second coming draw belongs to item 1. The top
        // draw gives 10 x 5 / 4 = 12, the middle one 5 x 5 / 4 = 6, and a draw of 0 is raised to
        // 1.
        set_coming_draw(2, c.draw);
        market_stock_init(markets[0]);
        EXPECT_EQ(markets[0].stock[1], c.stock) << c.draw;
    }
}

TEST_F(MarketsTest, SpecialGoodsOnlyAtTheirBasesAndSpecialDevicesStartEmpty)
{
    add_base("Plain", 50, "AA", 0, false);
    add_base("Special", 50, "AA", 0, true);
    markets_init();
    for (int i = 0; i < market_slot_count; ++i) {
        const Market& plain = markets[0];
        const Market& special = markets[1];
        if (i >= market_item_count) {
            EXPECT_EQ(plain.stock[i], 0) << i;
            EXPECT_EQ(plain.price[i], 0) << i;
        } else if (is_special_good(i)) {
            EXPECT_EQ(plain.stock[i], 0) << i;
            EXPECT_EQ(plain.price[i], 0) << i;
            // 900 is the favoured price at level 100: 1000 x (100 - 10) / 100.
            EXPECT_EQ(special.price[i], 900) << i;
        } else if (is_special_device(i)) {
            // Unlike the special goods, the devices have a price even at a plain base; just their
            // stock is zero.
            EXPECT_EQ(plain.stock[i], 0) << i;
            EXPECT_EQ(special.stock[i], 0) << i;
            EXPECT_EQ(plain.price[i], 900) << i;
        }
    }
}

TEST_F(MarketsTest, PricesFollowThePriceLevel)
{
    add_base("Plain", 50, "AA", 0, false);
    std::strcpy(items[7].item_type, "BB");
    markets_init();
    // The level is set directly, so the prices are stale until market_update_prices runs.
    markets[0].price_level = 200.0f;
    market_update_prices(markets[0]);
    EXPECT_EQ(markets[0].price[0], 1900);
    EXPECT_EQ(markets[0].price[7], 2100);
    // Repricing must not give a price to what the base does not sell: 420 is a special good, and
    // this base is plain.
    EXPECT_EQ(markets[0].price[420], 0);
    EXPECT_EQ(markets[0].price[461], 0);
}

TEST_F(MarketsTest, RestockMovesOnlyTheTableRangesWithinTheirSteps)
{
    struct Range {
        int first;
        int last;
        int min;
        int max;
    };
    // First and last item of each range, then the least and greatest amount one restock may move a
    // stock, up or down.
    const Range ranges[] = {
        {0, 41, 100, 5000}, {42, 82, 100, 2500}, {83, 94, 100, 1000}, {95, 256, 50, 500},
        {257, 289, 100, 1000}, {290, 344, 50, 500}, {349, 361, 10, 100}, {362, 391, 25, 100},
        {392, 415, 100, 1000},
    };
    add_base("Plain", 50, "AA", 0, false);
    markets_init();
    Market& market = markets[0];
    for (int round = 0; round < 20; ++round) {
        // 10000 lies far enough from both ends that the largest step, 5000, is never cut short; a
        // cut step could fall under the range's minimum.
        std::fill(market.stock, market.stock + market_slot_count, 10000);
        market_restock(0);
        for (int i = 0; i < market_slot_count; ++i) {
            const auto range = std::find_if(std::begin(ranges), std::end(ranges),
                                            [i](const Range& r) { return i >= r.first && i <= r.last; });
            const int change = std::abs(market.stock[i] - 10000);
            if (range == std::end(ranges)) {
                // 345-348, the special goods of a plain base, the special devices before their
                // time, 445-460 and the unused places.
                ASSERT_EQ(change, 0) << i;
            } else {
                ASSERT_GE(change, range->min) << i;
                ASSERT_LE(change, range->max) << i;
            }
        }
    }
    // There is one market, number 0. Numbers outside the list have no expectation beyond
    // returning.
    market_restock(1);
    market_restock(-1);
}

TEST_F(MarketsTest, RestockedStocksStayWithinTheirLimits)
{
    add_base("Special", 50, "AA", 0, true);
    markets_init();
    Market& market = markets[0];
    // Starting at both ends makes steps that would leave the range likely: down from 0 and up from
    // the limit.
    for (const int32_t start : {0, market_stock_limit}) {
        for (int round = 0; round < 20; ++round) {
            std::fill(market.stock, market.stock + market_item_count, start);
            market_restock(0);
            for (int i = 0; i < market_item_count; ++i) {
                ASSERT_GE(market.stock[i], 0) << i;
                ASSERT_LE(market.stock[i], market_stock_limit) << i;
            }
        }
    }
}

TEST_F(MarketsTest, SpecialDevicesAppearOneAtATimeAfterTheFirstDays)
{
    GAMER_CLASS record;
    // The restock reads the clock through this global. It points to a local record, so it is set
    // back to null at the end of the test.
    gamer = &record;
    add_base("Special", 50, "AA", 0, true);
    markets_init();
    Market& market = markets[0];
    // Counts the devices with a stock of exactly 1; 445 is one past the last of them.
    const auto devices = [&market] { return std::count(market.stock + 435, market.stock + 445, 1); };

    // 4320 minutes are three days of 1440. One minute earlier, even 200 restocks must bring in no
    // device.
    record.clock = game_start_minute + 4319;
    for (int round = 0; round < 200; ++round)
        market_restock(0);
    EXPECT_EQ(devices(), 0);

    record.clock = game_start_minute + 4320;
    int previous = 0;
    for (int round = 0; round < 200; ++round) {
        market_restock(0);
        // One restock may add at most one device, however many are still absent. After 200 rounds
        // all ten are expected.
        ASSERT_LE(devices(), previous + 1);
        previous = static_cast<int>(devices());
    }
    EXPECT_EQ(previous, 10);
    gamer = nullptr;
}

TEST_F(MarketsTest, ThePriceLevelDriftsWithinItsBoundsAndResetsComeRound)
{
    add_base("A", 50, "AA", 0, true);
    markets_init();
    Market& market = markets[0];
    struct Case {
        float level;
        float low;
        float high;
    };
    // Low levels are held to between 7 and 14 and high ones to between 475 and 525, while a level
    // of 100 does not move at all. With 0 as the second argument the countdown stays at 5000.
    for (const Case c : {Case{8.0f, 7.0f, 14.0f}, Case{480.0f, 475.0f, 525.0f}, Case{100.0f, 100.0f, 100.0f}}) {
        market.price_level = c.level;
        market.reset_countdown = 5000;
        market_drift(market, 0);
        EXPECT_GE(market.price_level, c.low) << c.level;
        EXPECT_LE(market.price_level, c.high) << c.level;
        EXPECT_EQ(market.reset_countdown, 5000);
    }
    // Continues from the last case, level 100 and countdown 5000. After each tick the countdown
    // has to lie in the range of a fresh one, 3600 to 10800, and the level and drift value within
    // their bounds.
    for (int round = 0; round < 2000; ++round) {
        markets_tick(200000);
        ASSERT_GE(market.price_level, 7.0f);
        ASSERT_LE(market.price_level, 525.0f);
        ASSERT_GE(market.reset_countdown, 3600);
        ASSERT_LE(market.reset_countdown, 10800);
        ASSERT_GE(market.drift_value, 0.0f);
        ASSERT_LE(market.drift_value, 1.0f);
    }
}

// Adds three named markets, their saved bytes and a copy to compare with. Levels, stocks and
// prices are made to differ by market and by slot, so that a mixed up record or a shifted slot
// shows.
class MarketRecordsTest : public MarketsTest {
protected:
    void SetUp() override
    {
        // The items and the mounted data must be there before the bases are added and the markets
        // built.
        MarketsTest::SetUp();
        add_base("Terra Station", 50, "AA", 0, true);
        add_base("Luna Base", 50, "AA", 1, false);
        add_base("Vega Yard", 50, "AA", 2, true);
        name_launch_bases({"Terra Station", "Luna Base", "Vega Yard"});
        markets_init();
        for (std::size_t m = 0; m < markets.size(); ++m) {
            markets[m].price_level = 300.0f + static_cast<float>(m);
            for (int i = 0; i < market_slot_count; ++i) {
                markets[m].stock[i] = static_cast<int32_t>(m * 1000 + i);
                markets[m].price[i] = static_cast<int32_t>(m * 7 + i);
            }
        }
        // Copied after the test values are in place, so the copy and the bytes in `image` describe
        // the same state.
        saved = markets;
        std::ostringstream out;
        markets_save(out);
        image = out.str();
    }

    bool restore(const std::string& bytes)
    {
        std::istringstream in(bytes);
        return markets_restore(in);
    }

    // The reset countdown and the drift value are not compared.
    static void expect_equal(const Market& a, const Market& b)
    {
        EXPECT_FLOAT_EQ(a.price_level, b.price_level);
        EXPECT_EQ(a.base_index, b.base_index);
        EXPECT_TRUE(std::equal(a.stock, a.stock + market_slot_count, b.stock));
        EXPECT_TRUE(std::equal(a.price, a.price + market_slot_count, b.price));
    }

    // Offset of the first record's price level, base index and stocks.
    static constexpr std::size_t level_at = 2 + 13;
    // These offsets rest on the first name being 13 letters long behind its 2 length bytes;
    // another first base would shift them all.
    static constexpr std::size_t base_index_at = level_at + 4;
    static constexpr std::size_t stocks_at = base_index_at + 4;

    std::vector<Market> saved;
    std::string image;
};

TEST_F(MarketRecordsTest, RecordsAreWrittenUnderTheLaunchBaseNames)
{
    // Each record is a 2-byte length, the name without a closing zero, and 3720 bytes: 4 for the
    // level, 4 for the base index, then stocks and prices. A length of 0 closes the list.
    ASSERT_EQ(image.size(), (2 + 13 + 3720) + (2 + 9 + 3720) + (2 + 9 + 3720) + 2);
    // The sizes are given because the strings contain zero bytes, at which a plain literal would
    // end.
    EXPECT_EQ(image.substr(0, 15), std::string("\x0D\x00", 2) + "Terra Station");
    EXPECT_EQ(image.substr(level_at, 4), std::string("\x00\x00\x96\x43", 4));  // 300.0f
    EXPECT_EQ(image.substr(base_index_at, 4), std::string("\x00\x00\x00\x00", 4));
    // Slot 1 of the first market holds 0 x 1000 + 1, written with the low byte first.
    EXPECT_EQ(image.substr(stocks_at + 4, 4), std::string("\x01\x00\x00\x00", 4));
    EXPECT_EQ(image.substr(image.size() - 2), std::string("\x00\x00", 2));
}

TEST_F(MarketRecordsTest, RestoreBringsBackEveryMarket)
{
    // Overwrites the test values with fresh ones, so that equality can come from the bytes alone.
    markets_init();
    ASSERT_TRUE(restore(image));
    ASSERT_EQ(markets.size(), saved.size());
    for (std::size_t m = 0; m < markets.size(); ++m)
        expect_equal(markets[m], saved[m]);
    EXPECT_EQ(fatal_log(), "");
}

TEST_F(MarketRecordsTest, ABaseMissingFromTheLaunchBasesIsSkipped)
{
    // Records are matched by name, not by place. Luna Base finds no launch base and is dropped,
    // and the third record goes to market 1, the place of Vega Yard in the new list.
    name_launch_bases({"Terra Station", "Vega Yard", "New Base"});
    ASSERT_TRUE(restore(image));
    expect_equal(markets[0], saved[0]);
    expect_equal(markets[1], saved[2]);
    // No record names New Base, so this market keeps a starting level of 100 + 2 x 10 and not the
    // 302 it had before: restoring builds the markets anew first.
    EXPECT_FLOAT_EQ(markets[2].price_level, 120.0f);
}

TEST_F(MarketRecordsTest, MarketsWithoutALaunchBaseNameAreLeftOut)
{
    name_launch_bases({"Terra Station"});
    std::ostringstream out;
    markets_save(out);
    // One record and the closing length. The other two markets have no launch base at their place
    // and are not written.
    EXPECT_EQ(out.str().size(), 2 + 13 + 3720 + 2u);
    launch_base_defs.clear();
    std::ostringstream none;
    markets_save(none);
    EXPECT_EQ(none.str(), std::string("\x00\x00", 2));
}

TEST_F(MarketRecordsTest, TruncatedOrDamagedRecordsAreRefusedAndTheMarketsStartAfresh)
{
    // Overwrites bytes in a copy without changing its length, so each damaged image differs from
    // the good one in a single field.
    const auto patched = [this](std::size_t at, std::string_view bytes) {
        std::string copy = image;
        copy.replace(at, bytes.size(), bytes);
        return copy;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    std::string nan_bytes(4, '\0');
    std::memcpy(nan_bytes.data(), &nan, 4);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Without the closing length all three records are whole, yet the restore is still refused.
    // The chart has bases 0 to 2, which makes 3 the first index outside it.
    const Case cases[] = {
        {"empty", ""},
        {"half a length", image.substr(0, 1)},
        {"inside the name", image.substr(0, 8)},
        {"inside the record", image.substr(0, 100)},
        {"without the closing length", image.substr(0, image.size() - 2)},
        {"a name far too long", patched(0, std::string("\xFF\x7F", 2))},
        {"a base index outside the chart", patched(base_index_at, std::string("\x03\x00\x00\x00", 4))},
        {"a negative base index", patched(base_index_at, std::string("\xFF\xFF\xFF\xFF", 4))},
        {"a price level that is no number", patched(level_at, nan_bytes)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so that the log must hold exactly one message, the one from this
        // restore.
        files.clearDataErrors();
        EXPECT_FALSE(restore(c.bytes));
        EXPECT_EQ(fatal_log(), "Market records of the profile are damaged\n");
        ASSERT_EQ(markets.size(), 3u);
        // Back at the starting level and not the saved 300: records read before the damage was met
        // are not kept.
        EXPECT_FLOAT_EQ(markets[0].price_level, 100.0f);
        EXPECT_LE(markets[0].stock[1], 5000);
    }
}

TEST_F(MarketRecordsTest, RestoredStocksAndPricesAreKeptWithinTheirLimits)
{
    std::string damaged = image;
    // Stock 0 becomes -1, stock 1 the largest 32-bit number and price 0 becomes -100. Such amounts
    // are brought back into range, while a bad level or base index refuses the whole restore.
    damaged.replace(stocks_at, 4, std::string("\xFF\xFF\xFF\xFF", 4));
    damaged.replace(stocks_at + 4, 4, std::string("\xFF\xFF\xFF\x7F", 4));
    damaged.replace(stocks_at + 4 * market_slot_count, 4, std::string("\x9C\xFF\xFF\xFF", 4));
    ASSERT_TRUE(restore(damaged));
    EXPECT_EQ(markets[0].stock[0], 0);
    EXPECT_EQ(markets[0].stock[1], market_stock_limit);
    EXPECT_EQ(markets[0].price[0], 0);
}

}  // namespace
