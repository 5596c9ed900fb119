// The medics' and system engineers' duty rotations and the chief engineer's choice of repair.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "core/asset_manager.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"

namespace {

// A crew written one character per person 0-19:
//   T tired and busy (searching, or repairing system 7)   B busy
//   t tired on station   F fit on station   r resting   R rested
//   D dead on station    W dead, tired and busy    e empty post, rested    . nobody
struct rotation_crew {
    // The index into record.crew, whereas first_slot is the id the person carries. They differ by
    // ten for medics, who come after the hidden engineers, and are equal for system engineers.
    int first_position;
    int first_slot;
    // The assignment that counts as busy: searching for medics, repair job 7 for engineers.
    int16_t busy_code;
};
constexpr rotation_crew rotation_medics{67, 57, ASSIGN_SEARCHING};
constexpr rotation_crew rotation_engineers{17, 17, 7};

class DutyRotationTest : public testing::Test {
protected:
    void TearDown() override { asset_manager.parse(""); }

    // Turns the string into persons, one per character from the group's first position. Person is
    // the class of a real member and Empty the class of a vacant post, which must never be called
    // to duty even when its health is full.
    template <class Person, class Empty>
    void staff(const rotation_crew& crew, const std::string& people)
    {
        for (int i = 0; i < static_cast<int>(people.size()); ++i) {
            const char c = people[static_cast<size_t>(i)];
            // A dot leaves the place as it was and does not clear it, so a test that reuses the
            // record must empty the places itself.
            if (c == '.')
                continue;
            const int position = crew.first_position + i;
            const auto slot = static_cast<int16_t>(crew.first_slot + i);
            const int16_t code = c == 'T' || c == 'B' || c == 'W' ? crew.busy_code
                                 : c == 't' || c == 'F' || c == 'D' ? ASSIGN_ON_STATION
                                                                    : ASSIGN_OFF_DUTY;
            // Three levels matter to the rotations: 60 is tired and due for relief, 80 is off duty
            // but not yet fit to be called, and 100 is fit.
            const int8_t health = c == 'T' || c == 't' || c == 'W' ? 60 : c == 'r' ? 80 : 100;
            // The two branches yield different classes, so one is cast to PERSON_CLASS& to give
            // the expression a common type that still refers to the placed person.
            PERSON_CLASS& person = c == 'e' ? static_cast<PERSON_CLASS&>(kit.place<Empty>(position, slot, code, -1, health))
                                            : kit.place<Person>(position, slot, code, -1, health);
            if (c == 'D' || c == 'W')
                person.flags |= PERSON_DEAD;
        }
    }

    // One character per person: S busy, O on station, X off duty, ? any other.
    std::string duties(const rotation_crew& crew, int16_t busy_code) const
    {
        std::string text;
        for (int i = 0; i < 20; ++i) {
            const PERSON_CLASS* person = record.crew[static_cast<size_t>(crew.first_position + i)].get();
            // A missing person reads as -1, which matches no duty and so shows as a question mark.
            const int16_t code = person != nullptr ? person->getAssignment() : -1;
            text += code == busy_code ? 'S' : code == ASSIGN_ON_STATION ? 'O' : code == ASSIGN_OFF_DUTY ? 'X' : '?';
        }
        return text;
    }

    static int count(const std::string& text, char c) { return static_cast<int>(std::count(text.begin(), text.end(), c)); }

