// An order that asks the carrier to launch first sends one craft of the kind out of its bays,
// and the craft takes the order.
#include <gtest/gtest.h>

#include "menus/menu_orders.h"
#include "objects/dynamic.h"
#include "tests/ai/bay_world.h"
#include "world/recent_objects.h"

namespace {

// The fleet-command mark of an object ordered through the menus.
constexpr uint8_t launch_order_mark = 0x08;

TEST(BayLaunchOrderTest, TheCarrierLaunchesOneCraftOfTheKindWhichBecomesTheReceiver)
{
    bay_world::BayWorld world;
    dynamic* const carrier = world.make(bay_world::BAY_CARRIER);
    order_objects[0] = carrier;
    order_object_count = 1;
    launch_before_order = bay_world::BAY_FIGHTER;

    execute_pending_order();

    EXPECT_EQ(bay_world::BayWorld::out(*carrier), 1);
    const dynamic* const launched = carrier->bays[0].craft;
    ASSERT_NE(launched, nullptr);
    EXPECT_EQ(launched->order, ORDER_SAD);
    EXPECT_NE(launched->coll_flags & launch_order_mark, 0);
    EXPECT_TRUE(recent_objects_contains(1, launched));
    EXPECT_EQ(launch_before_order, 0);
    order_objects[0] = nullptr;
    order_object_count = 0;
    recent_objects_forget(launched);
}

}  // namespace
