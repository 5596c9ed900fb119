// Shuttles, ground vehicles and teams: launch and return, loading, boarding, losses, the repair
// step, arming and their texts.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// These constants mix item numbers, system ids, a room id and an index into powerAllocation, so
// they are not interchangeable. A shuttle n has its cabin in room 75 + n and a vehicle n in room
// 91 + n, which the tests write as plain numbers.
enum : int {
    shuttles_crate = 10,  // weight 5
    shuttles_vehicle_item = 98,
    shuttles_team_item = 188,
    shuttles_rocket = 283,
    shuttles_launch_bay = 58,
    shuttles_aux_charger = 57,
    shuttles_bay_room = 53,
    shuttles_launch_position = 0,
};

// Puts a carrier with two shuttles and two vehicles under the player's command, with a small item
// table of known weights. The tests then change craft, people and stores directly in the record,
// call one operation, and compare states, passages, listed systems and reports.
class ShuttlesTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The global item_defs borrows this vector's storage, so items_ must not be resized once
        // the pointer is set.
        items_.assign(item_def_count, ItemDef{});
        define(shuttles_crate, 0, 5);
        define(shuttles_vehicle_item, 0, 30);
        define(shuttles_team_item, 0, 20);
        define(shuttles_rocket, 3, 1);
        item_defs = items_.data();
        // The carrier comes first in the text because the first class is the one commanded. The
        // other two supply the load limits: 100 for a shuttle and 40 for a vehicle.
        test_support::command_first_asset_class(
            record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                    "    CARGOBAY { 1, 1000 }\n    WEAPONBAY { 1, 1000 }\n"
                    "    POWER\n    {\n        launch control, 10, 6;\n    }\n"
                    "    CRAFTS { shuttle, alliance, LANDER.3D, 0, 2 }\n"
                    "    CRAFTS { gv, alliance, ROVER.3D, 0, 2 }\n}\n"
                    "CLASS\n{\n    ASSET { shuttle, alliance, LANDER, LANDER.3D, 0 }\n"
                    "    CARGOBAY { 1, 100 }\n}\n"
                    "CLASS\n{\n    ASSET { gv, alliance, ROVER, ROVER.3D, 0 }\n"
                    "    CARGOBAY { 1, 40 }\n}\n");
        record.commandsCapitalShip = 1;
        record.recomputeBays();
        // A launch is refused without power for launch control, so each test starts with some
        // allotted.
        record.powerAllocation[shuttles_launch_position] = 10;
        // All sixteen records of each kind are set up, though the class carries two craft of each,
        // because some tests use higher numbers.
        for (int n = 0; n < 16; ++n) {
            record.shuttles[n].init(n);
            record.vehicles[n].init(n);
            record.teams[n].init();
        }
        for (const int officer : {1, 5, 8})
            kit.place<EMPTY_OFFICER_CLASS>(officer, static_cast<int16_t>(officer), ASSIGN_ON_STATION, 3);
    }

    void TearDown() override
    {
        // The vector dies with the fixture, so the global must let go of it first.
        item_defs = nullptr;
        asset_manager.parse("");
    }

    void define(int item, uint8_t kind, int16_t weight)
    {
        // The weight is kept in component_display, and the load sums of the tests rest on it.
        items_[static_cast<size_t>(item)].cargo_bay = kind;
        items_[static_cast<size_t>(item)].component_display = weight;
    }

    // A marine of slot 77 + i with the assignment, standing in the room.
    MARINE1_CLASS& marine(int i, int16_t assignment, int room)
    {
        return kit.place<MARINE1_CLASS>(87 + i, static_cast<int16_t>(77 + i), assignment, room);
    }

    // Looks one way only, from a to b. It walks with the list's own cursor and leaves it moved, so
    // it must not be called from inside another walk over the same exits.
    bool connected(int a, int b)
    {
        LOCATION& from = kit.room(a);
        for (from.exits.rewind(); !from.exits.atEnd(); from.exits.next()) {
            if (from.exits.current() == &kit.room(b))
                return true;
        }
        return false;
    }

    // This fixture does not place the ship's own systems, so the count comes from parked craft
    // alone: 12 for a shuttle and 14 for a vehicle.
    int listedSystems() { return kit.room(shuttles_bay_room).systems.count(); }

    test_support::CrewRecordKit kit;
    // Bound to the record inside kit, so kit has to stay declared above it.
    GAMER_CLASS& record = *kit.record;
    std::vector<ItemDef> items_;
};

