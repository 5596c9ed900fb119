/*
 * Checks what the fighter, shuttle and vehicle records work out for themselves: start values,
 * hardpoints taken from the mission table, answers drawn from the state, and the readiness that
 * setReadiness picks. Most cases build a bare record and need no ship. The last test adds one,
 * because a change of readiness is reported through the global gamer and its combat officer. The
 * loadouts and gamer globals are shared with other tests, so whoever sets them clears them again.
 */
#include "ship/craft_records.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/loadouts.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/definition_files.h"

namespace {

// System ids run on from kind to kind without gaps. Fighters start at 65 with 16 each, so fighter
// 2 begins at 97. Shuttles start at 321 with 12 each, and vehicles follow at 513: with 14 each,
// the last system of vehicle 15 is 513 + 210 + 13 = 736.
TEST(CraftRecordsTest, InitGivesEachKindItsStartValuesAndSystemIds)
{
    FC_CLASS fighter;
    // A marker that init has to leave alone. deployTarget below is tested the same way, while the
    // shuttle's cargo and team must be reset.
    fighter.reserved0[0] = 0x5A;
    fighter.init(2);
    EXPECT_EQ(fighter.index, 2);
    EXPECT_EQ(fighter.state, CRAFT_READY);
    EXPECT_EQ(fighter.mission, 32767);
    EXPECT_EQ(fighter.loadout[9], 9999);
    EXPECT_EQ(fighter.charge, 100);
    EXPECT_EQ(fighter.reserved864, 11);
    EXPECT_EQ(fighter.armingMode, 11);
    EXPECT_EQ(fighter.reserved0[0], 0x5A);
    EXPECT_EQ(fighter.systems[0].system_id, 65 + 32);
    EXPECT_EQ(fighter.systems[15].kind, 80);
    EXPECT_EQ(fighter.systems[15].health, 100);

    SC_CLASS shuttle;
    shuttle.cargo[7] = 3;
    shuttle.team = 4;
    shuttle.init(1);
    EXPECT_EQ(shuttle.cargo[7], 0);
    EXPECT_EQ(shuttle.team, carried_none);
    EXPECT_EQ(shuttle.vehicle, carried_none);
    EXPECT_EQ(shuttle.reserved628, 100);
    EXPECT_EQ(shuttle.systems[11].system_id, 321 + 12 + 11);
    EXPECT_EQ(shuttle.systems[11].kind, 92);

    OC_CLASS vehicle;
    vehicle.deployTarget = 5;
    vehicle.init(15);
    EXPECT_EQ(vehicle.loadout[0], 283);
    EXPECT_EQ(vehicle.reserved732, 100);
    EXPECT_EQ(vehicle.deployTarget, 5);
    EXPECT_EQ(vehicle.systems[13].system_id, 736);
    EXPECT_EQ(vehicle.systems[0].kind, 93);
}

TEST(CraftRecordsTest, MissionNamesAndLoadouts)
{
    loadouts = {Loadout{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, Loadout{{70000, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 9999, 257}}};
    FC_CLASS fighter;
    fighter.init(0);
    EXPECT_STREQ(fighter.missionName(), "UNASSIGNED");
    fighter.setMission(1);
    EXPECT_STREQ(fighter.missionName(), "INTERCEPT");
    // Rows hold 32-bit values but hardpoints 16-bit ones, so 70000 is stored as 70000 - 65536 =
    // 4464.
    EXPECT_EQ(fighter.loadout[0], static_cast<int16_t>(70000));
    EXPECT_EQ(fighter.loadout[9], 257);
    // A row the file lacks keeps the hardpoints.
    fighter.setMission(9);
    // The name does not come from the loadout rows, so mission 9 has one although only two rows
    // are loaded.
    EXPECT_STREQ(fighter.missionName(), "ESCORT 2");
    EXPECT_EQ(fighter.loadout[9], 257);
    fighter.mission = 12;
    EXPECT_STREQ(fighter.missionName(), "UNKNOWN");
    loadouts_free();
}

// The same state means different things to the kinds. An offline fighter still counts as
// operational, an offline shuttle does not; an evacuated fighter no longer exists, while a shuttle
// or vehicle in that state stays available.
TEST(CraftRecordsTest, StatesTellAvailabilityAndOperation)
{
    struct Case {
        int16_t state;
        bool fighter_operational;
        bool fighter_exists;
        bool carrier_available;
        bool carrier_operational;
        const char* name;
    };
    const Case cases[] = {
        {CRAFT_READY, true, true, true, true, "READY"},
        {CRAFT_DESTROYED, false, false, false, false, "DESTROYED"},
        {CRAFT_OFFLINE, true, true, false, false, "OFFLINE"},
        {CRAFT_DEPLOYED, false, true, true, false, "DEPLOYED"},
        {CRAFT_EVACUATED, false, false, true, true, "DESTROYED"},
        {14, false, true, true, false, "DEPLOYED"},
        {CRAFT_STOLEN, false, true, true, false, "STOLEN"},
        {17, true, true, true, true, ""},
    };
    for (const Case& c : cases) {
        FC_CLASS fighter;
        fighter.state = c.state;
        SC_CLASS shuttle;
        shuttle.state = c.state;
        OC_CLASS vehicle;
        vehicle.state = c.state;
        EXPECT_EQ(fighter.isOperational(), c.fighter_operational) << c.state;
        EXPECT_EQ(fighter.exists(), c.fighter_exists) << c.state;
        EXPECT_EQ(shuttle.isAvailable(), c.carrier_available) << c.state;
        EXPECT_EQ(vehicle.isAvailable(), c.carrier_available) << c.state;
        EXPECT_EQ(shuttle.isOperational(), c.carrier_operational) << c.state;
        EXPECT_EQ(vehicle.isOperational(), c.carrier_operational) << c.state;
        EXPECT_STREQ(shuttle.stateName(), c.name) << c.state;
        EXPECT_STREQ(vehicle.stateName(), c.name) << c.state;
    }
}

// The checks run in a fixed order: an open repair first, then low charge or a critical engine or
// hull, then the work left. A charge of 9 grounds the fighter and 10 does not.
TEST(CraftRecordsTest, ReadinessComesFromSystemsChargeAndWork)
{
    struct Case {
        const char* what;
        int under_repair;  // system index, -1 none
        int critical;      // system index, -1 none
        int16_t charge;
        int16_t work;
        int16_t state;
    };
    const Case cases[] = {
        {"repair beats low charge", 3, -1, 5, 0, CRAFT_ENGINEERING},
        {"low charge", -1, -1, 9, 40, CRAFT_OFFLINE},
        {"critical engine", -1, 7, 100, 40, CRAFT_OFFLINE},
        {"critical hull", -1, 15, 100, 0, CRAFT_OFFLINE},
        {"critical gun is no matter", -1, 4, 100, 40, CRAFT_READYING},
        {"no work left", -1, -1, 10, 0, CRAFT_READY},
    };
    for (const Case& c : cases) {
        FC_CLASS fighter;
        fighter.init(0);
        if (c.under_repair >= 0)
            fighter.systems[c.under_repair].status = system_status_under_repair;
        if (c.critical >= 0)
            fighter.systems[c.critical].health = 14;
        fighter.charge = c.charge;
        fighter.setReadiness(c.work);
        EXPECT_EQ(fighter.state, c.state) << c.what;
        if (c.state == CRAFT_READYING) {
            // The work is compared only when readying starts, since the other states do not depend
            // on it.
            EXPECT_EQ(fighter.readyWork, c.work) << c.what;
        }
    }
}

// READY to READY adds nothing, the change to READYING queues 274, and the way back queues a second
// message. The next READYING finds 274 already given, so the count stays at two.
TEST(CraftRecordsTest, TheCombatOfficerReportsAChangeOnceWhileOnStation)
{
    const test_support::DefinitionFiles files;
    const auto record = std::make_unique<GAMER_CLASS>();
    gamer = record.get();
    record->crew[5] = std::make_unique<COMBAT_OFFICER_CLASS>();
    record->crew[5]->assignment = ASSIGN_ON_STATION;
    FC_CLASS fighter;
    fighter.init(0);
    fighter.setReadiness(0);
    EXPECT_EQ(record->commList.count(), 0) << "no change, no report";
    fighter.setReadiness(30);
    EXPECT_TRUE(record->reportGiven(274, 0, 0));
    fighter.setReadiness(0);
    fighter.setReadiness(30);
    EXPECT_EQ(record->commList.count(), 2) << "274 stays marked";
    record->crew[5]->assignment = ASSIGN_OFF_DUTY;
    fighter.charge = 0;
    fighter.setReadiness(30);
    EXPECT_FALSE(record->reportGiven(277, 0, 0));
    // Cleared before record is destroyed at the end of the test, so the global does not point to a
    // dead ship.
    gamer = nullptr;
}

}  // namespace
