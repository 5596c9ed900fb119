// The fighter menus: the player's launch of a fighter from the hot-button bar, the entries each
// state of a fighter offers, the wing orders and the wing launch, and the pilots' gag.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "core/recorded_calls.h"
#include "menus/fighter_menus.h"
#include "objects/craft_slots.h"
#include "ship/crew_classes.h"
#include "tests/menus/craft_menu_fixture.h"
#include "world/transit_craft.h"

namespace {

using Texts = std::vector<std::string>;

// The first fighter lamp of the command craft's bar at 640 x 480 (x 572-580, y 295-303).
constexpr int fighter_lamp_x = 576;
constexpr int fighter_lamp_y = 299;

class FighterMenus : public test_support::CraftMenuTest {
protected:
    void SetUp() override
    {
        CraftMenuTest::SetUp();
        craft_slots[0].hud_options = 0x1;  // the fighter group expanded
    }

    // Fighter n with its pilot aboard, counted ready.
    void ready(int n)
    {
        pilot_in(n, n);
        update_craft_readiness();
    }

    Menu* fighter_menu(int n)
    {
        menu_craft_index = n;
        return menu_fighter(nullptr, 0);
    }
};

// The typical request: the lamp opens the fighter's menu and pauses the game, the launch entry
// leads to the missions, and S.A.D stores mission 3 and launches the fighter, which searches for
// targets of any type.
TEST_F(FighterMenus, TheLampLaunchesTheFighterOnTheChosenMission)
{
    ready(0);
    record_.fighters[0].mission = 0;
    frames.click(fighter_lamp_x, fighter_lamp_y);
    frames.frame(fighter_lamp_x, fighter_lamp_y, false);
    ASSERT_NE(open_menus, nullptr) << "the lamp opened no menu";
    EXPECT_EQ(pause_count, 1u);
    EXPECT_EQ(title(open_menus), "FC-1 (DART)");
    EXPECT_EQ(menu_craft, &craft_slots[1]);

    choose("MENU_GEN_LAUNCH");
    ASSERT_NE(open_menus->child, nullptr) << "no launch menu beside the fighter's";
    EXPECT_EQ(title(open_menus->child), "MENU_MISSILE_LOADOUT");
    choose("MENU_FC_SAD");

    EXPECT_EQ(record_.fighters[0].mission, 3);
    EXPECT_EQ(craft_slots[1].deploy_state, DEPLOY_OUT) << "the fighter was not launched";
    EXPECT_EQ(craft_slots[1].region, sol_);
    EXPECT_EQ(craft_slots[1].order, ORDER_SAD);
    EXPECT_EQ(craft_slots[1].order_param, -1) << "with 0 the fighter would search only for objects of type 0";
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(pause_count, 0u);
}

TEST_F(FighterMenus, TheEntriesFollowTheFightersStateAndPlace)
{
    struct state_case {
        const char* what;
        uint8_t deploy_state;
        bool ready;
        bool near;
        bool from_map;
        Texts expected;
    };
    const state_case cases[] = {
        {"stowed and ready", DEPLOY_STOWED, true, true, false, {"MENU_GEN_LAUNCH", "MENU_GEN_GAG"}},
        {"stowed, not ready", DEPLOY_STOWED, false, true, false, {"MENU_GEN_GAG"}},
        {"out beside the player", DEPLOY_OUT, true, true, false, {"MENU_GEN_ORDERS", "MENU_GEN_TARGET", "MENU_GEN_GAG"}},
        {"out elsewhere", DEPLOY_OUT, true, false, false, {"MENU_GEN_ORDERS", "MENU_GEN_GAG"}},
        {"lost, its crew in a pod", DEPLOY_POD, true, true, false, {"MENU_GEN_GAG"}},
        {"from the map, not ready", DEPLOY_STOWED, false, true, true,
            {"MENU_GEN_ZOOM_BACK", "MENU_PRIORITY_ADD", "MENU_GEN_GAG"}},
    };
    for (int n = 0; n < static_cast<int>(std::size(cases)); ++n) {
        const state_case& c = cases[n];
        SCOPED_TRACE(c.what);
        if (c.ready)
            ready(n);
        craft_slot& fighter = craft_slots[n + 1];
        fighter.deploy_state = c.deploy_state;
        fighter.region = c.near ? sol_ : nullptr;
        menu_zoom_back = c.from_map ? 1 : 0;
        Menu* const menu = fighter_menu(n);
        EXPECT_EQ(entries(menu), c.expected);
        EXPECT_EQ(order_object_count, 1);
        EXPECT_EQ(order_objects[0], &fighter);
        fighter.region = nullptr;
        menu_close_all();
    }
}

TEST_F(FighterMenus, TheOrdersFollowTheCapsAndAWingHasNoHyperjump)
{
    test_support::CapturedDebugLog log(1);
    struct caps_case {
        const char* what;
        int32_t caps;
        uint8_t system_item;
        bool wing;
        std::string title;
        Texts expected;
    };
    Texts all = {"MENU_GEN_LAUNCH", "MENU_GEN_RESUME_WAY", "MENU_GEN_FLYTO", "MENU_GEN_JUMP_AT", "MENU_GEN_ESCORT",
        "MENU_GEN_DEFEND", "MENU_GEN_ATTACK", "MENU_GEN_SAD", "MENU_GEN_CAP", "MENU_GEN_SEAD", "MENU_GEN_PATROL",
        "MENU_GEN_MINESWEEP", "MENU_GEN_HALT", "MENU_GEN_RTB"};
    Texts one = all;
    one.push_back("HYPERJUMP");
    const caps_case cases[] = {
        {"no caps", 0, 0, false, "FC-1 (DART) MENU_GEN_ORDERS", {"MENU_GEN_LAUNCH"}},
        {"no caps, systems", 0, 1, false, "FC-1 (DART) MENU_GEN_ORDERS", {"MENU_GEN_LAUNCH", "MENU_ORDERS_SYSTEM"}},
        {"jump only", 1, 0, false, "FC-1 (DART) MENU_GEN_ORDERS", {"MENU_GEN_LAUNCH", "MENU_GEN_FLYTO", "MENU_GEN_JUMP_AT"}},
        {"escort only", 2, 0, true, "FIGHTER WING MENU_GEN_ORDERS",
            {"MENU_GEN_LAUNCH", "MENU_GEN_FLYTO", "MENU_GEN_ESCORT", "MENU_GEN_DEFEND", "MENU_GEN_ATTACK"}},
        {"one fighter", 7, 0, false, "FC-1 (DART) MENU_GEN_ORDERS", one},
        {"a wing", 7, 0, true, "FIGHTER WING MENU_GEN_ORDERS", all},
    };
    menu_craft_index = 0;
    for (const caps_case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.wing)
            order_slots({1, 2});
        else
            order_slots({1});
        order_menu_caps = c.caps;
        order_menu_system_item = c.system_item;
        Menu* const menu = menu_fighter_orders(nullptr, 0);
        EXPECT_EQ(title(menu), c.title);
        EXPECT_EQ(entries(menu), c.expected);
        menu_close_all();
    }
}

