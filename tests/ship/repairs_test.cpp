// Repairs of the ship's and the craft's systems: materials from the stores or the market, the
// work a repair needs, the engineers put on jobs and when a repair ends.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/asset_manager.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/upgrade_selection.h"
#include "support/crew_record_kit.h"
#include "support/random_draws.h"

namespace {

// The part and unit numbers index both record.cargo and the market's stock. rp_system indexes
// system_defs and record.systems, and is also the value an engineer's assignment holds while on
// that job.
enum : int {
    rp_system = 3,        // the main computer, of kind 3
    rp_part_a = 100,
    rp_part_b = 101,
    rp_unit = 120,
    rp_engineering = 31,
};

// The tests damage one system, let startRepair take the materials and plan the work, and then read
// the result from the record. The engineer and hidden crew calls move people on and off a job by
// changing their assignment, and the ticks at the end run planned work down.
class RepairsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The parentheses zero every definition, so only the fields set below differ from 0. The
        // array belongs to the global system_defs until TearDown frees it.
        system_defs = new SystemDef[system_kind_count]();
        SystemDef& def = system_defs[rp_system];
        def.component_count = 3;
        // Index 0 is the whole unit, and 1 and 2 are its parts; component_damage uses the same
        // order. With repair_time 10 a repair from parts costs 6 engineer-minutes per health
        // point, so 0 to 100 takes 600.
        def.components[0] = rp_unit;
        def.components[1] = rp_part_a;
        def.components[2] = rp_part_b;
        def.repair_time = 10;
        chief = &kit.place<EMPTY_OFFICER_CLASS>(1, 1, ASSIGN_ON_STATION, -1);
        chief->skill = 10;  // too little to speed the work up
        kit.place<EMPTY_OFFICER_CLASS>(5, 5, ASSIGN_ON_STATION, -1);
        for (int n = 0; n < craft_records_per_kind; ++n) {
            record.fighters[n].init(n);
            record.shuttles[n].init(n);
            record.vehicles[n].init(n);
        }
    }

    void TearDown() override
    {
        // The definitions, the parsed assets and the upgrade choice are globals that outlive the
        // fixture, so they are cleared here to keep one test's upgrade list from reaching the
        // next.
        system_defs_free();
        asset_manager.parse("");
        upgrade_selection = 0;
    }

    // The system at the health with the mode and broken counts of parts a and b.
    ship_system& damaged(int health, int16_t mode, int8_t broken_a, int8_t broken_b = 0)
    {
        // This is always the same entry of record.systems, so a second call overwrites what an
        // earlier reference shows; check the first result before calling again.
        ship_system& system = record.systems[rp_system];
        ship_system_init(system, rp_system, rp_system);
        system.health = static_cast<int8_t>(health);
        system.status = system_status_damaged;
        // The mode picks the material: 1 takes the broken parts, 2 the whole unit and 3 the
        // selected upgrade item.
        system.repair_mode = mode;
        system.component_damage[0] = 1;
        system.component_damage[1] = broken_a;
        system.component_damage[2] = broken_b;
        return system;
    }

    // The kit must stay declared before record, because members are initialised in this order and
    // record binds to an object reached through the kit.
    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
    PERSON_CLASS* chief = nullptr;
};

TEST_F(RepairsTest, TheWorkFollowsTheChiefEngineer)
{
    // The bounds least and most are equal where the work is fixed, and differ only where a random
    // delay is added.
    struct Case {
        int skill;
        int16_t duty;
        int engineering;
        int least;
        int most;
        bool top_draw = false;
    };
    // From 0 to 100 at factor 10: 600 engineer-minutes.
    const Case cases[] = {
        {83, ASSIGN_ON_STATION, 100, 360, 360},  // 0.6 of the work
        {15, ASSIGN_ON_STATION, 100, 600, 600},
        {100, ASSIGN_ON_STATION, 100, 300, 300},
        {83, ASSIGN_ON_STATION, 80, 380, 380},   // a damaged engineering room adds its damage
        {83, ASSIGN_OFF_DUTY, 100, 605, 625},    // no speed-up and 5-25 more without him
        {83, ASSIGN_OFF_DUTY, 100, 625, 625, true},  // the generator's top value stays within 25
    };
    for (const Case& c : cases) {
        // The delay is drawn inside startRepair, so the draw has to be set before that call. It
        // checks the upper edge: 600 + 25 = 625.
        if (c.top_draw)
            set_coming_draw(1, 32767);
        chief->skill = static_cast<uint8_t>(c.skill);
        chief->assignment = c.duty;
        // Lost engineering health is added to the work minute for minute: at 80 the 360 of a chief
        // with skill 83 becomes 360 + 20 = 380.
        record.systems[rp_engineering].health = static_cast<int8_t>(c.engineering);
        ship_system& system = damaged(0, 1, 2);
        record.cargo[rp_part_a] = 2;
        record.startRepair(rp_system, false);
        EXPECT_GE(system.work_left, c.least) << "skill " << c.skill;
        EXPECT_LE(system.work_left, c.most) << "skill " << c.skill;
        EXPECT_EQ(system.work_total, system.work_left);
        EXPECT_EQ(system.repair_target, 100);
        EXPECT_EQ(system.status, 0) << "planned, nobody on it yet";
        EXPECT_EQ(record.cargo[rp_part_a], 0);
        EXPECT_EQ(system.component_damage[1], 0);
        EXPECT_EQ(system.component_damage[0], 0) << "nothing missing clears the missing-unit flag";
    }
}

