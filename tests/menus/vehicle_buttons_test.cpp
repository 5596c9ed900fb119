// The buttons of the shuttle's and the ground vehicle's bar open the ground-vehicle, crew, drone
// and cargo menus of the vehicle the player is in, and the map's options button its filter menu.
#include <gtest/gtest.h>

#include "draw/camera_view.h"
#include "menus/atv_deploy_menus.h"
#include "menus/cargo_menus.h"
#include "menus/crew_menus.h"
#include "menus/drone_menus.h"
#include "menus/hotbar.h"
#include "menus/hotbar_actions.h"
#include "menus/map_menus.h"
#include "menus/popup_menu.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "support/crew_record_kit.h"
#include "support/menu_frames.h"
#include "support/object_kit.h"
#include "world/command_state.h"

namespace {

// Both numbers index craft_slots. The cases give the same button id to slot 17 and slot 33 to show
// that the craft's slot decides which menu opens.
constexpr int vehicle_buttons_shuttle = 17;
constexpr int vehicle_buttons_atv = 33;

class VehicleButtons : public ::testing::Test {
protected:
    // Every case points player_craft into craft_slots, so the kit's slots are set up before the
    // test body takes an address from the table.
    void SetUp() override { slots_.craft_slots(); }
    void TearDown() override
    {
        // This runs before the fixture's members are destroyed, so the menus close and
        // player_craft is cleared while the kits behind them still exist.
        menu_close_all();
        pause_count = 0;
        view_mode = 0;
        player_craft = nullptr;
    }

    test_support::ObjectKit slots_;
    test_support::CrewRecordKit kit_;
    test_support::MenuFrames frames_{640, 480};
};

TEST_F(VehicleButtons, EachButtonOpensTheMenuOfTheVehicleThePlayerIsIn)
{
    struct button_case {
        const char* what;
        int slot;
        int id;
        int view;
        MenuHandler opens;
    };
    // Ids 106 and 108 appear twice, once for each vehicle, and must open different handlers. The
    // map row differs in its view as well, because its button belongs to the tactical map.
    const button_case cases[] = {
        {"shuttle: ground vehicle options", vehicle_buttons_shuttle, 105, 0, menu_atv_options},
        {"shuttle: crew", vehicle_buttons_shuttle, 106, 0, menu_shuttle_crew},
        {"ground vehicle: crew", vehicle_buttons_atv, 106, 0, menu_atv_crew},
        {"shuttle: drones", vehicle_buttons_shuttle, 107, 0, menu_drone_options},
        {"shuttle: cargo", vehicle_buttons_shuttle, 108, 0, menu_shuttle_cargo},
        {"ground vehicle: cargo", vehicle_buttons_atv, 108, 0, menu_atv_cargo},
        {"map: filter", 0, 156, view_mode_tactical_map, menu_map_filter},
    };
    for (const button_case& c : cases) {
        player_craft = &craft_slots[c.slot];
        view_mode = c.view;
        const hotbar_button row{hotbar_kind_plain, c.id, 584, 256, 639, 12, 0, nullptr};
        hotbar_click(row);
        // Stops the test when no menu opened, since the next line reads through the pointer.
        ASSERT_NE(open_menus, nullptr) << c.what;
        EXPECT_EQ(open_menus->handler, c.opens) << c.what;
        // Empties the menu list so that the next case cannot pass on a menu left by this one.
        menu_close_all();
    }
}

}  // namespace
