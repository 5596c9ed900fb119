// A carrier's bay craft launched with an order given at once: exactly one craft of the chosen
// kind leaves the bays and takes the order.
#include <gtest/gtest.h>

#include "menus/menu_orders.h"
#include "menus/object_menus.h"
#include "menus/popup_menu.h"
#include "objects/dynamic.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "tests/ai/bay_world.h"
#include "world/command_state.h"
#include "world/recent_objects.h"

namespace {

constexpr int32_t bay_orders_fighters = 22;

TEST(BayCraftOrders, SearchAndDestroyLaunchesExactlyOneCraft)
{
    // The slots' kit goes last: its end flushes the model groups the world's region still holds.
    test_support::ObjectKit slots;
    slots.craft_slots();
    bay_world::BayWorld world;
    test_support::ScreenSizeScope screen{640, 480};
    dynamic* const carrier = world.make(bay_world::BAY_CARRIER);
    order_objects[0] = carrier;
    order_object_count = 1;
    menu_craft_type = bay_orders_fighters;
    launch_before_order = bay_world::BAY_FIGHTER;
    const uint8_t carrier_order = carrier->order;

    Menu* const menu = menu_launch_orders(nullptr, 0);
    int sad = 0;
    for (int i = 0, ordinal = 0; i < menu->count; ++i) {
        const MenuItem& item = menu->items[static_cast<size_t>(i)];
        ordinal += item.selectable() ? 1 : 0;
        if (item.selectable() && item.text == "MENU_GEN_SAD")
            sad = ordinal;
    }
    ASSERT_NE(sad, 0);
    EXPECT_EQ(menu_launch_orders(menu, sad), nullptr);

    EXPECT_EQ(bay_world::BayWorld::out(*carrier), 1);
    dynamic* const launched = order_objects[0];
    ASSERT_NE(launched, carrier);
    EXPECT_EQ(launched->order, ORDER_SAD);
    EXPECT_EQ(carrier->order, carrier_order) << "the carrier itself keeps its own order";
    EXPECT_EQ(launch_before_order, 0);
    EXPECT_EQ(open_menus, nullptr);
    recent_objects_forget(launched);
    order_objects[0] = nullptr;
    order_object_count = 0;
    menu_craft_type = 0;
    pause_count = 0;
}

}  // namespace
