/*
 * Drives execute_pending_order through the globals it reads: the order code, the list of receivers
 * with its count, and the target or destination. A test loads these, executes once or twice, then
 * checks what changed in the receivers, the priority list, the command craft's designation records
 * or the map view. As this state outlives a test, the fixture resets the order globals before and
 * after, and tests that touch menus, craft controls or the map undo that themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <iterator>

#include "core/recorded_calls.h"
#include "draw/camera_view.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "core/region_table.h"
#include "world/contact_list.h"
#include "world/recent_objects.h"
#include "world/tacops_state.h"
#include "world/tacops_view.h"

namespace {

// Receivers outside the player's slots (they always take orders) and a target.
class OrderExecution : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        for (dynamic& d : fleet)
            d.slot = -1;
        target.slot = -1;
        order_target = &target;
        priority_pending = nullptr;
        priority_menu_mode = 0;
        clear_recorded_calls();
    }
    void TearDown() override
    {
        std::fill(std::begin(priority_targets), std::end(priority_targets), nullptr);
        order_target = nullptr;
        pending_order = 0;
        order_object_count = 0;
        order_objects[0] = nullptr;
    }

    // Points the first entries of order_objects at the fleet in order. receivers must not exceed
    // 4, the size of fleet, and order_target stays as it was.
    void give(int32_t code, int receivers)
    {
        pending_order = code;
        order_object_count = receivers;
        for (int i = 0; i < receivers; ++i)
            order_objects[i] = &fleet[static_cast<size_t>(i)];
    }

    std::array<dynamic, 4> fleet;
    dynamic target;
    std::array<dynamic, 20> listed;
};

TEST_F(OrderExecution, AStrikeReachesEveryReceiverAndEmptiesTheReceivers)
{
    give(pending_strike, 3);
    // A gap after the first receiver is skipped and does not end the walk, so fleet[2] still gets
    // the order.
    order_objects[1] = nullptr;
    EXPECT_EQ(execute_pending_order(), nullptr);
    EXPECT_EQ(fleet[0].order, ORDER_STRIKE);
    EXPECT_EQ(fleet[2].order, ORDER_STRIKE);
    EXPECT_EQ(fleet[2].order_target, &target);
    EXPECT_EQ(order_objects[0], nullptr);
    EXPECT_EQ(order_object_count, 0);
}

TEST_F(OrderExecution, AnOrderWithoutAFirstReceiverDoesNothing)
{
    give(pending_strike, 2);
    // A null first entry drops the whole order, even though fleet[1] stands behind it and the
    // count is 2.
    order_objects[0] = nullptr;
    execute_pending_order();
    EXPECT_NE(fleet[1].order, ORDER_STRIKE);
}

TEST_F(OrderExecution, DockingAtTheReceiversOwnLauncherDoesNothing)
{
    give(pending_dock, 1);
    // The target is also the launcher here, so ORDER_HOLD must survive. Clearing the launcher
    // below lets the same order through.
    fleet[0].launcher = &target;
    fleet[0].order = ORDER_HOLD;
    execute_pending_order();
    EXPECT_EQ(fleet[0].order, ORDER_HOLD);

    give(pending_dock, 1);
    fleet[0].launcher = nullptr;
    execute_pending_order();
    EXPECT_EQ(fleet[0].order, ORDER_DOCK);
    // Ten minutes at 60000 ms each, with the services value 0x39 stored as the parameter.
    EXPECT_EQ(fleet[0].docked_stay_ms, 600000);
    EXPECT_EQ(fleet[0].order_param, 0x39);
}

TEST_F(OrderExecution, APriorityTargetGoesInFrontWhileTheListHasRoom)
{
    pending_order = pending_priority;
    EXPECT_EQ(execute_pending_order(), nullptr);
    EXPECT_EQ(priority_targets[0], &target);
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(OrderExecution, AFullPriorityListOpensTheReplaceMenu)
{
    // These 20 objects fill the list, so the target waits in priority_pending until an entry of
    // the returned menu is picked.
    for (dynamic& d : listed)
        recent_objects_add(2, &d);
    pending_order = pending_priority;
    Menu* const list = execute_pending_order();
    EXPECT_EQ(priority_pending, &target);
    EXPECT_EQ(order_target, nullptr);
    EXPECT_EQ(priority_menu_mode, priority_menu_replace);
    EXPECT_NE(list, nullptr);
    EXPECT_EQ(open_menus, list);
    menu_close_all();
    pause_count = 0;
    EXPECT_EQ(std::count(std::begin(priority_targets), std::end(priority_targets), &target), 0);
}

TEST_F(OrderExecution, ADesignationTakesTheFirstFreeRecordAndNoneWhenAllEightAreUsed)
{
    craft_slots_construct();
    craft_slots_init_controls();
    craft_control& command = craft_slots[0];
    // Stops the test here on null, since the loop below writes through this pointer.
    ASSERT_NE(command.mtd_states, nullptr);
    dynamic other;
    for (int i = 1; i < mtd_states_command_craft; ++i)
        command.mtd_states[i].target = &other;
    // Record 5 becomes the one free place among those filled above, so the designation has to land
    // there.
    command.mtd_states[5].target = nullptr;
    // 0x107 is 0x100 + 7, and the 7 is what the record keeps as its weapon slot.
    designation_weapon = 0x107;
    pending_order = pending_designate;
    execute_pending_order();
    EXPECT_EQ(command.mtd_states[5].target, &target);
    EXPECT_EQ(command.mtd_states[5].weapon_slot, 7);
    EXPECT_EQ(contact_count, -1);

    dynamic late;
    order_target = &late;
    // A successful designation sets this to -1, so a 0 left at the end shows that the second one
    // had no effect.
    contact_count = 0;
    pending_order = pending_designate;
    execute_pending_order();
    for (int i = 1; i < mtd_states_command_craft; ++i)
        EXPECT_NE(command.mtd_states[i].target, &late) << i;
    EXPECT_EQ(contact_count, 0);
    craft_slots_free_controls();
}

TEST_F(OrderExecution, OnlyObjectsThatCanActNowTakeOrders)
{
    EXPECT_FALSE(menu_takes_orders(nullptr));
    EXPECT_TRUE(menu_takes_orders(&fleet[0]));
    craft_slots_construct();
    craft_slots[3].slot = 3;
    static_cast<craft_control&>(craft_slots[3]).deploy_state = 1;
    EXPECT_TRUE(menu_takes_orders(&craft_slots[3]));
    // For a craft in a player's slot the answer follows deploy_state: 1 accepts orders and 2
    // refuses them.
    static_cast<craft_control&>(craft_slots[3]).deploy_state = 2;
    EXPECT_FALSE(menu_takes_orders(&craft_slots[3]));
}

TEST_F(OrderExecution, GoingThroughALinkSendsEveryReceiverIntoTheGate)
{
    region here;
    region beyond;
    region* links[] = {&beyond};
    dynamic gate;
    region_item item;
    item.type = REGION_ITEM_JUMPGATE;
    item.links = links;
    item.link_count = 1;
    item.object = &gate;
    here.items = &item;
    here.item_count = 1;
    here.first_item = 100;
    gate.objdef_index = 100;
    gate.region = &here;
    gate.slot = -1;
    order_target = &gate;
    give(pending_go_through_link, 2);
    // The whole fleet shares the gate's region, but two craft are receivers, so fleet[2] must stay
    // without a goal.
    for (dynamic& d : fleet)
        d.region = &here;
    execute_pending_order();
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(fleet[static_cast<size_t>(i)].goal_object, &gate) << i;
        EXPECT_EQ(fleet[static_cast<size_t>(i)].order_target, &gate) << i;
    }
    EXPECT_EQ(fleet[2].goal_object, nullptr);
    EXPECT_EQ(order_object_count, 0);
    // item is declared after here and is destroyed before it, so the region lets go of it first.
    here.items = nullptr;
    here.item_count = 0;
}

TEST_F(OrderExecution, TheMapShowsTheChosenRegionAndCentresOnTheTargetAtFourRadii)
{
    region mapped;
    mapped.loaded = 1;
    mapped.flags = 0x10;
    order_destination = &mapped;
    pending_order = pending_show_region;
    execute_pending_order();
    EXPECT_EQ(map_region, &mapped);
    EXPECT_EQ(map_region_opened, &mapped);

    target.region = &mapped;
    target.radius = 50.0f;
    pending_order = pending_centre_map;
    execute_pending_order();
    EXPECT_EQ(tacops_object, &target);
    // Four times the radius of 50 gives 200.
    EXPECT_FLOAT_EQ(tacops_zoom, 200.0f);

    // Showing the region switched the view to the map.
    view_mode = 0;
    // TearDown does not touch the map globals, and they still refer to the local region.
    tacops_clear_view_stack();
    tacops_object = nullptr;
    map_region = nullptr;
    map_region_opened = nullptr;
    order_destination = nullptr;
}

}  // namespace