TEST_F(ShuttlesTest, LaunchNeedsSomebodyInTheCabin)
{
    record.shuttles[0].vehicle = 1;
    record.parkShuttle(0);
    record.parkVehicle(1);
    ASSERT_TRUE(connected(shuttles_bay_room, 75));
    ASSERT_EQ(listedSystems(), 12 + 14);
    // He holds a seat code for shuttle 0 but stands in room 5. Being listed is not enough; a
    // launch needs somebody in cabin 75.
    MARINE1_CLASS& waiting = marine(0, static_cast<int16_t>(ASSIGN_SC), 5);
    EXPECT_STREQ(record.launchShuttle(0), "SHUTTLE 1 PAPI_SCNOCREW") << "the only one listed is in the transporter room";
    EXPECT_EQ(record.shuttles[0].state, CRAFT_READY);

    marine(1, static_cast<int16_t>(ASSIGN_SC), 75);
    MARINE1_CLASS& searcher = marine(2, ASSIGN_SEARCHING, 75);
    // takeReports hands over the reports gathered so far and clears them, so the 211 below can
    // only come from the launch.
    kit.takeReports();
    EXPECT_EQ(record.launchShuttle(0), nullptr);
    EXPECT_EQ(record.shuttles[0].state, CRAFT_DEPLOYED);
    EXPECT_NE(waiting.getAssignment(), ASSIGN_SC) << "left behind, he is no longer aboard";
    // Whoever stands in the cabin at launch becomes crew, even with another assignment, while a
    // listed person elsewhere loses the seat.
    EXPECT_EQ(searcher.getAssignment(), ASSIGN_SC);
    // The carried vehicle leaves along with its shuttle: both passages close and both sets of
    // systems go from the bay.
    EXPECT_FALSE(connected(shuttles_bay_room, 75));
    EXPECT_FALSE(connected(91 + 1, shuttles_bay_room));
    EXPECT_EQ(listedSystems(), 0);
    EXPECT_EQ(kit.takeReports(), "211");
}

TEST_F(ShuttlesTest, OccupantsBySeatCodeOrAsHostilesInTheCabin)
{
    // The second argument of shuttleOccupant counts through the matches, which come in order of
    // person: 78, 80, 197, then 255 for none. Marine 81 stands in the cabin but has the seat code
    // of shuttle 1, so he is passed over. The intruder has no seat code and counts by where he is.
    kit.place<INTRUDER_CLASS>(207, 197, ASSIGN_OFF_DUTY, 75);
    marine(1, static_cast<int16_t>(ASSIGN_HIJACKED), 9);
    MARINE1_CLASS& returning = marine(3, ASSIGN_OFF_DUTY, 9);
    // The earlier assignment counts too, so someone off duty for the moment still belongs to the
    // shuttle.
    returning.previousAssignment = static_cast<int16_t>(ASSIGN_SC);
    marine(4, static_cast<int16_t>(ASSIGN_SC + 1), 75);  // another shuttle's seat
    EXPECT_EQ(record.shuttleOccupant(0, 0), 78);
    EXPECT_EQ(record.shuttleOccupant(0, 1), 80);
    EXPECT_EQ(record.shuttleOccupant(0, 2), 197);
    EXPECT_EQ(record.shuttleOccupant(0, 3), 255);

    kit.place<INTRUDER_CLASS>(208, 198, ASSIGN_OFF_DUTY, 92);
    EXPECT_EQ(record.vehicleOccupant(1, 0), 198);
    EXPECT_EQ(record.vehicleOccupant(0, 0), 255);
}