TEST_F(FighterMenus, HyperjumpNeedsTheDebugLog)
{
    order_slots({1});
    order_menu_caps = order_caps_all;
    const Texts texts = entries(menu_fighter_orders(nullptr, 0));
    EXPECT_EQ(std::count(texts.begin(), texts.end(), "HYPERJUMP"), 0);
}

// Each area order reaches every fighter out in the world, in its own region, and closes the chain.
TEST_F(FighterMenus, AnAreaOrderReachesEveryFighterOfTheWing)
{
    struct order_case {
        const char* entry;
        int order;
        int16_t param;
    };
    const order_case cases[] = {
        {"MENU_GEN_SAD", ORDER_SAD, -1},
        {"MENU_GEN_MINESWEEP", ORDER_SWEEP, 10},
    };
    for (const order_case& c : cases) {
        SCOPED_TRACE(c.entry);
        for (const int slot : {1, 2}) {
            craft_slots[slot].deploy_state = DEPLOY_OUT;
            craft_slots[slot].order = ORDER_NONE;
        }
        order_slots({1, 2});
        order_menu_caps = order_caps_all;
        Menu* const menu = menu_fighter_orders(nullptr, 0);
        EXPECT_EQ(menu_fighter_orders(menu, ordinal_of(menu, c.entry)), nullptr);
        for (const int slot : {1, 2}) {
            EXPECT_EQ(craft_slots[slot].order, c.order) << slot;
            EXPECT_EQ(craft_slots[slot].order_param, c.param) << slot;
        }
        EXPECT_EQ(open_menus, nullptr);
    }
}

