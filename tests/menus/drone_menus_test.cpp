// The drone menus of the player's shuttle: what a surface, a carried drone and the deployed drones
// offer, any deployed drone made the target, and a drone's cargo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/drone_menus.h"
#include "objects/craft_control.h"
#include "tests/menus/craft_menu_fixture.h"

namespace {

using Texts = std::vector<std::string>;

// Seats the player in slot 17, on a surface and with no drone aboard. Deployed drones are kept in
// slot 0, the command craft, and not in the shuttle's own slot.
class DroneMenus : public test_support::CraftMenuTest {
protected:
    void SetUp() override
    {
        CraftMenuTest::SetUp();
        // The base fixture has loaded its texts already; they are replaced by the same ones plus
        // the unload entry.
        text_table_free();
        drone_texts_.write("LANGUAGE.LNG", std::string(craft_menu_texts) + "MENU_DRONE_UNLOAD_CARGO |UNLOAD\n");
        ASSERT_EQ(text_table_load_file((drone_texts_.path() / "LANGUAGE.LNG").c_str()), 0);
        craft_slots[17].region = sol_;
        player_craft = &craft_slots[17];
        menu_craft_index = 0;
        record_.shuttles[0].team = carried_none;
        sol_->surface_kind = 7;
    }
    void TearDown() override
    {
        // The units point at drones owned by this fixture. The loop variable is a reference to the
        // pointer, so the assignment clears the slot itself.
        for (dynamic*& unit : craft_slots[0].atv_units)
            unit = nullptr;
        sol_->surface_kind = 0;
        craft_slots[17].region = nullptr;
        menu_drone = 0;
        player_craft = &craft_slots[0];
        CraftMenuTest::TearDown();
    }

    // Drone i set down in the region.
    void deployed(int i)
    {
        // Takes the next unused drone. There are only two, so a test may call this at most twice.
        drones_[drone_count_].region = sol_;
        craft_slots[0].atv_units[i] = &drones_[drone_count_++];
    }

    test_support::TempDir drone_texts_;
    dynamic drones_[2];
    int drone_count_ = 0;
};

TEST_F(DroneMenus, TheDroneMenuOffersWhatThePlaceAndTheDronesAllow)
{
    // The carried value is a team index or carried_none; deployed is an index in atv_units, with
    // -1 for no drone out.
    struct drone_case {
        const char* what;
        uint8_t surface;
        int carried;
        int16_t cargo;
        int deployed;
        Texts expected;
    };
    const drone_case cases[] = {
        {"in space", 0, 2, 5, -1, {}},
        {"a drone aboard", 7, 2, 0, -1, {"MENU_SHOW_CARGO", "MENU_GEN_DEPLOY MENU_GEN_DRONE-3"}},
        {"a drone aboard with cargo", 7, 2, 5, -1, {"MENU_SHOW_CARGO", "MENU_GEN_DEPLOY MENU_GEN_DRONE-3", "UNLOAD"}},
        {"a drone out", 7, carried_none, 0, 4, {"MENU_SHOW_CARGO", "MENU_GEN_TARGET", "MENU_GEN_EXTRACT"}},
    };
    // A deployed drone stays out until TearDown, so the case that deploys one has to come last.
    for (const drone_case& c : cases) {
        SCOPED_TRACE(c.what);
        sol_->surface_kind = c.surface;
        record_.shuttles[0].team = static_cast<uint8_t>(c.carried);
        // Team 2 is the drone shown as DRONE-3. The kind is the same in every case and the count
        // decides: 5 units bring up UNLOAD, 0 do not.
        record_.teams[2].unit_kinds[0] = 25;
        record_.teams[2].unit_counts[0] = c.cargo;
        if (c.deployed >= 0)
            deployed(c.deployed);
        Menu* const menu = menu_drone_options(nullptr, 0);
        EXPECT_EQ(title(menu), "MENU_DRONE_OPTIONS");
        EXPECT_EQ(entries(menu), c.expected);
        menu_close_all();
    }
}

// Every deployed drone in the region becomes the target when chosen, DRN-9 as well as DRN-2.
TEST_F(DroneMenus, AnyDeployedDroneBecomesTheTarget)
{
    deployed(1);
    deployed(8);
    for (const int drone : {1, 8}) {
        SCOPED_TRACE(drone);
        Menu* const list = menu_drone_target(nullptr, 0);
        ASSERT_EQ(entries(list), (Texts{"DRN-2", "DRN-9"}));
        // The list has no gaps, so a choice is a position among the deployed drones: 1 is DRN-2 at
        // index 1, and 2 is DRN-9 at index 8.
        EXPECT_EQ(menu_drone_target(list, drone == 1 ? 1 : 2), nullptr);
        const craft_control& control = craft_slots[17];
        EXPECT_EQ(control.target, craft_slots[0].atv_units[drone]);
        EXPECT_EQ(control.mfd_focus, 2);
        EXPECT_EQ(control.mfd1_page, 1);
        EXPECT_EQ(control.mfd_toggle_b, 1);
        EXPECT_EQ(open_menus, nullptr);
        // Cleared so that the second round cannot pass on the first one's target.
        craft_slots[17].craft_control::target = nullptr;
    }
}

// A drone's cargo list shows its slots that hold something, after its heading.
TEST_F(DroneMenus, ADronesCargoShowsItsFilledSlots)
{
    // Index 3 is the drone shown as DRN-4, whose cargo is that of team 3.
    menu_drone = 3;
    Menu* menu = menu_drone_cargo(nullptr, 0);
    EXPECT_EQ(entries(menu), Texts{"DRN-4 MENU_GEN_CARGO"});
    EXPECT_EQ(menu_drone_cargo(menu, 1), nullptr) << "the list only shows";
    record_.teams[3].unit_kinds[4] = 25;
    record_.teams[3].unit_counts[4] = 7;
    menu = menu_drone_cargo(nullptr, 0);
    EXPECT_EQ(entries(menu).size(), 2u);
    // The number follows the cargo slot and not the row: the heading comes first, so slot 4 gets 4
    // + 2 = 6 although it is the only slot listed.
    EXPECT_EQ(menu->items[2].number, 6) << "numbered by its slot";
}

}  // namespace