TEST_F(ShuttlesTest, LaunchRefusals)
{
    // A crew is in place from the start, so the refusals below cannot come from an empty cabin.
    // Power and launch bay are each restored before the next cause is tried.
    marine(0, static_cast<int16_t>(ASSIGN_SC + 1), 76);
    record.powerAllocation[shuttles_launch_position] = 0;
    EXPECT_STREQ(record.launchShuttle(1), "PAPI_LCNEEDPOWER");
    record.powerAllocation[shuttles_launch_position] = 10;
    record.systems[shuttles_launch_bay].health = 10;
    EXPECT_STREQ(record.launchShuttle(1), "PAPI_SCLBAYDESTROYED");
    record.systems[shuttles_launch_bay].health = 100;

    // The texts number craft from 1, so index 1 reads as SHUTTLE 2. Engineering and offline share
    // one text.
    const std::pair<int16_t, const char*> cases[] = {
        {CRAFT_DESTROYED, "SHUTTLE 2 PAPI_DESTROYED"},
        {CRAFT_DEPLOYED, "SHUTTLE 2 PAPI_DEPLOYED"},
        {CRAFT_STOLEN, "SHUTTLE 2 PAPI_STOLEN"},
        {CRAFT_ENGINEERING, "SHUTTLE 2 PAPI_SCUNAVAILABLE"},
        {CRAFT_OFFLINE, "SHUTTLE 2 PAPI_SCUNAVAILABLE"},
    };
    for (const auto& [state, text] : cases) {
        record.shuttles[1].state = state;
        const char* refusal = record.launchShuttle(1);
        ASSERT_NE(refusal, nullptr) << state;
        EXPECT_STREQ(refusal, text);
    }
}

TEST_F(ShuttlesTest, RecoveryBringsTheCarriedVehicleAboardOrDropsAWreck)
{
    // The aux charger's health is set to 60 because recovery brings the craft to that charge in
    // both directions: the shuttle rises from 30, and its vehicle drops from 90.
    record.systems[shuttles_aux_charger].health = 60;
    record.shuttles[0].state = CRAFT_DEPLOYED;
    record.shuttles[0].vehicle = 1;
    record.vehicles[1].state = CRAFT_DESTROYED;
    record.shuttles[1].state = CRAFT_DEPLOYED;
    record.shuttles[1].vehicle = 0;
    record.shuttles[1].charge = 30;
    record.vehicles[0].charge = 90;
    // The player sits in vehicle 0, which shuttle 1 carries. Recovering shuttle 0 must leave his
    // assignment alone, and recovering shuttle 1 must end it.
    kit.place<ALTER_EGO_CLASS>(0, 0, static_cast<int16_t>(ASSIGN_OC), 91);
    kit.takeReports();

    EXPECT_EQ(record.recoverShuttle(0), nullptr);
    // 99 in a shuttle's vehicle or team field means it carries none. The wreck is dropped from the
    // shuttle and not parked.
    EXPECT_EQ(record.shuttles[0].vehicle, 99);
    EXPECT_EQ(record.shuttles[0].state, CRAFT_READY);
    EXPECT_EQ(record.personAssignment(0), ASSIGN_OC) << "the player is not aboard this one";

    EXPECT_EQ(record.recoverShuttle(1), nullptr);
    EXPECT_EQ(record.shuttles[1].charge, 60);
    EXPECT_EQ(record.vehicles[0].charge, 60);
    EXPECT_EQ(record.vehicles[0].state, CRAFT_READY);
    EXPECT_TRUE(connected(shuttles_bay_room, 76));
    EXPECT_TRUE(connected(91, shuttles_bay_room));
    // Two shuttles and one vehicle; the wreck adds no systems to the bay.
    EXPECT_EQ(listedSystems(), 12 + 12 + 14);
    EXPECT_EQ(record.personAssignment(0), ASSIGN_ON_STATION) << "the player in the carried vehicle";
    EXPECT_EQ(kit.takeReports(), "213 213");

    record.systems[shuttles_launch_bay].health = 10;
    EXPECT_STREQ(record.recoverShuttle(1), "PAPI_SCLBAYDESTROYED");
}

