/*
 * Steps the timed services of a station (0 treats the crew member, 1 refills ammunition, 2 mends
 * armour) and the immediate full restock. The start call either refuses, leaving fp_busy at 0, or
 * sets it to 1; after that fp_busy is the clock that fp_station_service moves on until the service
 * ends and it returns to 0. Results land in the crew record, its inventory and the person, which
 * the fixture ties together through the crew slot and the item manager.
 */
#include "ai/station_service.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ai/item_manager.h"
#include "ai/person_setup.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "tests/ai/item_table_kit.h"

namespace {

// Not slot 0, which holds the player's own record and is treated differently by the full restock.
constexpr int service_crew_slot = 3;

// A crew member on foot with a manager on his inventory, and no service running.
class StationServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        item_kit::fill_table();
        record = std::make_unique<GAMER_CLASS>();
        gamer = record.get();
        record->crew[service_crew_slot] = std::make_unique<MARINE1_CLASS>();
        crew = record->crew[service_crew_slot].get();
        // Full health and no ailment, so that medical service has nothing to do until a test
        // changes one of them.
        crew->setHealth(100);
        crew->setAilment(0);
        person.crew_index = service_crew_slot;
        person.slot = -1;
        // The manager works directly on the crew record's inventory, so an item a test puts there
        // counts as carried at once.
        items.setup(crew->inventory, false, 0, &person);
        person.items = &items;
        player_craft = &person;
        fp_service_label = nullptr;
        // Grenades are always looked at: these start full.
        items.addShots(item_kit::kit_grenade, 0, 10);
    }
    void TearDown() override
    {
        person.items = nullptr;
        player_craft = nullptr;
        // The global points into the record that the fixture owns, so it is cleared before the
        // record is destroyed.
        gamer = nullptr;
        item_mgr_table_free();
        comm_messages_flush();
    }

    // Runs the service in calls of ms until it ends or the clock passes `until`.
    void run(int ms, int until = 100000)
    {
        // The bound is tested before a call, so the clock stops at the first value above `until`.
        // The default bound also ends the loop if the clock runs on without the service finishing.
        while (person.fp_busy != 0 && person.fp_busy <= until)
            fp_station_service(person, ms);
    }

    std::unique_ptr<GAMER_CLASS> record;
    PERSON_CLASS* crew = nullptr;
    dvItemMgr items;
    dynamic person;
};

TEST_F(StationServiceTest, NothingToDoIsRefused)
{
    fp_station_service_start(person, 0);
    EXPECT_EQ(person.fp_busy, 0) << "full health";
    // An ailment is reason enough for treatment, even at full health.
    crew->setAilment(5);
    fp_station_service_start(person, 0);
    EXPECT_EQ(person.fp_busy, 1);
    // Drops the running treatment, so that the refusals below start from an idle person.
    person.fp_busy = 0;

    fp_station_service_start(person, 1);
    EXPECT_EQ(person.fp_busy, 0) << "nothing carried";
    person.hull = 0;
    fp_station_service_start(person, 2);
    EXPECT_EQ(person.fp_busy, 0) << "no armour worn, none to mend";
}

