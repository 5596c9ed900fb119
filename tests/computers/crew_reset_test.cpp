// The repair staff at a game start: back from flight the base's crews return fresh and the
// engineers stand down while intruders and prisoners are gone; at a resume the base's crews leave
// and a unit they were replacing is lost.
#include "computers/crew_reset.h"

#include <gtest/gtest.h>

#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// An assignment can be the index of the system being worked on, so 5 means at work on system 5.
constexpr int16_t reset_job = 5;
// Positions 17 to 36 are the ship's engineers and 37 to 46 the ten base crews; base_crew_end is
// one past the last.
constexpr int first_engineer = 17;
constexpr int first_base_crew = 37;
constexpr int base_crew_end = 47;

class CrewResetTest : public ::testing::Test {
protected:
    CrewResetTest()
    {
        // The class allows 12 engineers, fewer than the 20 positions filled below, so the tests
        // can tell the ship's complement from the surplus.
        test_support::command_first_asset_class(
            *kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                          "    CREW { Syseng, 12, 12 }\n}\n");
        for (int position = first_engineer; position < base_crew_end; ++position)
            kit_.place<SYSTEM_ENGINEER_CLASS>(position, static_cast<int16_t>(position), reset_job, 10);
    }
    ~CrewResetTest() override { asset_manager.parse(""); }

    // The pointer is not checked, so the position must hold a person. The constructor fills 17 to
    // 46.
    PERSON_CLASS& at(int position) { return *kit_.record->crew[static_cast<size_t>(position)]; }

    test_support::CrewRecordKit kit_;
};

TEST_F(CrewResetTest, FromFlightTheShipsEngineersAndTheBaseCrewsStandDown)
{
    reset_crew_after_flight(*kit_.record);
    for (int position = first_engineer; position < first_base_crew; ++position) {
        // Positions 17 to 28 are the 12 engineers of the class and stand down; 29 to 36 lie beyond
        // that number and must keep job 5.
        const int16_t expected = position < first_engineer + 12 ? ASSIGN_OFF_DUTY : reset_job;
        EXPECT_EQ(at(position).getAssignment(), expected) << "engineer at " << position;
    }
    for (int position = first_base_crew; position < base_crew_end; ++position) {
        PERSON_CLASS& crew = at(position);
        SCOPED_TRACE(position);
        EXPECT_EQ(crew.getAssignment(), ASSIGN_OFF_DUTY);
        EXPECT_TRUE(crew.isActive());
        EXPECT_EQ(crew.getHealth(), 100);
        // The fixture numbers people by position, so the crew at 37 starts with id 37 and must
        // come back as 17. An id left untouched would fail here.
        EXPECT_EQ(crew.getCrewId(), position - 20) << "numbered as when the crew was first made";
        EXPECT_EQ(crew.getCurrentLocationId(), crew.postLocation(0)) << "back in the room of his post";
    }
}

TEST_F(CrewResetTest, FromFlightPrisonersAreClearedAndActiveIntrudersDie)
{
    PERSON_CLASS& prisoner = kit_.place<PRISONER_CLASS>(crew_prisoners.first_position, 157, ASSIGN_OFF_DUTY, 30);
    PERSON_CLASS& vacant = kit_.place<EMPTY_PRISONER_CLASS>(crew_prisoners.first_position + 1, 158, ASSIGN_OFF_DUTY, -1);
    // The flags are set by hand after placing, so the test starts from a known empty place next to
    // an occupied one, and the reset must leave it empty.
    vacant.flags = PERSON_EMPTY;
    PERSON_CLASS& intruder = kit_.place<INTRUDER_CLASS>(crew_intruders.first_position, 197, ASSIGN_OFF_DUTY, 40);
    PERSON_CLASS& gone = kit_.place<INTRUDER_CLASS>(crew_intruders.first_position + 1, 198, ASSIGN_OFF_DUTY, -1);
    gone.flags = 0;

    reset_crew_after_flight(*kit_.record);

    EXPECT_EQ(prisoner.flags, PERSON_EMPTY);
    EXPECT_EQ(prisoner.getLocation(), nullptr);
    EXPECT_EQ(vacant.flags, PERSON_EMPTY);
    // The flags are compared whole, not masked: the intruder must end with the dead flag and no
    // other, such as one that still marked him active.
    EXPECT_EQ(intruder.flags, PERSON_DEAD);
    EXPECT_EQ(intruder.getLocation(), nullptr);
    EXPECT_EQ(gone.flags, 0) << "an intruder no longer active is left alone";
}

TEST_F(CrewResetTest, AtAResumeAUnitTheBaseCrewsWereReplacingIsDestroyed)
{
    constexpr int replaced = 7;
    constexpr int repaired = 8;
    ship_system& replaced_system = kit_.record->systems[replaced];
    ship_system& repaired_system = kit_.record->systems[repaired];
    // Both systems start out the same, at health 60 and status 4, and differ only in repair_mode.
    // The different outcomes below therefore come from that mode.
    for (ship_system* system : {&replaced_system, &repaired_system}) {
        system->health = 60;
        system->status = 4;
    }
    replaced_system.repair_mode = 2;
    repaired_system.repair_mode = 1;
    // Two crews share the job on system 7, so the loss must come out the same when it is met
    // twice: status 3 and health 0.
    at(first_base_crew).assignment = replaced;
    at(first_base_crew + 1).assignment = replaced;
    at(first_base_crew + 2).assignment = repaired;
    // This crew is on station instead of on a job; it must leave like the others without costing a
    // system.
    at(first_base_crew + 3).assignment = ASSIGN_ON_STATION;

    reset_crew_on_resume(*kit_.record);

    for (int position = first_base_crew; position < base_crew_end; ++position)
        EXPECT_EQ(at(position).getFlags() & PERSON_DEAD, PERSON_DEAD) << position;
    EXPECT_EQ(replaced_system.status, 3);
    EXPECT_EQ(replaced_system.health, 0);
    EXPECT_EQ(repaired_system.health, 60);
    EXPECT_EQ(repaired_system.status, 4);
    // The engineer has the same job 5 as the base crews not reassigned above, so he is spared for
    // his position and not for his work.
    EXPECT_EQ(at(first_engineer).getAssignment(), reset_job) << "the ship's own engineers stay at work";
}

}  // namespace