TEST_F(ShuttlesTest, FreeLoadCountsCargoAndWhatTheShuttleCarries)
{
    // Fifteen crates of weight 5 leave 100 - 75 = 25. The team's 20 brings that to 5 and the
    // vehicle's 30 to -25: an overload shows as a negative number and is not cut to 0.
    record.shuttles[0].cargo[shuttles_crate] = 15;
    EXPECT_EQ(record.shuttleFreeLoad(0), 25);
    record.shuttles[0].team = 3;
    EXPECT_EQ(record.shuttleFreeLoad(0), 5);
    record.shuttles[0].vehicle = 2;
    EXPECT_EQ(record.shuttleFreeLoad(0), -25);
    record.vehicles[1].cargo[shuttles_crate] = 2;
    // The vehicle's own limit is 40, less two crates of 5.
    EXPECT_EQ(record.vehicleFreeLoad(1), 30);
    EXPECT_EQ(record.shuttleFreeLoad(2), 0) << "a shuttle the class does not carry holds nothing";

    // Flying the shuttle itself, its load is that of the player's own class.
    std::snprintf(record.assetModel, sizeof record.assetModel, "LANDER.3D");
    // Shuttle 2 is beyond the two the carrier has, so its limit was 0 before. With the player's
    // own class as the source it becomes 100, less one crate.
    record.commandsCapitalShip = 0;
    record.shuttles[2].cargo[shuttles_crate] = 1;
    EXPECT_EQ(record.shuttleFreeLoad(2), 95);
}

TEST_F(ShuttlesTest, VehiclesAndTeamsAreSetDownAndPickedUp)
{
    record.shuttles[0].vehicle = 1;
    record.shuttles[0].team = 2;
    kit.takeReports();
    // The first argument is the shuttle and the second the target. A vehicle keeps the target in
    // deployTarget, a team in collecting. Setting down both brings a single report, 445.
    record.deployVehicle(0, 4321);
    record.deployTeam(0, 4321);
    EXPECT_EQ(record.vehicles[1].state, CRAFT_DEPLOYED);
    EXPECT_EQ(record.vehicles[1].deployTarget, 4321);
    EXPECT_EQ(record.teams[2].state, CRAFT_DEPLOYED);
    EXPECT_EQ(record.teams[2].collecting, 4321);
    EXPECT_EQ(record.shuttles[0].vehicle, 99);
    EXPECT_EQ(record.shuttles[0].team, 99);
    EXPECT_EQ(kit.takeReports(), "445");

    record.shuttles[1].cargo[shuttles_crate] = 15;  // 25 left: less than a vehicle's 30
    // Loading takes the craft or team first and the shuttle second, and returns 0 for success and
    // 1 for refusal. A refusal changes nothing: the vehicle stays deployed and the shuttle empty.
    EXPECT_EQ(record.loadVehicle(1, 1), 1);
    EXPECT_EQ(record.vehicles[1].state, CRAFT_DEPLOYED);
    EXPECT_EQ(record.shuttles[1].vehicle, 99);
    EXPECT_EQ(record.loadTeam(2, 1), 0) << "a team's 20 still fit";
    EXPECT_EQ(record.teams[2].collecting, 0);
    EXPECT_EQ(record.teams[2].state, CRAFT_READY);
    EXPECT_EQ(record.shuttles[1].team, 2);
    // The first pickup made the team ready, and only a deployed one can be picked up, so the free
    // space in shuttle 0 does not help.
    EXPECT_EQ(record.loadTeam(2, 0), 1) << "not deployed any more";

    EXPECT_EQ(record.loadVehicle(1, 0), 0);
    EXPECT_EQ(record.shuttles[0].vehicle, 1);
    EXPECT_EQ(record.vehicles[1].state, CRAFT_READY);
    EXPECT_EQ(kit.takeReports(), "446 294");
}