TEST_F(RepairsTest, MissingPartsMakeAPartialRepair)
{
    // Four parts are broken and only the three of kind a are held, so health may rise by 3/4 of
    // the missing 80 points: 20 + 60 = 80. Those 60 points at 6 minutes each give 360.
    ship_system& system = damaged(20, 1, 3, 1);
    record.cargo[rp_part_a] = 5;
    record.startRepair(rp_system, false);
    EXPECT_EQ(system.repair_target, 80) << "3 taken, 1 missing: three quarters of the way to 100";
    EXPECT_EQ(system.work_left, 360);
    EXPECT_EQ(record.cargo[rp_part_a], 2);
    EXPECT_EQ(system.component_damage[2], 1);
    EXPECT_EQ(system.component_damage[0], 1);

    // The same system is damaged afresh, now with no parts held. The target cannot move, so the
    // system must stay without work and with status 0.
    ship_system& bare = damaged(20, 1, 3);
    record.cargo[rp_part_a] = 0;
    record.startRepair(rp_system, false);
    EXPECT_EQ(bare.work_left, 0) << "nothing taken plans no work";
    EXPECT_EQ(bare.status, 0);
}

TEST_F(RepairsTest, TheMarketSuppliesHalfTheWorkAndNothingWithoutAMarket)
{
    // The market is local to this test while the record lives on in the fixture, so the pointer
    // must not be used after the body ends; it is set to null further down.
    Market market;
    market.stock[rp_part_a] = 5;
    record.market = &market;
    ship_system& system = damaged(0, 1, 2);
    record.cargo[rp_part_a] = 2;
    record.startRepair(rp_system, true);
    EXPECT_EQ(system.work_left, 300) << "half of the 600 of the same repair from the stores";
    EXPECT_EQ(market.stock[rp_part_a], 3);
    EXPECT_EQ(record.cargo[rp_part_a], 2);

    // The stores still hold the two parts needed, which shows that a market repair does not fall
    // back on them.
    record.market = nullptr;
    ship_system& unsupplied = damaged(0, 1, 2);
    record.startRepair(rp_system, true);
    EXPECT_EQ(unsupplied.work_left, 0);
    EXPECT_EQ(unsupplied.component_damage[1], 2);
    EXPECT_EQ(record.cargo[rp_part_a], 2) << "the stores are not the market";
}

// The missing-unit count is what leaves the stores, as far as they hold it; the count itself
// stays as it was.
TEST_F(RepairsTest, AUnitIsTakenOnlyWhenHeld)
{
    struct Case {
        int8_t missing;
        int16_t held;
        int16_t left;
    };
    // What leaves the stores is the smaller of missing and held: 2 missing with 1 held takes 1,
    // and 2 missing with 3 held leaves 1.
    const Case cases[] = {{1, 2, 1}, {1, 0, 0}, {2, 1, 0}, {2, 3, 1}, {0, 2, 2}};
    for (const Case& c : cases) {
        // Adding 0 turns the int8_t into an int; otherwise the stream would print it as a
        // character.
        SCOPED_TRACE(testing::Message() << c.missing + 0 << " missing, " << c.held << " held");
        ship_system& system = damaged(0, 2, 2, 1);
        system.component_damage[0] = c.missing;
        record.cargo[rp_unit] = c.held;
        record.startRepair(rp_system, false);
        EXPECT_EQ(record.cargo[rp_unit], c.left);
        EXPECT_EQ(system.component_damage[0], c.missing);
        EXPECT_EQ(system.component_damage[1], 0);
        EXPECT_EQ(system.component_damage[2], 0);
        EXPECT_EQ(system.work_left, 300) << "a unit is fitted at half the work";
    }
}

