// The shuttle and ATV menus: the entries each state offers, the direct launch, the wing orders and
// the cargo sweep.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/shuttle_menus.h"
#include "objects/craft_slots.h"
#include "support/comm_keys.h"
#include "tests/menus/craft_menu_fixture.h"
#include "world/transit_craft.h"

namespace {

using Texts = std::vector<std::string>;

class ShuttleMenus : public test_support::CraftMenuTest {
protected:
    // Stowed, its record ready and counted ready to go.
    void shuttle_ready_to_go(int n)
    {
        record_.shuttles[n].state = CRAFT_READY;
        craft_ready[craft_per_kind + n] = 1;
    }
    // Out in the player's region (as the menus see it).
    static void out_near(int slot, region* where)
    {
        craft_slots[slot].deploy_state = DEPLOY_OUT;
        craft_slots[slot].region = where;
    }
    // The launch asked for the shuttle's missing crew.
    static bool asked_for_crew()
    {
        const std::vector<std::string> asked = test_support::comm_texts_asked();
        return !asked.empty() && asked.back().find("PAPI_SCNOCREW") != std::string::npos;
    }
    void TearDown() override
    {
        for (int slot = craft_first_shuttle_slot; slot < craft_first_atv_slot + craft_per_kind; ++slot) {
            if (craft_slots[slot].deploy_state == DEPLOY_OUT && craft_slots[slot].region == sol_ &&
                craft_slots[slot].launcher == nullptr)
                craft_slots[slot].region = nullptr;
        }
        CraftMenuTest::TearDown();
    }
};

TEST_F(ShuttleMenus, TheEntriesFollowTheCraftsState)
{
    struct state_case {
        const char* what;
        MenuHandler handler;
        int slot;
        bool ready;
        bool out;
        Texts expected;
    };
    const state_case cases[] = {
        {"a ready shuttle", menu_shuttle, 17, true, false, {"MENU_GEN_LAUNCH", "MENU_GEN_CREW"}},
        {"a shuttle not ready", menu_shuttle, 18, false, false, {"MENU_GEN_CREW"}},
        {"a shuttle out", menu_shuttle, 19, true, true, {"MENU_GEN_ORDERS", "MENU_GEN_TARGET", "MENU_GEN_CREW"}},
        {"an ATV stowed in its shuttle", menu_atv, 33, true, false, {"MENU_GEN_CREW"}},
        {"an ATV out", menu_atv, 34, true, true, {"MENU_GEN_ORDERS", "MENU_GEN_TARGET", "MENU_GEN_CREW"}},
    };
    for (const state_case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool atv = c.slot >= craft_first_atv_slot;
        menu_craft_index = c.slot - (atv ? craft_first_atv_slot : craft_first_shuttle_slot);
        if (c.ready && !atv)
            shuttle_ready_to_go(menu_craft_index);
        if (c.out)
            out_near(c.slot, sol_);
        Menu* const menu = c.handler(nullptr, 0);
        EXPECT_EQ(entries(menu), c.expected);
        EXPECT_EQ(order_objects[0], &craft_slots[c.slot]);
        if (atv) {
            EXPECT_EQ(menu_vehicle_kind, 3);
        }
        menu_close_all();
    }
}

// Launch is a direct entry: no sub-menu, and choosing it launches the shuttle at once.
TEST_F(ShuttleMenus, ALaunchIsADirectAction)
{
    shuttle_ready_to_go(0);
    menu_craft_index = 0;
    Menu* const menu = menu_shuttle(nullptr, 0);
    const int launch = ordinal_of(menu, "MENU_GEN_LAUNCH");
    ASSERT_EQ(launch, 1);
    EXPECT_EQ(menu->items[2].submenu, 0) << "the launch entry opens nothing";
    EXPECT_EQ(menu_shuttle(menu, launch), nullptr);
    // Nobody sits in the shuttle: the launch is tried and refused for want of a crew.
    EXPECT_TRUE(asked_for_crew());
    EXPECT_EQ(open_menus, nullptr);
}

TEST_F(ShuttleMenus, AWingHasALaunchButNeitherCollectNorTow)
{
    const Texts single = {"MENU_GEN_RESUME_WAY", "MENU_GEN_FLYTO", "MENU_GEN_JUMP_AT", "MENU_GEN_CARGOSWEEP",
        "MENU_GEN_COLLECT", "MENU_GEN_TOW", "MENU_GEN_DELIVER_TO", "ESCORT", "MENU_GEN_HALT", "MENU_GEN_RTB"};
    const Texts wing = {"MENU_GEN_LAUNCH", "MENU_GEN_RESUME_WAY", "MENU_GEN_FLYTO", "MENU_GEN_JUMP_AT",
        "MENU_GEN_CARGOSWEEP", "MENU_GEN_DELIVER_TO", "ESCORT", "MENU_GEN_HALT", "MENU_GEN_RTB"};
    menu_craft_index = 0;
    order_menu_caps = order_caps_all;
    order_slots({17});
    EXPECT_EQ(entries(menu_shuttle_orders(nullptr, 0)), single);
    menu_close_all();
    order_slots({17, 18});
    Menu* const menu = menu_shuttle_orders(nullptr, 0);
    EXPECT_EQ(title(menu), "SHUTTLE WING MENU_GEN_ORDERS");
    EXPECT_EQ(entries(menu), wing);
}

// The wing's launch sends every shuttle still aboard and leaves the one already out alone.
TEST_F(ShuttleMenus, AWingLaunchSkipsTheShuttleOut)
{
    shuttle_ready_to_go(0);
    out_near(18, nullptr);
    order_menu_caps = order_caps_all;
    order_slots({17, 18});
    Menu* const menu = menu_shuttle_orders(nullptr, 0);
    EXPECT_EQ(menu_shuttle_orders(menu, ordinal_of(menu, "MENU_GEN_LAUNCH")), nullptr);
    EXPECT_EQ(test_support::comm_texts_asked().size(), 1u) << "only the shuttle aboard is launched";
    EXPECT_TRUE(asked_for_crew());
}

// Shuttles and ATVs sweep for cargo (parameter 4) in their own region.
TEST_F(ShuttleMenus, TheCargoSweepPassesFour)
{
    struct sweep_case {
        const char* what;
        MenuHandler handler;
        int slot;
    };
    const sweep_case cases[] = {{"shuttle", menu_shuttle_orders, 17}, {"ATV", menu_atv_orders, 33}};
    for (const sweep_case& c : cases) {
        SCOPED_TRACE(c.what);
        out_near(c.slot, nullptr);
        menu_craft_index = 0;
        order_menu_caps = order_caps_all;
        order_slots({c.slot});
        Menu* const menu = c.handler(nullptr, 0);
        EXPECT_EQ(c.handler(menu, ordinal_of(menu, "MENU_GEN_CARGOSWEEP")), nullptr);
        EXPECT_EQ(craft_slots[c.slot].order, ORDER_SWEEP);
        EXPECT_EQ(craft_slots[c.slot].order_param, 4);
    }
}

}  // namespace