TEST_F(ShuttlesTest, TeamsAreWornDownAndLostAtFourteen)
{
    struct hit_case {
        int strength;
        int amount;
        int16_t state;
        int strength_after;
    };
    // A team is lost when the hit would leave 14 or less: 20 - 5 = 15 survives, 20 - 6 = 14 does
    // not. On a loss the condition keeps its old value. A hit of 250 on 100 must not wrap round in
    // the 8-bit field, and a negative amount has no effect.
    const hit_case cases[] = {
        {20, 5, CRAFT_READY, 15},
        {20, 6, CRAFT_DESTROYED, 20},
        {100, 250, CRAFT_DESTROYED, 100},
        {50, -20, CRAFT_READY, 50},
    };
    for (const hit_case& c : cases) {
        // Each case starts from a fresh team, as a loss in the case before would otherwise block
        // the hit.
        record.teams[4].init();
        record.teams[4].condition = static_cast<uint8_t>(c.strength);
        record.shuttles[3].team = 4;
        record.damageTeam(4, c.amount);
        EXPECT_EQ(record.teams[4].state, c.state) << c.strength << " " << c.amount;
        EXPECT_EQ(record.teams[4].condition, c.strength_after) << c.strength << " " << c.amount;
        EXPECT_EQ(record.shuttles[3].team, c.state == CRAFT_DESTROYED ? 99 : 4);
    }
    record.teams[4].state = CRAFT_DESTROYED;
    record.teams[4].condition = 90;
    record.damageTeam(4, 10);
    EXPECT_EQ(record.teams[4].condition, 90) << "a destroyed team takes no more hits";
}

TEST_F(ShuttlesTest, BoardingBetweenTheCabinAndTheCarriedVehicle)
{
    record.shuttles[0].vehicle = 2;
    MARINE1_CLASS& rider = marine(0, static_cast<int16_t>(ASSIGN_SC), 75);
    // Three marines already sit in vehicle 2, cabin 93, so the rider takes the fourth and last
    // seat.
    for (int i = 1; i < 4; ++i)
        marine(i, static_cast<int16_t>(ASSIGN_OC + 2), 93);
    // The arguments are the person and the shuttle, not the vehicle, which is looked up from what
    // the shuttle carries. Here 1 means success, the reverse of loadVehicle.
    EXPECT_EQ(record.boardVehicle(77, 0), 1);
    EXPECT_EQ(rider.getCurrentLocationId(), 93);
    EXPECT_EQ(rider.getAssignment(), ASSIGN_OC + 2);

    MARINE1_CLASS& fifth = marine(4, static_cast<int16_t>(ASSIGN_SC), 75);
    EXPECT_EQ(record.boardVehicle(81, 0), 0) << "the vehicle seats four";
    EXPECT_EQ(fifth.getCurrentLocationId(), 75);

    // Going back frees a seat and restores the shuttle's seat code, so a second call finds him no
    // longer in the vehicle and returns 0.
    EXPECT_EQ(record.boardShuttle(77, 0), 1);
    EXPECT_EQ(rider.getCurrentLocationId(), 75);
    EXPECT_EQ(rider.getAssignment(), ASSIGN_SC);
    EXPECT_EQ(record.boardShuttle(77, 0), 0) << "he is no longer in the vehicle";
    EXPECT_EQ(record.boardVehicle(77, 1), 0) << "shuttle 2 carries no vehicle";
}