TEST_F(StationServiceTest, MedicalTreatmentTimeline)
{
    crew->setHealth(30);
    crew->setAilment(40);
    crew->setFlags(PERSON_RADIATED | PERSON_INFECTED);
    fp_station_service_start(person, 0);
    ASSERT_EQ(person.fp_busy, 1);
    fp_station_service(person, 100);
    EXPECT_EQ(fp_service_label, nullptr) << "entry 0 never fires";

    struct checkpoint {
        int clock;  // the clock after the call
        bool radiated;
        bool infected;
        int health;
        const char* label;
    };
    // The clock starts at 1 and moves in steps of 100, hence the values ending in 01. A label can
    // come before its effect: at 11001 surgery is announced with health still 30, and the next
    // call brings the first 5 points.
    const checkpoint checkpoints[] = {
        {1401, true, true, 30, " CHECKING RADIATION "},
        {1501, false, true, 30, " DERADIATING "},
        {5401, false, true, 30, " CHECKING INFECTION "},
        {5501, false, false, 30, " INNOCULATING "},
        {11001, false, false, 30, " PERFORMING SURGERY "},
        {11101, false, false, 35, " PERFORMING SURGERY "},
        {30501, false, false, 100, " TREATMENT COMPLETED "},
    };
    for (const checkpoint& c : checkpoints) {
        // Stops exactly on the checkpoint: with a bound of 1301 the call made at 1301 still runs
        // and takes the clock to 1401.
        run(100, c.clock - 100);
        EXPECT_EQ(person.fp_busy, c.clock);
        EXPECT_EQ((crew->getFlags() & PERSON_RADIATED) != 0, c.radiated) << c.clock;
        EXPECT_EQ((crew->getFlags() & PERSON_INFECTED) != 0, c.infected) << c.clock;
        EXPECT_EQ(crew->getHealth(), c.health) << c.clock;
        ASSERT_NE(fp_service_label, nullptr) << c.clock;
        EXPECT_STREQ(fp_service_label, c.label) << c.clock;
    }
    run(100);
    EXPECT_EQ(person.fp_busy, 0);
    // The ailment of 40 is checked once the service is over.
    EXPECT_EQ(crew->getAilment(), 0);
    EXPECT_STREQ(fp_service_label, "");
}

TEST_F(StationServiceTest, OneEntryFiresPerCall)
{
    crew->setFlags(PERSON_RADIATED);
    fp_station_service_start(person, 0);
    // One call takes the clock from 1 to 2001, past both 1401 and 1501, where the timeline shows
    // the first two labels.
    fp_station_service(person, 2000);
    EXPECT_STREQ(fp_service_label, " CHECKING RADIATION ");
    // Entry 2 started within that call too: its label never shows.
    while (person.fp_busy != 0 && person.fp_busy < 3500) {
        fp_station_service(person, 100);
        EXPECT_STRNE(fp_service_label, " DERADIATING ") << person.fp_busy;
    }
}

TEST_F(StationServiceTest, TreatmentWithoutACrewMemberChangesNoCrewRecord)
{
    crew->setHealth(20);
    crew->setFlags(PERSON_RADIATED);
    // -1 names no crew slot. The treatment still starts and runs to its end, but the record in
    // slot 3 keeps its health and its radiation.
    person.crew_index = -1;
    fp_station_service_start(person, 0);
    ASSERT_EQ(person.fp_busy, 1);
    run(100);
    EXPECT_EQ(person.fp_busy, 0);
    EXPECT_EQ(crew->getHealth(), 20);
    EXPECT_NE(crew->getFlags() & PERSON_RADIATED, 0);
}

TEST_F(StationServiceTest, ArmourIsOffDuringTheServiceAndAtItsLimitAfter)
{
    crew->inventory[item_id_by_code("ITM_FPI_ARMOR_MED")] = 1;
    person.hull = 10;
    fp_station_service_start(person, 2);
    ASSERT_EQ(person.fp_busy, 1);
    fp_station_service(person, 100);
    // The first call takes the armour's 10 points away; the end of the service gives back the full
    // 75 of medium armour, not the old value.
    EXPECT_EQ(person.hull, 0);
    run(100);
    EXPECT_EQ(person.hull, 75);
}

