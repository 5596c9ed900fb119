// Damage to the capital ship's systems and its craft: the crew's warnings, the hits' effects on
// rooms, stores, launchers and craft, the decks' radiation, the ship's condition and its loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/item_defs.h"
#include "core/random.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"
#include "support/random_draws.h"

namespace {

// Positions in the record's systems array. An unscoped enum converts to int, so a bay is written
// as sd_first_fc_bay plus its number.
enum : int {
    sd_operations = 7,
    sd_medibay = 17,
    sd_cargo_bay_1 = 21,
    sd_weapons_pod_1 = 25,
    sd_engineering = 31,
    sd_first_fc_bay = 34,
    sd_reactor_core = 54,
    sd_shuttle_launch_bay = 58,
    sd_hull = 63,
    sd_shield = 64,
};

// Supplies a ship with officers on station, craft in their initial state and empty fighter bays.
// The kit must be declared before record, because the reference is bound to what the kit owns.
class ShipDamageTest : public testing::Test {
protected:
    void SetUp() override
    {
        game_srand(7);
        // Warnings need an officer on station to speak them; without these four the expected
        // report strings would be empty.
        for (const int position : {1, 5, 6, 8})
            kit.place<EMPTY_OFFICER_CLASS>(position, static_cast<int16_t>(position), ASSIGN_ON_STATION, -1);
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record.fighters[n].init(n);
            record.shuttles[n].init(n);
            record.vehicles[n].init(n);
        }
        // 255 marks a bay without a fighter. Any other value is the number of the fighter that
        // stands there.
        std::fill(std::begin(record.bayOrder), std::end(record.bayOrder), uint8_t{255});
    }

    // The cargo test points this global at a vector of its own, which is gone when the test body
    // ends.
    void TearDown() override { item_defs = nullptr; }

    // A hit on a system at a health, with every earlier report forgotten.
    std::string hit(int id, int health, int amount)
    {
        // Health is written directly, so no effects of a hit occur before the one being tested.
        // Clearing the marks lets a warning repeat, and the drain leaves just this hit's reports
        // in the result.
        record.systems[id].health = static_cast<int8_t>(health);
        record.checkList.clear();
        kit.takeReports();
        record.damageSystem(id, amount);
        return kit.takeReports();
    }

    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
};