TEST_F(ShuttlesTest, LostShuttleTakesItsCabinTeamAndVehicle)
{
    record.shuttles[0].vehicle = 1;
    record.shuttles[0].team = 5;
    record.parkShuttle(0);
    record.parkVehicle(1);
    // One person in each place that matters: the cabin, the carried vehicle and the bay. The first
    // two die with the shuttle, while the third, only standing beside it, lives.
    MARINE1_CLASS& inside = marine(0, static_cast<int16_t>(ASSIGN_SC), 75);
    MARINE1_CLASS& driver = marine(1, static_cast<int16_t>(ASSIGN_OC + 1), 92);
    MARINE1_CLASS& outside = marine(2, ASSIGN_OFF_DUTY, shuttles_bay_room);
    kit.takeReports();

    record.shuttleLost(0);
    EXPECT_EQ(record.shuttles[0].state, CRAFT_DESTROYED);
    EXPECT_NE(inside.getFlags() & PERSON_DEAD, 0);
    EXPECT_NE(driver.getFlags() & PERSON_DEAD, 0);
    EXPECT_EQ(outside.getFlags() & PERSON_DEAD, 0);
    EXPECT_EQ(record.teams[5].state, CRAFT_DESTROYED);
    EXPECT_EQ(record.vehicles[1].state, CRAFT_DESTROYED);
    // The links are cleared as well as the states, so nothing still counts as carried by a
    // destroyed shuttle.
    EXPECT_EQ(record.shuttles[0].team, 99);
    EXPECT_EQ(record.shuttles[0].vehicle, 99);
    EXPECT_FALSE(connected(shuttles_bay_room, 75));
    EXPECT_FALSE(connected(shuttles_bay_room, 92));
    EXPECT_EQ(listedSystems(), 0);
    EXPECT_EQ(kit.takeReports(), "214");

    record.shuttles[1].state = CRAFT_STOLEN;
    record.shuttleLost(1);
    EXPECT_EQ(kit.takeReports(), "");
}

TEST_F(ShuttlesTest, RepairStepEndsWhenNobodyRepairs)
{
    SC_CLASS& shuttle = record.shuttles[0];
    shuttle.state = CRAFT_ENGINEERING;
    shuttle.systems[3].status = system_status_under_repair;
    // An engineer's assignment is the id of the system being repaired, which is how the step finds
    // out whether somebody is at work.
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, shuttle.systems[3].system_id, 53);
    kit.takeReports();
    record.shuttleStep(0);
    EXPECT_EQ(shuttle.state, CRAFT_ENGINEERING) << "an engineer is on the job";
    record.assignPerson(17, ASSIGN_OFF_DUTY);
    // With nobody left on the job, one step suspends the repair and, as no other is running, makes
    // the shuttle ready again. The unfinished repair is kept as suspended, not dropped.
    record.shuttleStep(0);
    EXPECT_EQ(shuttle.systems[3].status, system_status_suspended);
    EXPECT_EQ(shuttle.state, CRAFT_READY);
    EXPECT_EQ(kit.takeReports(), "290");

    OC_CLASS& vehicle = record.vehicles[0];
    vehicle.state = CRAFT_ENGINEERING;
    vehicle.systems[13].status = system_status_under_repair;
    record.vehicleStep(0);
    EXPECT_EQ(vehicle.state, CRAFT_READY);
    EXPECT_EQ(kit.takeReports(), "294");
}

TEST_F(ShuttlesTest, RepairTimeIsTheLatestEndOfTheCraftsRepairs)
{
    SC_CLASS& shuttle = record.shuttles[1];
    shuttle.systems[2].status = system_status_under_repair;
    shuttle.systems[2].work_left = 30;
    shuttle.systems[7].status = system_status_under_repair;
    shuttle.systems[7].work_left = 8;
    // Two engineers share system 2, so its 30 units take 15, while one on system 7 needs 8. From
    // clock 500 the repairs end at 515 and 508, and the later one is the answer.
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, shuttle.systems[2].system_id, 53);
    kit.place<SYSTEM_ENGINEER_CLASS>(18, 18, shuttle.systems[2].system_id, 53);
    kit.place<SYSTEM_ENGINEER_CLASS>(19, 19, shuttle.systems[7].system_id, 53);
    record.clock = 500;
    EXPECT_EQ(record.shuttleRepairTime(1), 0) << "only while in engineering";
    shuttle.state = CRAFT_ENGINEERING;
    EXPECT_EQ(record.shuttleRepairTime(1), 515);
    EXPECT_EQ(record.vehicleRepairTime(1), 0);
}

