// The TACTICAL loadout's craft seats and drone cargo on a carrier with a shuttle, a vehicle and
// small cargo bays: who may board, a full craft, and unloading a drone into a ship without room.
#include "computers/tactical_seats.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

constexpr int seats_crate = 20;

class TacticalSeatsTest : public ::testing::Test {
protected:
    TacticalSeatsTest()
    {
        items_.assign(item_def_count, ItemDef{});
        for (ItemDef& item : items_)
            item.component_display = 10;
        item_defs = items_.data();
        // Cargo bay 1 takes 50 load units: five crates.
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    CARGOBAY { 2, 100 }\n"
                          "    CRAFTS { fighter, alliance, DART.3D, 0, 1 }\n"
                          "    CRAFTS { shuttle, alliance, SHUTTLE.3D, 0, 1 }\n"
                          "    CRAFTS { gv, alliance, ROVER.3D, 0, 1 }\n}\n"
                          "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n"
                          "CLASS\n{\n    ASSET { shuttle, alliance, SHUTTLE, SHUTTLE.3D, 0 }\n}\n"
                          "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n}\n");
        GAMER_CLASS& record = *kit_.record;
        record.commandsCapitalShip = 1;
        record.fighters[0].init(0);
        record.shuttles[0].init(0);
        record.vehicles[0].init(0);
        record.teams[0].init();
        record.recomputeBays();
    }
    ~TacticalSeatsTest() override
    {
        item_defs = nullptr;
        asset_manager.parse("");
    }

    test_support::CrewRecordKit kit_;
    std::vector<ItemDef> items_;
};

TEST_F(TacticalSeatsTest, AMarinePassesThroughPreparingForCombatOnHisWayAboard)
{
    MARINE1_CLASS& marine = kit_.place<MARINE1_CLASS>(87, 77, ASSIGN_ON_STATION, 10);
    CraftSeats seats = load_craft_seats(3, 0);
    ASSERT_EQ(seats.code, ASSIGN_OC);
    ASSERT_EQ(seats.slots.size(), 4u);
    ASSERT_TRUE(board_person(seats, 3, 0, 77));
    EXPECT_NE(marine.prepCountdown, 0) << "the preparation was started on the way";
    EXPECT_EQ(kit_.record->personAssignment(77), ASSIGN_OC);
    EXPECT_EQ(seats.slots[0], 77);
    EXPECT_FALSE(board_person(seats, 3, 0, 77)) << "already aboard";
    ASSERT_TRUE(unboard_person(seats, 3, 0, 77));
    EXPECT_EQ(kit_.record->personAssignment(77), ASSIGN_ON_STATION);
}

TEST_F(TacticalSeatsTest, APilotInADestroyedFighterOrAFullCraftBoardsNothing)
{
    kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_FC_PILOT, room_first_fighter);
    kit_.record->fighters[0].state = CRAFT_DESTROYED;
    CraftSeats seats = load_craft_seats(2, 0);
    EXPECT_FALSE(person_may_board(9));
    EXPECT_FALSE(board_person(seats, 2, 0, 9));
    kit_.record->fighters[0].state = CRAFT_READY;
    for (int& seat : seats.slots)
        seat = 200;
    EXPECT_FALSE(board_person(seats, 2, 0, 9)) << "every seat taken";
    EXPECT_EQ(kit_.record->personAssignment(9), ASSIGN_FC_PILOT);
}

TEST_F(TacticalSeatsTest, ADronesCargoBeyondTheShipsRoomStaysWithAMessage)
{
    TEAM_CLASS& drone = kit_.record->teams[0];
    drone.unit_kinds[0] = seats_crate;
    drone.unit_counts[0] = 3;
    EXPECT_EQ(drone_unload_all(0), nullptr);
    EXPECT_EQ(drone.unit_kinds[0], no_item);
    drone.unit_kinds[0] = seats_crate;
    drone.unit_counts[0] = 4;
    EXPECT_STREQ(drone_unload_all(0), "TRADCOM_MSG7");
    EXPECT_EQ(kit_.record->cargo[seats_crate], 5);
    EXPECT_EQ(drone.unit_counts[0], 2);
    EXPECT_EQ(drone.unit_kinds[0], seats_crate);
    drone_jettison_all(0);
    EXPECT_EQ(drone.unit_counts[0], 0);
    EXPECT_EQ(drone.unit_kinds[0], no_item);
}

}  // namespace
