// The capital ship's power: production from the reactors' health, allocation changes with their
// crossing reports, and the balancing that cuts consumers from the end of the list.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/asset_manager.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/crew_record_kit.h"

namespace {

// Positions of the test class's POWER list.
enum : int { power_weapons, power_engine, power_transporter, power_launch };

// Gives each test a ship with four power consumers and three officers on station, with the reactor
// output at 100. The class text is parsed before the record is used, since the limits of each
// consumer come from it.
class PowerTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Each entry: the consumer's name, its maximum, its minimum.
        asset_manager.parse("CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                            "    POWER\n    {\n        weapon systems, 20, 10;\n    }\n"
                            "    POWER\n    {\n        engine, 40, 20;\n    }\n"
                            "    POWER\n    {\n        transporter control, 10, 5;\n    }\n"
                            "    POWER\n    {\n        launch control, 10, 6;\n    }\n}\n");
        std::snprintf(record.assetModel, sizeof record.assetModel, "SHIP.3D");
        // The officers stand on station because a report can depend on that: the tactical officer
        // in position 8 says nothing when off duty.
        for (const int position : {1, 5, 8})
            kit.place<EMPTY_OFFICER_CLASS>(position, static_cast<int16_t>(position), ASSIGN_ON_STATION, -1);
        record.reactorOutput = 100;
    }

    void TearDown() override { asset_manager.parse(""); }

    // Writes the fields directly, past setPower, so a test can start from values without snapping,
    // limits or reports.
    void allocate(int weapons, int engine, int transporter, int launch)
    {
        record.powerAllocation[power_weapons] = static_cast<int16_t>(weapons);
        record.powerAllocation[power_engine] = static_cast<int16_t>(engine);
        record.powerAllocation[power_transporter] = static_cast<int16_t>(transporter);
        record.powerAllocation[power_launch] = static_cast<int16_t>(launch);
    }

    std::string allocations() const
    {
        std::string text;
        for (int position = power_weapons; position <= power_launch; ++position)
            text += (text.empty() ? "" : " ") + std::to_string(record.powerAt(position));
        return text;
    }

    test_support::CrewRecordKit kit;
    // Refers into the kit, so it has to be declared after it: members are initialised in order of
    // declaration.
    GAMER_CLASS& record = *kit.record;
};

TEST_F(PowerTest, ProductionFollowsTheWeakestReactorSystem)
{
    // An output of 100 at a health of 40 gives 100 * 40 / 100 = 40.
    record.systems[54].health = 40;  // the reactor core
    EXPECT_EQ(record.reactorPower(), 40);
    record.auxPower = 50;
    // Solar power scales the same way: 50 at a health of 50 gives 25, and 40 + 25 makes the total
    // of 65.
    record.systems[53].health = 50;
    EXPECT_EQ(record.solarPower(), 25);
    EXPECT_EQ(record.totalPower(), 65);
    // These are the minimums, so their sum of 41 serves both checks, and the balance is 65 - 41 =
    // 24.
    allocate(10, 20, 5, 6);
    EXPECT_EQ(record.allocatedPower(), 41);
    EXPECT_EQ(record.powerBalance(), 24);
    EXPECT_EQ(record.sumMinimumPower(), 41);
    EXPECT_EQ(record.sumMaximumPower(), 80);
    // Consumer numbers are not list positions: the engine is number 3 but stands at position 1.
    EXPECT_EQ(record.powerFor(3), 20) << "the engine by its consumer number";
    EXPECT_EQ(record.powerFor(13), 0) << "a consumer the class does not list";
    EXPECT_EQ(record.powerEntryOf(13).second, 0);
}