// A wing launch skips the fighter already out, launches the ready one and leaves the one whose
// launch is refused aboard with the new mission.
TEST_F(FighterMenus, AWingLaunchSkipsCraftOutAndKeepsTheMissionOfARefusedLaunch)
{
    ready(0);
    craft_slots[2].deploy_state = DEPLOY_OUT;
    for (FC_CLASS& fighter : record_.fighters)
        fighter.mission = 0;
    order_slots({1, 2, 3});
    Menu* const menu = menu_fighter_launch(nullptr, 0);
    EXPECT_EQ(menu_fighter_launch(menu, ordinal_of(menu, "MENU_FC_CAP")), nullptr);

    EXPECT_EQ(record_.fighters[0].mission, 6);
    EXPECT_EQ(craft_slots[1].deploy_state, DEPLOY_OUT);
    EXPECT_EQ(record_.fighters[1].mission, 0) << "the fighter already out keeps its mission";
    EXPECT_EQ(record_.fighters[2].mission, 6) << "the refused launch keeps the mission";
    EXPECT_EQ(craft_slots[3].deploy_state, DEPLOY_STOWED);
    EXPECT_EQ(open_menus, nullptr);
}

// Fly-to takes the fighter's region, or the one the context left; without either the orders stay
// open and nothing is picked.
TEST_F(FighterMenus, FlyToWithoutARegionStaysOpen)
{
    menu_craft_index = 0;
    order_slots({1});
    order_menu_caps = order_caps_all;
    Menu* const menu = menu_fighter_orders(nullptr, 0);
    EXPECT_EQ(menu_fighter_orders(menu, ordinal_of(menu, "MENU_GEN_FLYTO")), menu);
    EXPECT_EQ(pending_order, pending_move_to);
    EXPECT_EQ(menu->child, nullptr);
    EXPECT_NE(open_menus, nullptr);

    menu_region = sol_;
    menu_fighter_orders(menu, ordinal_of(menu, "MENU_GEN_FLYTO"));
    EXPECT_NE(menu->child, nullptr) << "no targets of the region to fly to";
}

// With only the copilot in the cockpit the gag silences him, and the next choice ungags him.
TEST_F(FighterMenus, TheGagTogglesTheCopilotAloneAboard)
{
    PILOT_CLASS& copilot = pilot_in(1, 0, ASSIGN_FC_COPILOT);
    // Without its pilot the fighter is not ready to launch, whatever an earlier test left counted.
    update_craft_readiness();
    for (const uint8_t expected : {1, 0}) {
        Menu* const menu = fighter_menu(0);
        const std::string entry = expected != 0 ? "MENU_GEN_GAG" : "MENU_GEN_UNGAG";
        ASSERT_EQ(entries(menu), (Texts{entry}));
        EXPECT_EQ(menu_fighter(menu, 1), nullptr);
        EXPECT_EQ(copilot.gagged, expected);
    }
}

}  // namespace
