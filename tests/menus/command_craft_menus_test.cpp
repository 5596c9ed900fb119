// The command craft's menus: the top menu's entries, the wing selections' check boxes and orders,
// its own orders, and what the support-craft and crew pages are told to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/recorded_calls.h"
#include "menus/command_craft_menus.h"
#include "objects/craft_slots.h"
#include "ship/fleet_command.h"
#include "tests/menus/craft_menu_fixture.h"
#include "world/recent_objects.h"
#include "world/transit_craft.h"

namespace {

using Texts = std::vector<std::string>;

// A carrier with four fighters, one shuttle and one ATV, and one with fighters alone.
constexpr const char* command_test_assets =
    "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 4 }\n"
    "    CRAFTS { shuttle, alliance, FERRY.3D, 0, 1 }\n"
    "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n}\n"
    "CLASS\n{\n    ASSET { carrier, alliance, LONER, LONER.3D, 0 }\n"
    "    CRAFTS { fighter, alliance, DART.3D, 0, 2 }\n}\n"
    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { shuttle, alliance, FERRY, FERRY.3D, 0 }\n}\n"
    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n}\n";

// Fixture for these tests: slot 0 of craft_slots stands for the command craft and the slots after
// it for its wing. The tests call menu handlers directly instead of clicking. A call with a null
// menu builds the menu, and a call with that menu and a 1-based ordinal makes a choice.
class CommandCraftMenus : public test_support::CraftMenuTest {
protected:
    void SetUp() override
    {
        CraftMenuTest::SetUp();
        test_support::command_first_asset_class(record_, command_test_assets);
        fleet_command_state = 0;
    }
    void TearDown() override
    {
        // These globals outlive a test, so they are put back before the base fixture closes the
        // menus and clears the order objects.
        fleet_command_state = 0;
        // One case aims the ship at a local of its test body; a pointer kept past that test would
        // dangle.
        static_cast<craft_control&>(craft_slots[0]).target = nullptr;
        recent_objects_forget(&craft_slots[0]);
        CraftMenuTest::TearDown();
    }
    // The player commands the asset class of the model.
    void command(const char* asset) { std::snprintf(record_.assetModel, sizeof record_.assetModel, "%s", asset); }

    // Chooses the entry of the menu with the text; the handler's answer.
    static Menu* pick(Menu* menu, const std::string& text) { return menu->handler(menu, ordinal_of(menu, text)); }
};

TEST_F(CommandCraftMenus, TheTopMenuOffersWhatTheShipHas)
{
    // Only its address matters: a target that is not the ship itself.
    dynamic other;
    struct top_case {
        const char* what;
        const char* asset;
        int32_t fleet;
        dynamic* target;
        Texts expected;
    };
    // The fleet entry depends on the fleet state, and the target entry needs a target that is
    // neither null nor the ship itself. LONER carries fighters alone, so its menu drops the
    // shuttles entry.
    const top_case cases[] = {
        {"fleet command, a target", "SHIP.3D", 1, &other,
            {"MENU_CC_FLEET", "MENU_CC_SHUTTLES", "MENU_CC_FIGHTERS", "MENU_CC_ORDERS", "MENU_CC_TARGET",
                "MENU_CC_SYSTEMS"}},
        {"no fleet command, itself its target", "SHIP.3D", 0, &craft_slots[0],
            {"MENU_CC_SHUTTLES", "MENU_CC_FIGHTERS", "MENU_CC_ORDERS", "MENU_CC_SYSTEMS"}},
        {"no shuttles, no target", "LONER.3D", 0, nullptr, {"MENU_CC_FIGHTERS", "MENU_CC_ORDERS", "MENU_CC_SYSTEMS"}},
    };
    for (const top_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Model, fleet state and target must be set before the menu is built, since the entries
        // are read straight after.
        command(c.asset);
        fleet_command_state = c.fleet;
        static_cast<craft_control&>(craft_slots[0]).target = c.target;
        Menu* const menu = menu_command_craft(nullptr, 0);
        EXPECT_EQ(entries(menu), c.expected);
        EXPECT_EQ(order_objects[0], &craft_slots[0]);
        menu_close_all();
    }
}

// Craft out in the world start checked; all and none change the boxes and nothing else.
TEST_F(CommandCraftMenus, TheSelectionStartsWithTheCraftOutAndAllAndNoneOnlyMoveTheBoxes)
{
    // Slot 2 is the second fighter, so its mark is the second of the four: 0, 1, 0, 0.
    craft_slots[2].deploy_state = DEPLOY_OUT;
    Menu* const menu = pick(menu_command_craft(nullptr, 0), "MENU_CC_FIGHTERS");
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(order_menu_caps, order_caps_all);
    // Collects one mark per line that has a check box, in menu order. The title and the all, none
    // and orders entries have no box and are skipped, which leaves four marks for four fighters.
    const auto checks = [&] {
        std::vector<int> marks;
        for (int i = 0; i < menu->count; ++i) {
            const MenuItem& item = menu->items[static_cast<size_t>(i)];
            if (item.selectable() && item.checkbox != 0)
                marks.push_back(item.checked);
        }
        return marks;
    };
    EXPECT_EQ(entries(menu)[0], "FC-1 (DART) ") << "the check box follows a blank";
    EXPECT_EQ(checks(), (std::vector<int>{0, 1, 0, 0}));
    // Getting the same menu back means it stays open for further ticking.
    EXPECT_EQ(pick(menu, "MENU_SELECT_CRAFT_ALL"), menu);
    EXPECT_EQ(checks(), (std::vector<int>{1, 1, 1, 1}));
    EXPECT_EQ(pick(menu, "MENU_SELECT_CRAFT_NONE"), menu);
    EXPECT_EQ(checks(), (std::vector<int>{0, 0, 0, 0}));
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(craft_slots[slot].deploy_state, slot == 2 ? DEPLOY_OUT : DEPLOY_STOWED) << slot;
}

