#include "objects/object_lifetime.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/region_codec.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "objects/dynamic.h"

namespace {

region_item_source debris(int16_t number)
{
    region_item_source item;
    item.number = number;
    item.type = REGION_ITEM_DEBRIS;
    item.name = "Debris";
    return item;
}

TEST(ObjectLifetimeTest, RegionItemsFreeOnlyTheObjectsTheyOwn)
{
    std::vector<region_source> universe(2);
    universe[0].name = "Sol";
    universe[0].items = {debris(0), debris(1)};
    universe[1].name = "nulspace";
    universe[1].first_item = 2;
    std::vector<uint8_t> image;
    ASSERT_TRUE(connect_encode_image(universe, image));
    ASSERT_EQ(connect_load_image(image), connect_status::loaded);
    region_item* const items = regions[0].items;
    // LeakSanitizer reports the owned object if it is not released; freeing the unowned one, which
    // lives on the stack, would be reported by AddressSanitizer.
    items[0].object = dynamic_allocate();
    items[0].object_owned = 1;
    dynamic scene_object{};
    items[1].object = &scene_object;

    region_items_free_objects();

    for (int k = 0; k < 2; ++k) {
        EXPECT_EQ(items[k].object, nullptr) << k;
        EXPECT_EQ(items[k].object_owned, 0) << k;
    }
    regions_free();
    string_pool_free(string_pool);
    string_pool = nullptr;
}

}  // namespace