    // The kit must be declared before record: members are initialised in order of declaration, and
    // record binds to what the kit owns.
    test_support::CrewRecordKit kit;
    GAMER_CLASS& record = *kit.record;
};

// Ten on duty includes the searchers. In the first case the fit medic relieves one tired searcher
// and the other two go to rest as well; four rested medics bring the search to five and five more
// go on station. With twenty fit medics on station, five search and the other fifteen stay. Ten
// busy searchers already make up the number, so the last case calls nobody.
TEST_F(DutyRotationTest, MedicsRelieveTiredSearchersAndKeepFiveSearchingAndTenOnDuty)
{
    struct medic_case {
        const char* crew;
        const char* fixed;  // duties that do not depend on the draws; '*' any
        int searching;
        int on_station;
    };
    const medic_case cases[] = {
        // One fit medic relieves one of three tired searchers; the rested fill up the rest.
        {"TTTFRRRRRRRRRRRRRRRR", "XXXS****************", 5, 5},
        {"FFFFFFFFFFFFFFFFFFFF", "********************", 5, 15},
        // Tired medics on station go to rest; resting ones are not called.
        {"ttrrrRRRRRRRRRRRRRRR", "XXXXX***************", 5, 5},
        {"TTBBBBBBBBBBrrrrrrrr", "XXSSSSSSSSSSXXXXXXXX", 10, 0},
    };
    // The cases share one record. Each string names all twenty medics without a dot, so every case
    // overwrites the one before it.
    for (const medic_case& c : cases) {
        SCOPED_TRACE(c.crew);
        staff<MEDIC_CLASS, EMPTY_MEDIC_CLASS>(rotation_medics, c.crew);
        record.medicRotation();
        const std::string after = duties(rotation_medics, ASSIGN_SEARCHING);
        for (size_t i = 0; i < after.size(); ++i) {
            if (c.fixed[i] != '*') {
                EXPECT_EQ(after[i], c.fixed[i]) << "medic " << i << " in " << after;
            }
        }
        EXPECT_EQ(count(after, 'S'), c.searching) << after;
        EXPECT_EQ(count(after, 'O'), c.on_station) << after;
    }
}

TEST_F(DutyRotationTest, NoMedicSearchingIsReportedOnce)
{
    kit.place<MEDICAL_OFFICER_CLASS>(6, 6, ASSIGN_ON_STATION, -1);
    // All twenty are at health 80, too low to be called, so no search can be manned.
    staff<MEDIC_CLASS, EMPTY_MEDIC_CLASS>(rotation_medics, "rrrrrrrrrrrrrrrrrrrr");
    record.medicRotation();
    EXPECT_EQ(kit.takeReports(), "343");
    // The second run finds the same shortage but stays silent, because report 343 is marked as
    // given. Only clearing the mark lets it be heard again.
    record.medicRotation();
    EXPECT_EQ(kit.takeReports(), "");
    record.clearReportGiven(343, 0, 0);
    record.medicRotation();
    EXPECT_EQ(kit.takeReports(), "343");
}

TEST_F(DutyRotationTest, EngineersHandOverTheirJobAndManTheStation)
{
    struct engineer_case {
        const char* crew;
        const char* fixed;
        int working;
        int on_station;
    };
    // Unlike medics, a tired engineer leaves his repair only when somebody takes it over. With one
    // relief for two tired workers the draw decides who is relieved, hence the stars, while the
    // number working stays at two. An engineer at health 80 is no relief, so in the third case
    // both work on. In the last case eight at work and two called to the station make ten on duty.
    const engineer_case cases[] = {
        // The relief takes over repair job 7; a tired worker without relief keeps working.
        {"TTFr................", "**SX................", 2, 0},
        {"TTRr................", "**SX................", 2, 0},
        {"TTrr................", "SSXX................", 2, 0},
        // A dead relief ignores the order: he relieves nobody and the run still ends.
        {"TD..................", "SO..................", 1, 1},
        // A dead tired worker cannot be sent to rest; his relief still takes the job.
        {"WF..................", "SS..................", 2, 0},
        // Tired engineers on station rest; empty posts are never called on station.
        {"tteeeeeeeeRRRRRRRRRR", "XXXXXXXXXXOOOOOOOOOO", 0, 10},
        {"BBBBBBBBRRRR........", "SSSSSSSS****........", 8, 2},
    };
    for (const engineer_case& c : cases) {
        SCOPED_TRACE(c.crew);
        // Most of these strings contain dots, which staff skips, so engineers of the previous case
        // would otherwise remain and join the rotation.
        for (int i = 0; i < 20; ++i)
            record.crew[static_cast<size_t>(17 + i)].reset();
        staff<SYSTEM_ENGINEER_CLASS, EMPTY_SYSTEM_ENGINEER_CLASS>(rotation_engineers, c.crew);
        record.engineerRotation();
        std::string after = duties(rotation_engineers, 7);
        for (size_t i = 0; i < after.size(); ++i) {
            // A place without an engineer would read as a question mark. Writing the dot back lets
            // it match the dot in the expected string.
            if (c.crew[i] == '.')
                after[i] = '.';
            if (c.fixed[i] != '*') {
                EXPECT_EQ(after[i], c.fixed[i]) << "engineer " << i << " in " << after;
            }
        }
        EXPECT_EQ(count(after, 'S'), c.working) << after;
        EXPECT_EQ(count(after, 'O'), c.on_station) << after;
    }
}

// Builds a commanded ship whose class has both upgrade lists and a shuttle and a fighter type, so
// that the chief engineer can choose between ship, craft and upgrades. Every test starts with an
// undamaged ship, an empty hold and a chief engineer on station.
class RepairChoiceTest : public DutyRotationTest {
protected:
    void SetUp() override
    {
        test_support::command_first_asset_class(
            record, "CLASS\n{\n    ASSET { carrier, alliance, CARRIER, SHIP.3D, 0 }\n"
                    "    RUPGRADE { 430, 431 }\n    SUPGRADE { 436, 437 }\n"
                    "    CRAFTS { shuttle, alliance, LANDER.3D, 0, 2 }\n"
                    "    CRAFTS { fighter, alliance, DART.3D, 0, 2 }\n}\n"
                    "CLASS\n{\n    ASSET { shuttle, alliance, LANDER, LANDER.3D, 0 }\n}\n"
                    "CLASS\n{\n    ASSET { fighter, alliance, DART, DART.3D, 0 }\n}\n");
        for (int n = 0; n < 16; ++n) {
            record.fighters[n].init(n);
            record.shuttles[n].init(n);
            record.vehicles[n].init(n);
        }
        for (int i = 0; i < gamer_ship_systems; ++i)
            ship_system_init(record.systems[i], static_cast<int16_t>(i), static_cast<int16_t>(i));
        // The table test runs SetUp again for each case, so the upgrade item held in one case must
        // be cleared here or it would decide the next.
        std::fill(std::begin(record.cargo), std::end(record.cargo), int16_t{0});
        std::fill(std::begin(record.upgradeLevel), std::end(record.upgradeLevel), uint8_t{0});
        chief = &kit.place<CHIEF_ENGINEER_CLASS>(1, 1, ASSIGN_ON_STATION, -1);
        // Just the first three are fit and on station. The rest are at 80 and cannot be called, so
        // a chosen job is always manned by exactly three.
        staff<SYSTEM_ENGINEER_CLASS, EMPTY_SYSTEM_ENGINEER_CLASS>(rotation_engineers, "FFFrrrrrrrrrrrrrrrrr");
    }