TEST_F(CommandCraftMenus, OrdersWithNoneCheckedCloseEverythingAndWithTwoOpenTheWingsOrders)
{
    Menu* menu = pick(menu_command_craft(nullptr, 0), "MENU_CC_FIGHTERS");
    EXPECT_EQ(pick(menu, "MENU_SELECT_CRAFT_ORDERS"), nullptr);
    EXPECT_EQ(open_menus, nullptr);
    EXPECT_EQ(pause_count, 0u);
    EXPECT_EQ(order_object_count, 0);

    // The refused order closed the first menu, so a new one is opened.
    menu = pick(menu_command_craft(nullptr, 0), "MENU_CC_FIGHTERS");
    for (const char* line : {"FC-2 (DART) ", "FC-4 (DART) "}) {
        // The handler is given an ordinal that counts selectable entries from 1, while current
        // indexes all items from 0, the title included, so both are set for the line. Starting at
        // -1 keeps the previous line's index from lingering if the text is not found.
        menu->current = -1;
        for (int i = 0; i < menu->count; ++i) {
            if (menu->items[static_cast<size_t>(i)].text == line)
                menu->current = i;
        }
        EXPECT_EQ(pick(menu, line), menu);
    }
    Menu* const orders = pick(menu, "MENU_SELECT_CRAFT_ORDERS");
    ASSERT_NE(orders, nullptr);
    EXPECT_EQ(title(orders), "FIGHTER WING MENU_GEN_ORDERS");
    // Fatal, because the two reads below rely on both entries being filled. Ticking FC-2 and FC-4
    // gives slots 2 and 4, in slot order.
    ASSERT_EQ(order_object_count, 2);
    EXPECT_EQ(order_objects[0], &craft_slots[2]);
    EXPECT_EQ(order_objects[1], &craft_slots[4]);
    EXPECT_EQ(menu_region, sol_);
}

// The support-craft page numbers its lines across the kinds: with four fighters the first shuttle
// is line 4.
TEST_F(CommandCraftMenus, TheSupportCraftLinesRunOnAcrossTheKinds)
{
    Menu* const menu = menu_support_craft(nullptr, 0);
    EXPECT_EQ(entries(menu), (Texts{"FC-1 (DART)", "FC-2 (DART)", "FC-3 (DART)", "FC-4 (DART)", "SC-1 (FERRY)",
                                 "OC-1 (ROVER)"}));
    EXPECT_EQ(menu_support_craft(menu, ordinal_of(menu, "SC-1 (FERRY)")), nullptr);
    EXPECT_EQ(craft_slots[0].mfd1_page, 5);
    // The page number is also the index of the byte that holds the chosen line.
    EXPECT_EQ(craft_slots[0].mode_bytes_b[5], 4);
}

TEST_F(CommandCraftMenus, TheCrewPageShowsTheChosenOfficerOrPilot)
{
    struct crew_case {
        const char* what;
        int class_choice;
        int person;
        bool closes;
        uint8_t index;
    };
    // Choices count from 1 and the stored bytes from 0, so officer 9 becomes index 8. The officer
    // menu ends at 9, so choice 10 leaves the list open and the index untouched.
    const crew_case cases[] = {
        {"the ninth officer", 1, 9, true, 8},
        {"the eighth pilot", 2, 8, true, 7},
        {"no tenth officer", 1, 10, false, 0},
    };
    for (const crew_case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case; otherwise the 7 left by the eighth pilot would still be there
        // when the refused choice is expected to leave 0.
        craft_slots[0].mode_bytes_b[4] = 0;
        Menu* const menu = menu_person_class(nullptr, 0);
        Menu* const people = menu_person_class(menu, c.class_choice);
        ASSERT_NE(people, nullptr);
        EXPECT_EQ(craft_slots[0].mode_bytes_a[4], c.class_choice - 1);
        EXPECT_EQ(people->handler(people, c.person) == nullptr, c.closes);
        EXPECT_EQ(craft_slots[0].mode_bytes_b[4], c.index);
        menu_close_all();
    }
}

// The ship's own area orders go to it in its region and note it among the craft ordered last.
TEST_F(CommandCraftMenus, TheShipsOwnOrdersReachItAndNoteIt)
{
    struct own_case {
        const char* entry;
        int order;
        int16_t param;
    };
    const own_case cases[] = {{"MINELAY", ORDER_LAY, 10}, {"MINESWEEP", ORDER_SWEEP, 10}, {"SEARCH AND DESTROY", ORDER_SAD, -1}};
    for (const own_case& c : cases) {
        SCOPED_TRACE(c.entry);
        // The note and the order are wiped before each entry, so a result left by the previous
        // case cannot satisfy the checks.
        recent_objects_forget(&craft_slots[0]);
        craft_slots[0].order = ORDER_NONE;
        Menu* const menu = pick(menu_command_craft(nullptr, 0), "MENU_CC_ORDERS");
        ASSERT_NE(menu, nullptr);
        // A null answer means the choice closed the menus, so the next case builds its own from
        // the top.
        EXPECT_EQ(pick(menu, c.entry), nullptr);
        EXPECT_EQ(craft_slots[0].order, c.order);
        EXPECT_EQ(craft_slots[0].order_param, c.param);
        EXPECT_TRUE(recent_objects_contains(1, &craft_slots[0]));
    }
}

}  // namespace
