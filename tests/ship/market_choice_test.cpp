// The market the player trades at is the one of the base he is at.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/item_defs.h"
#include "core/nav_chart.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "support/crew_record_kit.h"

namespace {

// Base 1 has type BB and item 5 has type AA, so the item is unfavoured there. Market 1 gets a
// price level but no prices.
class MarketChoiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        items_.assign(item_def_count, ItemDef{});
        items_[5].price = 1000;
        std::strcpy(items_[5].item_type, "AA");
        item_defs = items_.data();
        nav_bases.assign(2, NavBase{});
        std::strcpy(nav_bases[1].type_code, "BB");
        markets.assign(2, Market{});
        markets[1].base_index = 1;
        markets[1].price_level = 123.9f;
    }

    void TearDown() override
    {
        item_defs = nullptr;
        nav_bases.clear();
        markets.clear();
    }

    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    std::vector<ItemDef> items_;
};

TEST_F(MarketChoiceTest, TheBaseMarketIsChosenWithFreshPrices)
{
    record.setMarket(1);
    ASSERT_EQ(record.market, &markets[1]);
    EXPECT_EQ(record.marketLevel, 123);
    // The fraction of the level counts in the price although marketLevel drops it: 1000 x (123.9 +
    // 10) / 100 = 1339, where 123 would give 1330.
    EXPECT_EQ(record.marketPrice(5), 1339) << "priced at the level, 10 points up for an unfavoured type";

    // The chart has bases 0 and 1, so 2 and -1 lie just outside it; each must clear the earlier
    // choice.
    for (const int base : {2, -1}) {
        record.setMarket(base);
        EXPECT_EQ(record.market, nullptr) << base;
        EXPECT_EQ(record.marketLevel, 0) << base;
        EXPECT_EQ(record.marketStock(5), 0) << "no market supplies nothing";
    }
}

}  // namespace