TEST_F(ShuttlesTest, VehicleHardpointsFillFromTheStores)
{
    OC_CLASS& vehicle = record.vehicles[0];
    // Three hardpoints are emptied but the stores hold two rockets, so they fill in index order, 2
    // then 5, and 7 is left over.
    for (const int i : {2, 5, 7})
        vehicle.loadout[i] = no_item;
    record.cargo[shuttles_rocket] = 2;
    record.recomputeBays();
    record.shuttles[1].vehicle = 0;
    record.shuttles[1].state = CRAFT_DEPLOYED;
    // Vehicle 0 rides on shuttle 1, which is deployed, so the ship's stores are out of reach and
    // the fill takes nothing.
    record.vehicleLoadoutFill(0);
    EXPECT_EQ(record.itemCount(shuttles_rocket), 2) << "its shuttle is away";

    record.shuttles[1].state = CRAFT_READY;
    // The step refills hardpoints by itself once the shuttle is back, and takes each rocket out of
    // the stores.
    record.vehicleStep(0);
    EXPECT_EQ(vehicle.loadout[2], shuttles_rocket);
    EXPECT_EQ(vehicle.loadout[5], shuttles_rocket);
    EXPECT_EQ(vehicle.loadout[7], no_item) << "the stores ran out";
    EXPECT_EQ(record.itemCount(shuttles_rocket), 0);
}

TEST_F(ShuttlesTest, StatusAndOrderTexts)
{
    // Being aboard a shuttle is found by looking at the shuttles' vehicle fields, and the text
    // gives the shuttle's number counted from 1. A deployed vehicle with no target set reads as
    // SPACE.
    record.shuttles[1].vehicle = 3;
    EXPECT_STREQ(record.vehicleStatusText(3), "PAPI_UNITLOADEDON 2");
    EXPECT_STREQ(record.vehicleStatusText(4), "PAPI_STATUSAVAILABLE");
    record.vehicles[4].state = CRAFT_DEPLOYED;
    EXPECT_STREQ(record.vehicleStatusText(4), "PAPI_UNITDEPLOYED SPACE");
    record.vehicles[4].state = CRAFT_ENGINEERING;
    EXPECT_STREQ(record.vehicleStatusText(4), "UNKNOWN");
    record.vehicles[4].state = CRAFT_DESTROYED;
    EXPECT_STREQ(record.vehicleStatusText(4), "PAPI_UNITDESTROYED");

    record.teams[0].state = CRAFT_DEPLOYED;
    // With collecting at 0 the place is left out of the text; any target puts it in front.
    EXPECT_STREQ(record.teamStatusText(0), "0% FULL");
    record.teams[0].collecting = 12;
    EXPECT_STREQ(record.teamStatusText(0), "SPACE - 0% FULL");

    // Orders outside the table, above 8 or below 0, give UNKNOWN instead of reading past its ends;
    // for vehicles the last one is 3.
    const std::pair<int, const char*> shuttle_orders[] = {{0, "NONE"}, {5, "DEPLOY CARGO"}, {8, "EXTRACT OC"}, {9, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const auto& [order, name] : shuttle_orders) {
        record.shuttles[0].order = static_cast<int16_t>(order);
        EXPECT_STREQ(record.shuttleOrderName(0), name);
    }
    const std::pair<int, const char*> vehicle_orders[] = {{1, "STRIKE"}, {3, "SEARCH AND DESTROY"}, {4, "UNKNOWN"}};
    for (const auto& [order, name] : vehicle_orders) {
        record.vehicles[0].order = static_cast<int16_t>(order);
        EXPECT_STREQ(record.vehicleOrderName(0), name);
    }
}

}  // namespace