    // The id runs over the ship's own systems and those of the carried craft alike, in the
    // numbering of the repair codes.
    void damage(int id) { record.systemRecord(id)->health = 50; }

    // The job the fit engineers standing by were put on; -1 when they stand by still.
    int job() const { return record.crew[17]->getAssignment() == ASSIGN_ON_STATION ? -1 : record.crew[17]->getAssignment(); }

    PERSON_CLASS* chief = nullptr;
};

TEST_F(RepairChoiceTest, TheChiefEngineerPicksTheMostPressingRepair)
{
    struct choice_case {
        const char* what;
        std::initializer_list<int> damaged;
        int installed_sensor_level;
        int held_upgrade;
        int chosen;
        int16_t mode;
    };
    // First system ids of craft number 1, 2 and 1, counted from 0: 321 + 12 = 333, 513 + 28 = 541
    // and 65 + 16 = 81. Adding a small number picks a system within that craft.
    constexpr int shuttle1 = 321 + 12;
    constexpr int vehicle2 = 513 + 14 * 2;
    constexpr int fighter1 = 65 + 16;
    // Each case sets two candidates against each other, or leaves one out, to show the order of
    // choice. System 64 comes before system 3 only at sensor level 1; at level 0 it is passed over
    // even when nothing else aboard is damaged, and the choice falls on fighter system 85. Vehicle
    // system 541 + 13 is the last of its fourteen and is not chosen, so the shuttle gets the
    // repair. Holding item 431 starts job 51 in mode 3, an upgrade and not a repair.
    const choice_case cases[] = {
        {"54 before a lower id", {3, 54}, 1, 0, 54, 1},
        {"51 before 14", {14, 51}, 1, 0, 51, 1},
        {"64 before the lowest id", {3, 64}, 1, 0, 64, 1},
        {"64 with item 436 installed", {3, 64}, 0, 0, 3, 1},
        {"only 64, item 436 installed: the craft", {64, fighter1 + 4}, 0, 0, fighter1 + 4, 1},
        {"the carried vehicle before its shuttle", {shuttle1 + 2, vehicle2 + 5}, 1, 0, vehicle2 + 5, 1},
        {"not the vehicle's last system", {shuttle1 + 2, vehicle2 + 13}, 1, 0, shuttle1 + 2, 1},
        {"the shuttle before the fighters", {fighter1, shuttle1 + 11}, 1, 0, shuttle1 + 11, 1},
        {"an upgrade held", {64}, 0, 431, 51, 3},
        {"an upgrade below the installed level", {}, 1, 436, -1, 0},
        {"nothing to do", {}, 1, 0, -1, 0},
    };
    for (const choice_case& c : cases) {
        SCOPED_TRACE(c.what);
        // The test framework has already run this once; it is repeated to undo the damage, cargo
        // and duties left by the previous case. The craft states and the sensor level must be set
        // after it, as it resets them.
        SetUp();
        // The craft must be in a state in which they can be repaired aboard, and shuttle 1 must
        // carry vehicle 2 for the vehicle to be weighed against it.
        record.shuttles[1].state = CRAFT_READYING;
        record.shuttles[1].vehicle = 2;
        record.fighters[1].state = CRAFT_READYING;
        record.upgradeLevel[3] = static_cast<uint8_t>(c.installed_sensor_level);
        if (c.held_upgrade != 0)
            record.cargo[c.held_upgrade] = 1;
        for (const int id : c.damaged)
            damage(id);
        record.engineerRotation();
        EXPECT_EQ(job(), c.chosen);
        if (c.chosen >= 0) {
            EXPECT_EQ(record.systemRecord(c.chosen)->repair_mode, c.mode);
            EXPECT_EQ(record.countEngineersOnJob(c.chosen), 3) << "every fit engineer standing by";
        }
    }
}

TEST_F(RepairChoiceTest, NoChoiceWithoutSkillOrHandsOrWhenTheVehicleIsDeployed)
{
    damage(3);
    // One point below the 35 set further down: system 3 is damaged and three engineers stand by,
    // yet no job is given.
    chief->skill = 34;
    record.engineerRotation();
    EXPECT_EQ(job(), -1);

    chief->skill = 35;
    record.shuttles[1].state = CRAFT_READYING;
    record.shuttles[1].vehicle = 2;
    record.vehicles[2].state = CRAFT_DEPLOYED;
    // System 3 is made whole again, so that the deployed vehicle holds the only damage left.
    // Otherwise the engineers would be sent to system 3 and the check would say nothing about the
    // vehicle.
    record.systems[3].health = 100;
    damage(513 + 14 * 2);
    record.engineerRotation();
    EXPECT_EQ(job(), -1) << "a deployed vehicle is not repaired aboard";
}

// System 5 already has a repair under way, in mode 2. The engineers are sent to it, but the mode
// must survive, where a new plan would have set 1 as in the table above.
TEST_F(RepairChoiceTest, ARunningRepairIsManned)
{
    damage(5);
    record.systems[5].status = 5;
    record.systems[5].repair_mode = 2;
    record.engineerRotation();
    EXPECT_EQ(job(), 5);
    EXPECT_EQ(record.systems[5].repair_mode, 2) << "a suspended repair is not planned again";
}

TEST_F(RepairChoiceTest, DockedTheBaseCrewTakesTheJobAndShortHandsAreReported)
{
    // These are the hidden engineers, at positions 37-46 and without a slot of their own. At a
    // dock they do the work: three of them are put on system 14 while the ship's own engineers
    // stay off the job.
    for (int i = 0; i < 10; ++i)
        kit.place<SYSTEM_ENGINEER_CLASS>(37 + i, -1, ASSIGN_OFF_DUTY, -1);
    std::snprintf(record.dockLocation, sizeof record.dockLocation, "DOCK");
    damage(14);
    record.engineerRotation();
    EXPECT_EQ(record.countRepairCrew(14), 3);
    EXPECT_EQ(record.countEngineersOnJob(14), 0);
    // Report 438 depends on the ship's own engineers on duty, three here, and not on the base crew
    // doing the repair.
    EXPECT_EQ(kit.takeReports(), "438") << "three engineers on duty";

    staff<SYSTEM_ENGINEER_CLASS, EMPTY_SYSTEM_ENGINEER_CLASS>(rotation_engineers, "FFFFFFFFFFrrrrrrrrrr");
    // Clearing the dock's name puts the ship back in space, so the job on system 14, still
    // damaged, now goes to the ship's own ten fit engineers.
    record.dockLocation[0] = '\0';
    record.engineerRotation();
    EXPECT_EQ(record.countEngineersOnJob(14), 10);
    EXPECT_EQ(kit.takeReports(), "") << "ten engineers on duty";
}

}  // namespace
