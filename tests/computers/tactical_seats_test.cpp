// The TACTICAL loadout's craft seats and drone cargo on a carrier with a shuttle, a vehicle and
// small cargo bays: who may board, a full craft, and unloading a drone into a ship without room.
#include "computers/tactical_seats.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "tactical_carrier.h"

namespace {

constexpr int seats_crate = 20;

// Cargo bay 1 takes 50 load units: five crates.
class TacticalSeatsTest : public tactical_test::CarrierTest {
protected:
    TacticalSeatsTest() : CarrierTest({.cargo = 100, .fighters = 1, .shuttles = 1, .vehicles = 1, .item_size = 10}) {}
};

TEST_F(TacticalSeatsTest, AMarinePassesThroughPreparingForCombatOnHisWayAboard)
{
    // Crew index 87 is slot 77, the number by which the seat rules know him.
    MARINE1_CLASS& marine = kit_.place<MARINE1_CLASS>(87, 77, ASSIGN_ON_STATION, 10);
    // Kind 3 is the vehicle, with four seats and the assignment code ASSIGN_OC.
    CraftSeats seats = load_craft_seats(3, 0);
    ASSERT_EQ(seats.code, ASSIGN_OC);
    ASSERT_EQ(seats.slots.size(), 4u);
    ASSERT_TRUE(board_person(seats, 3, 0, 77));
    EXPECT_NE(marine.prepCountdown, 0) << "the preparation was started on the way";
    EXPECT_EQ(kit_.record->personAssignment(77), ASSIGN_OC);
    EXPECT_EQ(seats.slots[0], 77);
    EXPECT_FALSE(board_person(seats, 3, 0, 77)) << "already aboard";
    // Leaving returns him to on station, not to the preparation he passed through.
    ASSERT_TRUE(unboard_person(seats, 3, 0, 77));
    EXPECT_EQ(kit_.record->personAssignment(77), ASSIGN_ON_STATION);
}

TEST_F(TacticalSeatsTest, APilotInADestroyedFighterOrAFullCraftBoardsNothing)
{
    kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_FC_PILOT, room_first_fighter);
    kit_.record->fighters[0].state = CRAFT_DESTROYED;
    // Kind 2 is the shuttle. The pilot's place in a destroyed fighter keeps him from boarding it.
    CraftSeats seats = load_craft_seats(2, 0);
    EXPECT_FALSE(person_may_board(9));
    EXPECT_FALSE(board_person(seats, 2, 0, 9));
    // The fighter is made ready again so that only the full seats can cause the second refusal.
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
    // Three crates fit into the five the bay takes. Null means that everything was unloaded.
    EXPECT_EQ(drone_unload_all(0), nullptr);
    EXPECT_EQ(drone.unit_kinds[0], no_item);
    // Unloading set the kind to no_item, so it has to be given again with the count.
    drone.unit_kinds[0] = seats_crate;
    drone.unit_counts[0] = 4;
    EXPECT_STREQ(drone_unload_all(0), "TRADCOM_MSG7");
    // Room was left for two of the four crates: 3 + 2 = 5 in the ship and 4 - 2 = 2 still in the
    // drone, which therefore keeps its kind.
    EXPECT_EQ(kit_.record->cargo[seats_crate], 5);
    EXPECT_EQ(drone.unit_counts[0], 2);
    EXPECT_EQ(drone.unit_kinds[0], seats_crate);
    drone_jettison_all(0);
    EXPECT_EQ(drone.unit_counts[0], 0);
    EXPECT_EQ(drone.unit_kinds[0], no_item);
}

}  // namespace