TEST_F(StationServiceTest, AmmunitionFillsOneModePerSecond)
{
    crew->inventory[item_kit::pistol_item] = 1;
    crew->inventory[item_kit::rifle_item] = 1;
    fp_station_service_start(person, 1);
    ASSERT_EQ(person.fp_busy, 1);
    // Leaves the clock at 901, one call short of the full second.
    run(100, 900);
    EXPECT_EQ(items.shotsAvailable(item_kit::kit_pistol, 0), 0);
    fp_station_service(person, 100);
    // Full clips hold 12 rounds, and those already loaded count too, so clips times 12 plus the
    // loaded rounds must give the limit of 120.
    EXPECT_EQ(items.shotsAvailable(item_kit::kit_pistol, 0) * 12 + items.loadedShots(item_kit::kit_pistol, 0), 120);
    EXPECT_EQ(person.fp_busy, 1) << "the next mode waits another second";
    EXPECT_EQ(items.carriedShots(item_kit::kit_rifle, 0), 0);
    run(100, 1000);
    EXPECT_EQ(items.carriedShots(item_kit::kit_rifle, 0), item_kit::rifle_limit);
    run(100);
    EXPECT_EQ(person.fp_busy, 0);
}

TEST_F(StationServiceTest, AShortSecondModeOfTheFirstSideArmStartsNoService)
{
    // Replaces the pistol of the common table: its first mode uses no ammunition, while its second
    // could take 120 rounds and has none. The start call still finds nothing to do.
    item_kit::kind(item_kit::kit_pistol, item_kit::pistol_item, "PS",
        {item_kit::mode(-1, 0, 0.4f, 1.0f, 0), item_kit::mode(item_kit::pistol_ammo, 12, 0.4f, 1.0f, 120)});
    crew->inventory[item_kit::pistol_item] = 1;
    fp_station_service_start(person, 1);
    EXPECT_EQ(person.fp_busy, 0);
}

}  // namespace

namespace {

TEST_F(StationServiceTest, AFullRestockHealsReArmsAndRefills)
{
    crew->setHealth(20);
    crew->setAilment(50);
    crew->setFlags(PERSON_RADIATED);
    // Light armour has a limit of 50, which is the hull expected after the restock.
    crew->inventory[item_id_by_code("ITM_FPI_ARMOR_LGT")] = 1;
    crew->inventory[item_kit::rifle_item] = 1;
    crew->inventory[item_kit::pistol_item] = 1;
    person.hull = 3;
    person.health = 10;
    // Marks of a part-used medical pack, a used repair unit and tiredness, all of which the
    // restock has to reset.
    person.medkit_half = 1;
    person.fp_byte_i = 3;
    person.fp_word_a = 900000;
    // Does everything in a single call, without the service clock.
    fp_full_restock(person);
    EXPECT_EQ(person.hull, 50);
    EXPECT_EQ(person.health, 100);
    EXPECT_EQ(crew->getHealth(), 100);
    EXPECT_EQ(crew->getAilment(), 0);
    EXPECT_EQ(crew->getFlags() & PERSON_RADIATED, 0);
    EXPECT_EQ(items.carriedShots(item_kit::kit_rifle, 0), item_kit::rifle_limit);
    EXPECT_EQ(items.carriedShots(item_kit::kit_pistol, 0), 120);
    // The inventory held neither packs nor a repair unit, so these counts come from the restock.
    EXPECT_EQ(crew->inventory[item_id_by_code("ITM_MEDPAK")], 2);
    EXPECT_EQ(crew->inventory[item_id_by_code("ITM_ARMOR_REPAIR_UNIT")], 1);
    EXPECT_EQ(person.medkit_half, 0) << "the new packs are unopened";
    EXPECT_EQ(person.fp_byte_i, 0) << "the new unit is unused";
    EXPECT_EQ(person.fp_word_a, 0) << "rested";

    // Slot 0 is the player. The new record there starts at health 20 and must keep it, although
    // the same call healed slot 3 above.
    person.crew_index = 0;
    record->crew[0] = std::make_unique<MARINE1_CLASS>();
    record->crew[0]->setHealth(20);
    fp_full_restock(person);
    EXPECT_EQ(record->crew[0]->getHealth(), 20) << "the player's own record is not healed";
}

}  // namespace
