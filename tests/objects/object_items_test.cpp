// The region item an object stands for: its type index among the region's item numbers, which
// come after the object types.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/region_table.h"
#include "objects/dynamic.h"

namespace {

TEST(RegionItemOfObjectTest, TheTypeIndexPicksTheItemWhateverObjectTheItemHolds)
{
    region_item items[3]{};
    items[0].type = REGION_ITEM_PLANET;
    items[1].type = REGION_ITEM_JUMPGATE;
    items[2].type = REGION_ITEM_GAS;
    region space;
    space.first_item = 100;
    space.items = items;
    space.item_count = 3;
    // The items hold another object: the scene's binding does not decide.
    dynamic bound;
    for (region_item& item : items)
        item.object = &bound;
    struct Case {
        int16_t type_index;
        const region_item* item;
    };
    const Case cases[] = {
        {0, nullptr},
        {99, nullptr},
        {100, &items[0]},
        {101, &items[1]},
        {102, &items[2]},
        {103, nullptr},
        // Read as unsigned: 65535 lies far above the items, not below the first.
        {-1, nullptr},
    };
    for (const Case& c : cases) {
        dynamic object;
        object.region = &space;
        object.objdef_index = c.type_index;
        EXPECT_EQ(object.region_item(), c.item) << c.type_index;
    }
    bound.region = &space;
    bound.objdef_index = 7;
    EXPECT_EQ(bound.region_item(), nullptr) << "an ordinary type stands for no item";
    EXPECT_EQ(bound.region_item_type(), -1);
}

TEST(RegionItemOfObjectTest, AFirstItemNumberReadAsUnsignedStillFindsItsItems)
{
    region_item item{};
    item.type = REGION_ITEM_MOON;
    region space;
    space.first_item = -2;  // 65534
    space.items = &item;
    space.item_count = 1;
    dynamic object;
    object.region = &space;
    object.objdef_index = -2;
    EXPECT_EQ(object.region_item(), &item);
    EXPECT_TRUE(object.is_planet_item());
    object.objdef_index = 0;
    EXPECT_EQ(object.region_item(), nullptr);
}

}  // namespace