TEST_F(RepairsTest, UpgradesSwapTheInstalledItem)
{
    asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                        "    EUPGRADE { 300, 301, 302 }\n}\n");
    // The model name has to match the one in the ASSET line, which ties the record to the upgrade
    // list parsed above.
    std::snprintf(record.assetModel, sizeof record.assetModel, "SHIP.3D");
    system_defs[rp_system].components[0] = 991;

    ship_system& system = damaged(95, 3, 1);
    // Levels index the EUPGRADE list from 0, so level 0 is item 300 and selection 2 is item 302.
    // The swap puts 300 in the stores, takes 302 and drops health from 95 to 50, which leaves work
    // to do.
    record.upgradeLevel[1] = 0;
    record.cargo[302] = 1;
    upgrade_selection = 2;
    record.startRepair(rp_system, false);
    EXPECT_EQ(record.cargo[300], 1) << "the installed item goes back to the stores";
    EXPECT_EQ(record.cargo[302], 0);
    EXPECT_EQ(record.upgradeLevel[1], 2);
    EXPECT_EQ(system.health, 50);
    EXPECT_EQ(system.component_damage[1], 0);
    EXPECT_GT(system.work_left, 0);

    // The level is 2 by now and the only 302 has been used, so this run has neither a new item to
    // take nor a healthy one to give back.
    damaged(40, 3, 1);
    record.startRepair(rp_system, false);
    EXPECT_EQ(record.cargo[302], 0) << "an item not held leaves nothing below 0";
    EXPECT_EQ(record.cargo[300], 1) << "a damaged system returns nothing";

    // The list has three items, so the valid levels are 0 to 2.
    record.upgradeLevel[1] = 9;
    damaged(0, 2, 0);
    record.cargo[rp_unit] = 1;
    record.startRepair(rp_system, false);
    EXPECT_EQ(record.cargo[rp_unit], 1) << "a level outside the list reads no item";
}

TEST_F(RepairsTest, EngineersAreTakenAndReleasedInPositionOrder)
{
    auto engineer = [&](int position, int16_t duty) -> PERSON_CLASS& {
        return kit.place<SYSTEM_ENGINEER_CLASS>(position, static_cast<int16_t>(position), duty, -1);
    };
    PERSON_CLASS& off17 = engineer(17, ASSIGN_OFF_DUTY);
    PERSON_CLASS& on18 = engineer(18, ASSIGN_ON_STATION);
    PERSON_CLASS& on19 = engineer(19, ASSIGN_ON_STATION);
    PERSON_CLASS& busy20 = engineer(20, ASSIGN_MEDIBAY);
    // A dead engineer keeps the on-station assignment, so the idle count must look at the flags
    // too: only 17, 18 and 19 count.
    engineer(21, ASSIGN_ON_STATION).flags = PERSON_DEAD;
    record.clock = 500;
    EXPECT_EQ(record.countIdleEngineers(), 3);

    record.setEngineersOnJob(rp_system, 3);
    EXPECT_EQ(on18.assignment, rp_system) << "those on station first";
    EXPECT_EQ(on19.assignment, rp_system);
    EXPECT_EQ(off17.assignment, rp_system) << "then any available";
    EXPECT_EQ(busy20.assignment, ASSIGN_MEDIBAY);
    EXPECT_EQ(record.countEngineersOnJob(rp_system), 3);
    EXPECT_EQ(record.systems[rp_system].assignment_time, 500);

    // Releasing ignores the order of taking: 17 joined last but stays, as the job keeps its lowest
    // positions. Those released go on station.
    record.setEngineersOnJob(rp_system, 1);
    EXPECT_EQ(off17.assignment, rp_system) << "the lowest position stays";
    EXPECT_EQ(on18.assignment, ASSIGN_ON_STATION);
    EXPECT_EQ(on19.assignment, ASSIGN_ON_STATION);

    // The change is relative, so -1 takes the last engineer off. An empty job is suspended, and
    // adding people puts it under repair again.
    record.addEngineersToJob(rp_system, -1);
    EXPECT_EQ(record.systems[rp_system].status, system_status_suspended);
    record.addEngineersToJob(rp_system, 2);
    EXPECT_EQ(record.systems[rp_system].status, system_status_under_repair);
    EXPECT_EQ(record.countEngineersOnJob(rp_system), 2);
}