TEST_F(ShipDamageTest, GlobalIdsFindTheirRecords)
{
    struct Case {
        int id;
        const ship_system* record;
    };
    // Ids run through all records in a row: 65 ship systems as 0 to 64, then 16 fighters of 16
    // systems up to 320, 16 shuttles of 12 up to 512, and 16 vehicles of 14 up to 736. The rows
    // test both ends of each range and the ids just outside.
    const Case cases[] = {
        {0, &record.systems[0]},
        {64, &record.systems[64]},
        {65, &record.fighters[0].systems[0]},
        {320, &record.fighters[15].systems[15]},
        {321, &record.shuttles[0].systems[0]},
        {512, &record.shuttles[15].systems[11]},
        {513, &record.vehicles[0].systems[0]},
        {736, &record.vehicles[15].systems[13]},
        {737, nullptr},
        {-1, nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record.systemRecord(c.id), c.record) << "id " << c.id;
}

TEST_F(ShipDamageTest, HitsAreLimitedAndADestroyedSystemTakesNoMore)
{
    hit(sd_operations, 100, 120);
    EXPECT_EQ(record.systems[sd_operations].health, 0) << "a hit counts at most 100";
    EXPECT_EQ(record.systems[sd_operations].status, system_status_destroyed);

    record.cargo[442] = 3;
    EXPECT_EQ(hit(sd_medibay, 0, 10), "");
    EXPECT_EQ(record.cargo[442], 3) << "a system at 0 ignores the hit and its effects";
}

TEST_F(ShipDamageTest, WarningsComeFromTheHitsThatCrossThresholds)
{
    struct Case {
        int id;
        int health;
        int amount;
        const char* reports;
    };
    // A critical warning needs a health above 15 before the hit and below 15 after it. Engineering
    // from 90 to 14 reports 437, but from 90 to 15 it does not, and a shield that starts at 15 is
    // silent as well. The hull differs: 407 comes even when just one point is lost.
    const Case cases[] = {
        {sd_shield, 100, 90, "409"},      // the first hit only, though it leaves the shield critical
        {sd_shield, 50, 40, "242 410"},
        {sd_shield, 15, 5, ""},           // from 15 the shield was not above it
        {sd_shield, 40, 10, ""},
        {sd_hull, 100, 1, "407"},
        {sd_hull, 20, 10, "244 407"},
        {sd_operations, 95, 10, "279"},
        {sd_operations, 85, 10, ""},      // already damaged
        {sd_engineering, 90, 76, "437"},
        {sd_engineering, 90, 75, ""},     // left at 15, not critical
        {sd_first_fc_bay + 15, 100, 20, "284"},
        {sd_shuttle_launch_bay, 100, 11, "288"},
        {60, 100, 86, "280"},
        {26, 100, 90, "234"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(hit(c.id, c.health, c.amount), c.reports) << "system " << c.id << " at " << c.health << " hit " << c.amount;

    // The same shield at 100 produced 409 in the first row, so the silence here comes from the
    // officer's absence.
    record.crewMember(1)->assignment = ASSIGN_OFF_DUTY;
    EXPECT_EQ(hit(sd_shield, 100, 10), "") << "only officers on station report";
}

TEST_F(ShipDamageTest, CargoBayHitsLoseItemTypesByChanceAndACriticalBayLosesAll)
{
    std::vector<ItemDef> items(item_def_count, ItemDef{});
    // Items 0 to 299 belong to the bay that is hit and the next hundred to the other, so losses in
    // the wrong bay would show.
    for (int item = 0; item < 400; ++item)
        items[static_cast<size_t>(item)].cargo_bay = item < 300 ? 0 : 1;
    item_defs = items.data();
    for (int item = 0; item < 400; ++item)
        record.cargo[item] = 5;

    // The amount of the hit is the chance in percent, tried once for each item type. With 300
    // types and 40 percent about 120 should go; the limits leave room for chance on both sides.
    hit(sd_cargo_bay_1, 100, 40);
    int lost = 0;
    for (int item = 0; item < 300; ++item) {
        EXPECT_TRUE(record.cargo[item] == 0 || record.cargo[item] == 5) << "a type goes entirely or stays";
        lost += record.cargo[item] == 0 ? 1 : 0;
    }
    EXPECT_GT(lost, 90);
    EXPECT_LT(lost, 150) << "each of 300 types with chance 0.4";
    for (int item = 300; item < 400; ++item)
        ASSERT_EQ(record.cargo[item], 5) << "the other bay's kind stays";

    // Puts one type back so that the critical bay surely has something to lose. A hit of 1 would
    // otherwise take a type with a chance of only one in a hundred.
    record.cargo[0] = 5;
    hit(sd_cargo_bay_1, 14, 1);
    for (int item = 0; item < 300; ++item)
        ASSERT_EQ(record.cargo[item], 0) << "a critical bay loses every type on every hit";
}

TEST_F(ShipDamageTest, CriticalSystemsLoseWhatTheyHoldOnEveryHit)
{
    record.cargo[442] = 3;
    // 20 to 19 stays above critical and the stock is kept; the next hit starts at 14, already
    // critical, and clears it. The loss depends on the state and not on crossing the limit.
    hit(sd_medibay, 20, 1);
    EXPECT_EQ(record.cargo[442], 3);
    hit(sd_medibay, 14, 1);
    EXPECT_EQ(record.cargo[442], 0) << "a hit of 1 on a critical medibay";

    for (int mount = 0; mount < gamer_weapon_mounts; ++mount)
        record.weaponLoad[mount] = 200;
    // The first weapons pod carries mounts 0 to 9. Those are set to no_item, while the other
    // mounts keep their load.
    hit(sd_weapons_pod_1, 10, 1);
    for (int mount = 0; mount < gamer_weapon_mounts; ++mount)
        EXPECT_EQ(record.weaponLoad[mount], mount < 10 ? no_item : 200) << "mount " << mount;

    auto& cloned = kit.place<EMPTY_OFFICER_CLASS>(2, 2, ASSIGN_MEDIBAY, -1);
    // The whole flags value is compared afterwards, so death has to replace the suspended state
    // and not be added to it.
    cloned.flags = PERSON_CLONING_SUSPENDED;
    hit(23, 10, 1);
    EXPECT_EQ(cloned.flags, PERSON_DEAD) << "a critical cloning module loses whoever is cloned";

    // bayOrder is indexed by bay and holds the fighter's number, here fighter 7 in bay 2.
    record.bayOrder[2] = 7;
    hit(sd_first_fc_bay + 2, 10, 1);
    EXPECT_EQ(record.bayOrder[2], 255) << "the fighter in a critical bay is lost and the bay emptied";
}

TEST_F(ShipDamageTest, HitsReachTheCraftAndRepairsAboard)
{
    record.bayOrder[4] = 9;
    hit(sd_first_fc_bay + 4, 100, 30);
    // System 15 is the fighter's hull and takes the full 30 points. For shuttles the hull is
    // system 11.
    EXPECT_EQ(record.fighters[9].systems[15].health, 70) << "the fighter in the bay takes the hit on its hull";

    record.shuttles[0].state = CRAFT_READY;
    record.shuttles[1].state = CRAFT_DEPLOYED;
    hit(sd_shuttle_launch_bay, 100, 20);
    EXPECT_EQ(record.shuttles[0].systems[11].health, 80);
    EXPECT_EQ(record.shuttles[1].systems[11].health, 100) << "a deployed shuttle is not aboard";

    record.systems[3].status = system_status_under_repair;
    record.systems[3].work_left = 10;
    record.vehicles[2].state = CRAFT_ENGINEERING;
    record.vehicles[2].systems[5].status = system_status_under_repair;
    record.vehicles[3].systems[5].status = system_status_under_repair;
    // The hit is added to the work left, 10 + 25 = 35. This reaches repairs on the ship's own
    // systems and on vehicles whose state is CRAFT_ENGINEERING; vehicle 3 has a repair under way
    // but another state, so it keeps 0.
    hit(sd_engineering, 100, 25);
    EXPECT_EQ(record.systems[3].work_left, 35) << "every running repair is set back by the hit";
    EXPECT_EQ(record.vehicles[2].systems[5].work_left, 25);
    EXPECT_EQ(record.vehicles[3].systems[5].work_left, 0) << "a vehicle outside engineering";
}

TEST_F(ShipDamageTest, RadiationLeaksWhenAHitCrossesTheSystemsLevel)
{
    struct Case {
        int id;
        int health;
        int amount;
        int room;
        bool leaks;
    };
    // A leak takes a hit that starts at or above the system's level and ends below it. System 6
    // leaks from 70 to 60, but not from 64 to 54, where it was below already.
    const Case cases[] = {
        {6, 70, 10, 5, true},
        {6, 64, 10, 5, false},  // already below the level
        {20, 50, 1, 16, true},
        {sd_reactor_core, 80, 10, 49, true},
        {52, 50, 4, 49, false},
    };
    for (const Case& c : cases) {
        // Rooms 5 and 49 occur in more than one row, and contamination from an earlier row would
        // hide a leak that failed to happen or fake one.
        kit.room(c.room).clearCaps(ROOM_CONTAMINATED);
        hit(c.id, c.health, c.amount);
        EXPECT_EQ((kit.room(c.room).baseCaps & ROOM_CONTAMINATED) != 0, c.leaks) << "system " << c.id;
    }
}

TEST_F(ShipDamageTest, AShieldHitIrradiatesTheLowerDeckOnlyWithAWeakCore)
{
    struct Case {
        int shield;
        int core;
        bool irradiated;
    };
    // Both conditions are needed: a core below 35 and a shield that was not yet weak. With the
    // shield at 34 even a core at 20 lets nothing through.
    const Case cases[] = {{100, 34, true}, {100, 35, false}, {34, 20, false}};
    for (const Case& c : cases) {
        for (int deck = 0; deck < gamer_deck_count; ++deck)
            record.decontaminateDeck(deck);
        // The core's health is set without a hit, so it causes no leak of its own that could be
        // mistaken for the shield's.
        record.systems[sd_reactor_core].health = static_cast<int8_t>(c.core);
        hit(sd_shield, c.shield, 5);
        EXPECT_EQ(record.deckIrradiated(3), c.irradiated) << "shield " << c.shield << " core " << c.core;
        for (int deck = 0; deck < 3; ++deck)
            EXPECT_FALSE(record.deckIrradiated(deck)) << "deck " << deck;
    }
}

TEST_F(ShipDamageTest, DecksAreIrradiatedAndCleanedOneAtATime)
{
    record.irradiateDeck(2);
    EXPECT_EQ(record.condition, condition_red);
    for (int deck = 0; deck < gamer_deck_count; ++deck)
        EXPECT_EQ(record.deckIrradiated(deck), deck == 2) << "the turbo shaft does not carry deck " << deck;
    // Rooms 49 and 50 lie on neighbouring decks, so this pair shows where the spread ends.
    EXPECT_NE(kit.room(49).baseCaps & ROOM_CONTAMINATED, 0);
    EXPECT_EQ(kit.room(50).baseCaps & ROOM_CONTAMINATED, 0);

    record.irradiateDeck(0);
    // Drops what the irradiation itself reported, so that the next check sees only the result of
    // cleaning deck 0.
    kit.takeReports();
    record.decontaminateDeck(0);
    EXPECT_FALSE(record.deckIrradiated(0));
    EXPECT_TRUE(record.deckIrradiated(2));
    EXPECT_EQ(kit.takeReports(), "") << "the all-clear waits for the last deck";
    record.decontaminateDeck(2);
    EXPECT_FALSE(record.anyDeckIrradiated());
    EXPECT_EQ(kit.takeReports(), "320");
    // All systems are at full health here, so the red condition came from radiation alone and goes
    // with the last deck.
    EXPECT_EQ(record.condition, condition_green);
}

TEST_F(ShipDamageTest, ConditionFollowsTheVitalSystems)
{
    struct Case {
        int core, reactor, main_life, aux_life, hull, shield;
        int16_t condition;
    };
    // The worst system decides, and the limits differ by system. The core is green at 76, yellow
    // at 75, red at 50 and calls for evacuation at 25; the reactor does so at 15, the hull or
    // shield at 10, and life support at 0. The row 26, 16, 1, 1, 11, 11 puts each value one point
    // above its evacuation limit and is still red.
    const Case cases[] = {
        {100, 100, 100, 100, 100, 100, condition_green},
        {76, 76, 51, 51, 36, 36, condition_green},
        {75, 100, 100, 100, 100, 100, condition_yellow},
        {100, 100, 100, 100, 35, 100, condition_yellow},
        {50, 100, 100, 100, 100, 100, condition_red},
        {100, 100, 25, 100, 100, 100, condition_red},
        {26, 16, 1, 1, 11, 11, condition_red},
        {25, 100, 100, 100, 100, 100, condition_evacuate},
        {100, 15, 100, 100, 100, 100, condition_evacuate},
        {100, 100, 100, 0, 100, 100, condition_evacuate},
        {100, 100, 100, 100, 100, 10, condition_evacuate},
    };
    for (const Case& c : cases) {
        const int ids[] = {sd_reactor_core, 51, 14, 5, sd_hull, sd_shield};
        const int values[] = {c.core, c.reactor, c.main_life, c.aux_life, c.hull, c.shield};
        // Written directly instead of through damageSystem, so that no reports, leaks or losses
        // mix into the result.
        for (int i = 0; i < 6; ++i)
            record.systems[ids[i]].health = static_cast<int8_t>(values[i]);
        EXPECT_EQ(record.updateCondition(), c.condition)
            << c.core << " " << c.reactor << " " << c.main_life << " " << c.aux_life << " " << c.hull << " " << c.shield;
    }
}

TEST_F(ShipDamageTest, CraftHullHitsHurtCargoCarriedVehicleAndTeam)
{
    SC_CLASS& shuttle = record.shuttles[3];
    shuttle.cargo[10] = 100;
    shuttle.vehicle = 6;
    shuttle.team = 2;
    record.teams[2].init();
    record.teams[2].unit_kinds[0] = 458;
    record.teams[2].unit_counts[0] = 100;
    record.vehicles[6].cargo[10] = 100;

    // A hull hit passes on to what the shuttle carries. A loss of 10 percent would leave 90 of 100
    // and one of 20 percent 80, which sets the limits for cargo and team alike.
    record.damageShuttleSystem(3, 11, 30);
    EXPECT_EQ(shuttle.systems[11].health, 70);
    EXPECT_GE(shuttle.cargo[10], 80) << "(10 + random(10)) percent lost";
    EXPECT_LE(shuttle.cargo[10], 90);
    EXPECT_GE(record.teams[2].unit_counts[0], 80);
    EXPECT_LE(record.teams[2].unit_counts[0], 90);
    // The vehicle's damaged system is picked by chance, so the losses of all its systems are added
    // up instead of looking at one.
    int vehicle_loss = 0;
    for (const ship_system& system : record.vehicles[6].systems)
        vehicle_loss += 100 - system.health;
    EXPECT_GE(vehicle_loss, 1) << "the carried vehicle takes 1..30 on one system";
    EXPECT_LE(vehicle_loss, 30);

    // A shuttle has systems 0 to 11 and vehicles are numbered 0 to 15, so both calls name
    // something that does not exist and must be ignored.
    record.damageShuttleSystem(3, 16, 30);
    record.damageVehicleSystem(16, 0, 30);
    record.damageFighterSystem(0, 15, 250);
    EXPECT_EQ(record.fighters[0].systems[15].health, 0) << "the amount is limited; bad indexes are ignored";
}

TEST_F(ShipDamageTest, TheTopDrawStaysOnTheCarriedVehicle)
{
    record.shuttles[0].vehicle = 4;
    // Forces the highest draw, which must still pick index 13. In the row of global ids, index 14
    // on vehicle 4 would be 513 + 4 * 14 + 14 = 583, the first system of vehicle 5.
    set_coming_draw(1, 32767);
    record.damageShuttleSystem(0, 11, 30);
    EXPECT_LT(record.vehicles[4].systems[13].health, 100) << "the last of its 14 systems";
    EXPECT_EQ(record.vehicles[5].systems[0].health, 100) << "not the next vehicle's first";
}

TEST_F(ShipDamageTest, TheShipsLossTakesEveryoneAndEverythingAboard)
{
    // The three people cover the record's own person on the bridge, an engineer on a lower deck
    // who is found by following the exits, and one off the ship who must survive.
    auto& self = kit.place<EMPTY_OFFICER_CLASS>(0, 0, ASSIGN_ON_STATION, 3);
    auto& below = kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, ASSIGN_ON_STATION, 55);
    auto& away = kit.place<SYSTEM_ENGINEER_CLASS>(18, 18, ASSIGN_AWAY, room_planet);
    record.cargo[10] = 4;
    record.transporterItems[10] = 2;
    record.teams[0].init();
    record.teams[1].init();
    // A deployed shuttle is away from the ship, so team 1 and vehicle 3 on it survive, while team
    // 0 and vehicle 0 have no shuttle and are lost.
    record.shuttles[5].state = CRAFT_DEPLOYED;
    record.shuttles[5].team = 1;
    record.shuttles[5].vehicle = 3;
    std::snprintf(record.dockLocation, sizeof record.dockLocation, "BASE");

    // The returned value is the new ship state, the same 3 that shipState holds afterwards.
    EXPECT_EQ(record.shipDestroyed(), 3);
    EXPECT_EQ(self.flags, PERSON_DEAD);
    EXPECT_EQ(below.flags, PERSON_DEAD) << "every room reached from the bridge";
    EXPECT_EQ(away.flags, PERSON_ACTIVE) << "a person off the ship";
    EXPECT_EQ(record.status, 2) << "killed in action";
    EXPECT_EQ(record.cargo[10], 0);
    EXPECT_EQ(record.transporterItems[10], 0);
    EXPECT_EQ(record.teams[0].state, CRAFT_DESTROYED);
    EXPECT_EQ(record.teams[1].state, CRAFT_READY) << "a team a shuttle carries";
    EXPECT_EQ(record.vehicles[0].state, CRAFT_DESTROYED);
    EXPECT_EQ(record.vehicles[3].state, CRAFT_READY) << "a vehicle a shuttle carries";
    EXPECT_EQ(record.fighters[0].state, CRAFT_DESTROYED);
    EXPECT_STREQ(record.dockLocation, "");
    EXPECT_EQ(record.shipState, 3);
}

}  // namespace