TEST_F(PowerTest, ChangesSnapToTheMinimumAndReportCrossings)
{
    allocate(10, 20, 5, 6);
    // Empties the queue so that the first case sees only the reports it causes.
    kit.takeReports();
    struct Case {
        int position;
        int delta;
        int16_t value;
        const char* reports;
    };
    // The cases share one record and build on each other. Weapons go from 10 to 9, which is under
    // the minimum and becomes 0, then to 10, then to 60 cut to 20, then to 15.
    const Case cases[] = {
        {power_weapons, -1, 0, "231"},    // one below the minimum switches it off
        {power_weapons, 1, 10, "248"},    // any raise brings it to the minimum at once
        {power_weapons, 50, 20, ""},      // at most the maximum
        {power_weapons, -5, 15, ""},
        {power_transporter, -1, 0, "281"},
        {power_engine, -30, 0, ""},       // no report for the engine
        {19, 5, 0, ""},                   // outside the list's places
    };
    for (const Case& c : cases) {
        record.setPower(c.position, c.delta);
        EXPECT_EQ(record.powerAt(c.position), c.value) << "position " << c.position << " delta " << c.delta;
        std::string reports = kit.takeReports();
        // The chief engineer's surplus report comes first, once.
        if (reports.rfind("422", 0) == 0)
            reports = reports.size() > 3 ? reports.substr(4) : "";
        EXPECT_EQ(reports, c.reports) << "position " << c.position << " delta " << c.delta;
    }
    // Both crossings happen again, 15 to 0 and 0 to 10, but their reports are already marked as
    // given.
    record.setPower(power_weapons, -15);
    record.setPower(power_weapons, 1);
    EXPECT_EQ(kit.takeReports(), "") << "each crossing report is given once";

    // With the mark removed, report 231 could be given again, so the silence below can only come
    // from the officer being off duty.
    record.clearReportGiven(231, 0, 0);
    record.crewMember(8)->assignment = ASSIGN_OFF_DUTY;
    record.setPower(power_weapons, -1);
    EXPECT_EQ(record.powerAt(power_weapons), 0);
    EXPECT_EQ(kit.takeReports(), "") << "the tactical officer reports only on station";
}

TEST_F(PowerTest, BalancingCutsFromTheEndAndTheChiefEngineerSaysSo)
{
    struct Case {
        int16_t output;
        const char* before;
        const char* after;
        const char* report;
    };
    // At output 50 the demand is 66: transporter to 5 gives 61, engine to 20 gives 51, weapons to
    // 10 gives 41, which fits. At 30 the minimums still need 41, so launch goes off for 35 and the
    // transporter for 30. A balance of exactly 0 ends the cutting.
    const Case cases[] = {
        {60, "20 30 10 0", "20 30 10 0", "412"},  // exactly 0: nothing lowered, still reported
        {50, "20 30 10 6", "10 20 5 6", "412"},   // to the minimums from the end while short
        {30, "20 30 10 6", "10 20 0 0", "413"},   // then off from the end
        {10, "20 30 10 6", "10 0 0 0", "413"},
        {-5, "20 30 10 6", "0 0 0 0", "414"},     // short even with everything off
        {90, "10 20 5 6", "10 20 5 6", "422"},
    };
    for (const Case& c : cases) {
        // Forgets the reports given, or a case repeating 412 or 413 would stay silent.
        record.checkList.clear();
        record.reactorOutput = c.output;
        int values[4];
        std::sscanf(c.before, "%d %d %d %d", &values[0], &values[1], &values[2], &values[3]);
        allocate(values[0], values[1], values[2], values[3]);
        record.balancePower();
        EXPECT_EQ(allocations(), c.after) << "output " << c.output;
        EXPECT_EQ(kit.takeReports(), c.report) << "output " << c.output;
    }
    record.balancePower();
    EXPECT_EQ(kit.takeReports(), "") << "given once";
}

TEST_F(PowerTest, InAnEvacuationLaunchControlIsPoweredFirst)
{
    record.condition = condition_evacuate;
    // The other minimums take 35 and launch control needs 6, so 41 fits into 42.
    record.reactorOutput = 42;
    allocate(20, 40, 10, 0);
    record.balancePower();
    EXPECT_EQ(allocations(), "10 20 5 6") << "the others drop to their minimums";

    // Now the minimums alone use up all 35, and launch control stays off because it never runs
    // below its minimum of 6.
    record.reactorOutput = 35;
    allocate(10, 20, 5, 0);
    record.balancePower();
    EXPECT_EQ(record.powerAt(power_launch), 0) << "its minimum cannot be covered";
}

}  // namespace