TEST_F(RepairsTest, TheHiddenCrewComesOffDutyAndGoesBack)
{
    PERSON_CLASS& on37 = kit.place<SYSTEM_ENGINEER_CLASS>(37, 37, ASSIGN_ON_STATION, -1);
    PERSON_CLASS& off38 = kit.place<SYSTEM_ENGINEER_CLASS>(38, 38, ASSIGN_OFF_DUTY, -1);
    EXPECT_EQ(record.countIdleRepairCrew(), 2);
    // The order is the reverse of the engineers': those off duty go first, and those on station
    // only when more are needed.
    record.setRepairCrewOnJob(740, 1);
    EXPECT_EQ(off38.assignment, 740) << "off duty first";
    EXPECT_EQ(on37.assignment, ASSIGN_ON_STATION);
    record.addRepairCrewToJob(740, 1);
    EXPECT_EQ(on37.assignment, 740);
    // Everyone released goes off duty, even 37, who was on station before the job.
    record.setRepairCrewOnJob(740, 0);
    EXPECT_EQ(on37.assignment, ASSIGN_OFF_DUTY);
    EXPECT_EQ(off38.assignment, ASSIGN_OFF_DUTY);
    EXPECT_EQ(record.countRepairCrew(740), 0);
}

TEST_F(RepairsTest, TheEndTimeSharesTheWorkAmongTheWorkers)
{
    record.clock = 1000;
    // Two workers share 30 minutes of work, so the end is 1000 + 30 / 2 = 1015. With no worker
    // there is nothing to divide by, and 0 means no end time.
    record.systems[rp_system].work_left = 30;
    EXPECT_EQ(record.repairEndTime(rp_system), 0u) << "nobody on the job";
    kit.place<SYSTEM_ENGINEER_CLASS>(17, 17, rp_system, -1);
    kit.place<SYSTEM_ENGINEER_CLASS>(37, 37, rp_system, -1);
    EXPECT_EQ(record.repairEndTime(rp_system), 1015u) << "an engineer and one of the hidden crew";
}

TEST_F(RepairsTest, ACraftUnderRepairGoesToEngineering)
{
    struct Case {
        int id;
        int16_t* state;
        const char* reports;
    };
    // An id is the base of the craft kind, plus systems per craft times the craft's index, plus
    // the system within it. For example, 513 + 14 * 15 + 13 = 736 lies in vehicle 15.
    const Case cases[] = {
        {65 + 16 * 2 + 4, &record.fighters[2].state, ""},
        {321 + 12 * 5 + 1, &record.shuttles[5].state, "291"},
        {513 + 14 * 15 + 13, &record.vehicles[15].state, "295"},
    };
    for (const Case& c : cases) {
        // Taking the reports empties them, so each later check sees only what its own startRepair
        // added.
        kit.takeReports();
        record.startRepair(c.id, false);
        EXPECT_EQ(*c.state, CRAFT_ENGINEERING) << "system " << c.id;
        EXPECT_EQ(kit.takeReports(), c.reports) << "system " << c.id;
        record.startRepair(c.id, false);
        EXPECT_EQ(kit.takeReports(), "") << "already in engineering: system " << c.id;
    }
}

TEST_F(RepairsTest, AHitDuringARepairPlansANewOneWhenItEnds)
{
    ship_system& system = damaged(0, 1, 1);
    record.cargo[rp_part_a] = 10;
    record.cargo[rp_part_b] = 10;
    record.startRepair(rp_system, false);
    // Planning leaves the status at 0, so the repair is marked as running by hand; the hit then
    // has to ask for a repeat.
    system.status = system_status_under_repair;
    ship_system_apply_damage(system, 30);
    ASSERT_EQ(system.repeat_repair, 1);
    // The hit may break either part, so both are summed, and before the ticks, because the new
    // plan clears the counts. The first repair used one of the 20 parts, which leaves 19 - broken.
    const int broken = system.component_damage[1] + system.component_damage[2];
    ASSERT_GT(broken, 0);
    // The loop stops one short because the tick that ends the repair also plans the next one, so
    // work_left would not be seen at 0.
    while (system.work_left > 1)
        ship_system_repair_tick(system);
    ship_system_repair_tick(system);
    EXPECT_GT(system.work_left, 0) << "the new repair is planned at once";
    EXPECT_EQ(record.cargo[rp_part_a] + record.cargo[rp_part_b], 19 - broken);
}

}  // namespace
