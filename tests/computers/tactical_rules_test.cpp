// The tactical computer's rules on a carrier with two fighters, a shuttle and a vehicle: the
// report on a lost craft and its replacement from a spare unit, the launch page's steps, the
// flight engineers readying a fighter and the pilots seated in it, the assignments a person may
// take and the menu that lists them, and the medical bay's patients and treatments.
#include "computers/tactical_loadout_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computers/tactical_crew_rules.h"
#include "computers/tactical_launch_rules.h"
#include "computers/tactical_medical_rules.h"
#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "tactical_carrier.h"

namespace {

// Indexes into the record's systems. The two fighter bays are 34 and 35; 58 is the bay whose
// damage blocks the replacement of a shuttle and of a vehicle alike.
constexpr int tactical_fighter_bay = 34;
constexpr int tactical_shuttle_bay = 58;

class TacticalRulesTest : public tactical_test::CarrierTest {
protected:
    // In bayOrder 255 marks a free fighter bay and a fighter's index marks a taken one. Condition
    // green keeps the evacuation rules out of play until a test sets another condition.
    TacticalRulesTest() : CarrierTest({.cargo = 1000, .weapons = 1000, .fighters = 2, .shuttles = 1, .vehicles = 1})
    {
        record().bayOrder[0] = 255;
        record().bayOrder[1] = 255;
        record().condition = condition_green;
    }

    // Sets the ship's stock of the item instead of adding to it, so a test can call it again to
    // refill or empty the stores.
    void hold(int item, int count) { kit_.record->cargo[item] = static_cast<int16_t>(count); }
    void wreck(int system) { kit_.record->systems[system].health = 0; }

    // Every craft and the drone in the state, no spares, whole bays, both fighter bays free.
    void lose_all(int16_t state)
    {
        GAMER_CLASS& record = *kit_.record;
        record.fighters[0].state = state;
        record.fighters[1].state = state;
        record.shuttles[0].state = state;
        record.vehicles[0].state = state;
        record.teams[0].state = state;
        // An earlier row of a table may have left spares or a wrecked bay behind. Both are put
        // back here, so that a row has only what it sets up itself.
        for (const int item : {spare_fighter_item, spare_shuttle_item, spare_vehicle_item, spare_drone_item})
            hold(item, 0);
        for (const int system : {tactical_fighter_bay, tactical_fighter_bay + 1, tactical_shuttle_bay})
            record.systems[system].health = 100;
        record.bayOrder[0] = 255;
        record.bayOrder[1] = 255;
    }

};

TEST_F(TacticalRulesTest, ALostCraftsReportTellsWhetherASpareCanReplaceIt)
{
    // In the expected report a null text means that the report has no such line. Having a spare is
    // not enough for replace: a fighter also needs a free whole bay, a shuttle or vehicle needs
    // its bay whole, and a crew that ejected rules the replacement out even with a spare aboard.
    struct Case {
        const char* what;
        int kind;
        // The raw state number: 3 brings the report of a destroyed craft, 13 that of an ejected
        // crew, and 6, a ready craft, brings no report.
        int16_t state;
        int spares;
        bool bays_taken;
        int wrecked_system;  // -1 none
        const char* first;
        const char* second;
        bool replace;
    };
    const Case cases[] = {
        {"a destroyed fighter without a spare", 1, 3, 0, false, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_NOSPAREUNIT", false},
        {"with a spare and a free bay", 1, 3, 1, false, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_REPLACEFC", true},
        {"with a spare but every bay taken", 1, 3, 1, true, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_NOFCBAY", false},
        {"with a spare but the free bays' systems wrecked", 1, 3, 1, false, tactical_fighter_bay, "TACTICAL_UNITDESTROYED", "TACTICAL_REPLACEFC", true},
        {"a fighter whose crew ejected, with a spare", 1, 13, 1, false, -1, "TACTICAL_CREWEJECTED", "TACTICAL_RECOVERPOD", false},
        {"and without one", 1, 13, 0, false, -1, "TACTICAL_CREWEJECTED", nullptr, false},
        {"a destroyed shuttle with a spare", 2, 3, 1, false, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_REPLACESC", true},
        {"with the shuttle bay wrecked", 2, 3, 1, false, tactical_shuttle_bay, "TACTICAL_UNITDESTROYED", "TACTICAL_SCBAYDAMAGED", false},
        {"a destroyed vehicle with the bay wrecked", 3, 3, 1, false, tactical_shuttle_bay, "TACTICAL_UNITDESTROYED", "TACTICAL_SCBAYDESTROYED", false},
        {"a destroyed vehicle", 3, 3, 1, false, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_USEINVENTORY", true},
        {"a destroyed drone with a spare", drone_kind, 3, 1, false, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_USEINVENTORY", true},
        {"without one", drone_kind, 3, 0, false, -1, "TACTICAL_UNITDESTROYED", "TACTICAL_NOSPAREUNIT", false},
        {"a ready fighter", 1, 6, 1, false, -1, nullptr, nullptr, false},
    };
    // Indexed by the craft's kind, which relies on drone_kind being 5. No row uses kind 0 or 4, so
    // those two zeros are only padding.
    const int spare_items[] = {0, spare_fighter_item, spare_shuttle_item, spare_vehicle_item, 0, spare_drone_item};
    GAMER_CLASS& record = *kit_.record;
    for (const Case& c : cases) {
        // This has to come first, since it clears the spares, frees the bays and repairs them; the
        // row's own spares, taken bays and damage are laid on top.
        lose_all(c.state);
        hold(spare_items[c.kind], c.spares);
        // With fighters 0 and 1 in the bays no entry is 255, so the spare has nowhere to go and
        // the report changes from TACTICAL_REPLACEFC to TACTICAL_NOFCBAY.
        if (c.bays_taken) {
            record.bayOrder[0] = 0;
            record.bayOrder[1] = 1;
        }
        if (c.wrecked_system >= 0)
            wreck(c.wrecked_system);  // of the fighter bays only the first: the second is still whole
        const UnitReport report = unit_destroyed_report(c.kind, 0);
        // EXPECT_STREQ takes two null pointers as equal, so the rows without a message need no
        // branch of their own.
        EXPECT_STREQ(report.first, c.first) << c.what;
        EXPECT_STREQ(report.second, c.second) << c.what;
        EXPECT_EQ(report.replace, c.replace) << c.what;
    }
}

TEST_F(TacticalRulesTest, AFighterBayCountsOnlyWhenFreeAndItsSystemWhole)
{
    // Both bays are already free from the fixture's constructor, so the wrecked systems alone make
    // the first answer false. Making 35 whole while 34 stays wrecked then shows that one usable
    // bay is enough.
    wreck(tactical_fighter_bay);
    wreck(tactical_fighter_bay + 1);
    EXPECT_FALSE(fc_bay_available());
    kit_.record->systems[tactical_fighter_bay + 1].health = 100;
    EXPECT_TRUE(fc_bay_available());
}

TEST_F(TacticalRulesTest, AReplacementTakesItsSpareUnitAndMakesTheCraftNew)
{
    struct Case {
        const char* what;
        int kind;
        int item;
    };
    const Case cases[] = {
        {"a fighter", 1, spare_fighter_item},
        {"a shuttle", 2, spare_shuttle_item},
        {"a vehicle", 3, spare_vehicle_item},
        {"a drone", drone_kind, spare_drone_item},
    };
    GAMER_CLASS& record = *kit_.record;
    for (const Case& c : cases) {
        // Destroys everything again in each round, which also frees the bays, so that a fighter
        // always finds one.
        lose_all(CRAFT_DESTROYED);
        // Two spares are held, so that the second replacement below cannot be refused for want of
        // a spare. It fails because the craft is no longer destroyed, and the stock stays at 1.
        hold(c.item, 2);
        // The fighter is taken at index 1 to show that the index is honoured; the carrier has only
        // one of the other kinds.
        const int index = c.kind == 1 ? 1 : 0;
        ASSERT_TRUE(replace_lost_unit(c.kind, index)) << c.what;
        EXPECT_EQ(record.cargo[c.item], 1) << c.what;
        EXPECT_FALSE(craft_destroyed_for_launch(c.kind, index)) << c.what;
        EXPECT_FALSE(replace_lost_unit(c.kind, index)) << c.what << ": a second replacement";
        EXPECT_EQ(record.cargo[c.item], 1) << c.what;
    }
}

TEST_F(TacticalRulesTest, TheLaunchPagesStepsWrapAndANegativeRemainderJumps)
{
    struct Case {
        const char* what;
        // The three step functions share one signature, so a pointer lets one table cover them
        // all.
        int (*step)(int, int);
        int value;
        int delta;
        int result;
    };
    // Stepping is not symmetric for fighter missions: up from 9 gives 0, but down from 0 gives 6,
    // so 7 to 9 are not reached by going down from 0. Vehicle orders run 0 to 3 and wrap evenly
    // both ways.
    const Case cases[] = {
        {"a fighter mission down from 0 skips 7 to 9", step_fighter_mission, 0, -1, 6},
        {"and up from 9 wraps to 0", step_fighter_mission, 9, 1, 0},
        {"a shuttle order down from 0", step_shuttle_order, 0, -1, 8},
        {"a vehicle order down from 0", step_vehicle_order, 0, -1, 3},
        {"a vehicle order up from 3", step_vehicle_order, 3, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.step(c.value, c.delta), c.result) << c.what;
    // The autoarm setting has just two values here, 11 and 12, and each toggles to the other.
    EXPECT_EQ(toggled_autoarm(12), 11);
    EXPECT_EQ(toggled_autoarm(11), 12);
}

TEST_F(TacticalRulesTest, AReadyingEngineerPutsAnOfflineFighterToReadying)
{
    // The first number is the index in the crew array and the second the slot that the rules use;
    // for a flight engineer they differ by 10. Slot 37 comes first but is off duty, so the order
    // of slots alone would pick the wrong engineer.
    kit_.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_OFF_DUTY, 32);
    kit_.place<FLIGHT_ENGINEER_CLASS>(48, 38, ASSIGN_ON_STATION, 32);
    FC_CLASS& fighter = kit_.record->fighters[0];
    fighter.state = CRAFT_OFFLINE;
    ASSERT_TRUE(step_readying_engineers(0, 1));
    EXPECT_EQ(kit_.record->personAssignment(38), ASSIGN_READYING_FC) << "the one on station goes first";
    // The first engineer to arrive moves the fighter from offline to readying and sets its work to
    // 30.
    EXPECT_EQ(fighter.state, CRAFT_READYING);
    EXPECT_EQ(fighter.readyWork, 30);
    EXPECT_EQ(count_readying_engineers(0), 1);
    // With nobody left on station, the one off duty is taken. That fills both places, so the third
    // step returns false and changes nobody.
    ASSERT_TRUE(step_readying_engineers(0, 1));
    EXPECT_EQ(kit_.record->personAssignment(37), ASSIGN_READYING_FC);
    EXPECT_FALSE(step_readying_engineers(0, 1)) << "two places only";
    ASSERT_TRUE(step_readying_engineers(0, -1));
    EXPECT_EQ(count_readying_engineers(0), 1);
}

TEST_F(TacticalRulesTest, TheSecondPilotClickedIntoAFighterBecomesItsCopilot)
{
    kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_ON_STATION, 32);
    kit_.place<NIGHTWING_CLASS>(10, 10, ASSIGN_ON_STATION, 32);
    // Fighter index 1 is the second fighter. An assignment is a base code plus that index, hence
    // ASSIGN_FC_PILOT + 1 below and the text "FC2". The order of the two calls decides who flies:
    // the first takes the pilot's seat, the second finds it taken and becomes copilot.
    seat_pilot(1, 0);
    seat_pilot(1, 1);
    EXPECT_EQ(kit_.record->personAssignment(9), ASSIGN_FC_PILOT + 1);
    EXPECT_EQ(kit_.record->personAssignment(10), ASSIGN_FC_COPILOT + 1);
    EXPECT_STREQ(pilot_assignment_text(1), "FC2 COPILOT");
    // A second argument of -1 seats nobody and sends the seated pilot back to off duty.
    seat_pilot(1, -1);
    EXPECT_EQ(kit_.record->personAssignment(9), ASSIGN_OFF_DUTY);
}

TEST_F(TacticalRulesTest, TheNextAssignmentSkipsWhatThePersonMayNotTake)
{
    kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_ON_STATION, 32);
    kit_.place<MARINE1_CLASS>(87, 77, ASSIGN_ON_STATION, 10);
    kit_.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_ON_STATION, 32);
    // The step starts from code, which is passed in and need not be what the person holds: all
    // three were placed on station, yet the marine's rows start from the medical bay and the
    // detention.
    struct Case {
        const char* what;
        int slot;
        int code;
        int step;
        int next;
    };
    // The carrier has two fighters, so ASSIGN_FC_COPILOT + 1 is the last fighter seat and the
    // pilot's next stop is the medical bay. The codes form a ring: off duty leads on to on
    // station, and back to the detention.
    const Case cases[] = {
        {"a pilot from on station to the first pilot seat", 9, ASSIGN_ON_STATION, 1, ASSIGN_FC_PILOT},
        {"past the fighters the ship has, to the medical bay", 9, ASSIGN_FC_COPILOT + 1, 1, ASSIGN_MEDIBAY},
        {"a marine stepping back from the medical bay to searching", 77, ASSIGN_MEDIBAY, -1, ASSIGN_SEARCHING},
        {"a marine from the medical bay on", 77, ASSIGN_DETENTION, 1, ASSIGN_PREP_FOR_COMBAT},
        {"a flight engineer to readying the first fighter", 37, ASSIGN_ON_STATION, 1, ASSIGN_READYING_FC},
        {"off duty, one step on, is on station again", 37, ASSIGN_OFF_DUTY, 1, ASSIGN_ON_STATION},
        {"and one step back is the detention", 37, ASSIGN_OFF_DUTY, -1, ASSIGN_DETENTION},
        {"a repair job steps down to off duty", 37, 12, -1, ASSIGN_OFF_DUTY},
    };
    for (const Case& c : cases)
        EXPECT_EQ(next_assignment(c.slot, c.code, c.step), c.next) << c.what;
}

TEST_F(TacticalRulesTest, InAnEvacuationOnlySeatsAndOffDutyAreOfferedAndEachStepMarksThePerson)
{
    PILOT_CLASS& pilot = kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_ON_STATION, 32);
    kit_.record->condition = condition_evacuate;
    wreck(6);  // no transporter
    // Without a shuttle or a vehicle, no seats remain beyond the fighters'. The step from the last
    // copilot seat, which reaches the medical bay in condition green, then goes on to the
    // detention.
    kit_.record->shuttles[0].state = CRAFT_DESTROYED;
    kit_.record->vehicles[0].state = CRAFT_DESTROYED;
    EXPECT_EQ(next_assignment(9, ASSIGN_ON_STATION, 1), ASSIGN_FC_PILOT);
    EXPECT_EQ(next_assignment(9, ASSIGN_FC_COPILOT + 1, 1), ASSIGN_DETENTION);
    // Asking for the next assignment is not a pure query: it leaves this flag set on the person.
    EXPECT_NE(pilot.flags & PERSON_TEMP_ASSIGNED, 0);
}

TEST_F(TacticalRulesTest, APersonInASeatHeCannotLeaveKeepsIt)
{
    PILOT_CLASS& pilot = kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_SC, room_first_shuttle);
    // A deployed shuttle is away from the ship, so its passenger can neither step to another
    // assignment nor be offered one; the menu holds his present seat alone.
    kit_.record->shuttles[0].state = CRAFT_DEPLOYED;
    EXPECT_EQ(next_assignment(9, ASSIGN_SC, 1), ASSIGN_SC);
    const std::vector<AssignmentEntry> entries = assignment_menu_entries(9);
    // This must stop the test on failure, because entries[0] is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].code, ASSIGN_SC);
    EXPECT_EQ(pilot.assignment, ASSIGN_SC);
}

TEST_F(TacticalRulesTest, TheAssignmentMenuGivesEachEntryWhileListingItAndSortsThem)
{
    kit_.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_ON_STATION, 32);
    const std::vector<AssignmentEntry> entries = assignment_menu_entries(37);
    std::vector<int> codes;
    for (const AssignmentEntry& entry : entries)
        codes.push_back(entry.code);
    // One readying entry for each of the two fighters. The pilots' seats and the marines'
    // preparing for combat are missing, since an engineer may not take them, and off duty is
    // listed last.
    const std::vector<int> expected = {ASSIGN_ON_STATION, ASSIGN_READYING_FC, ASSIGN_READYING_FC + 1, ASSIGN_MEDIBAY,
        ASSIGN_DETENTION, ASSIGN_OFF_DUTY};
    EXPECT_EQ(codes, expected);
}

TEST_F(TacticalRulesTest, TheAssignmentMenuInAnEvacuationLeavesThePersonMarked)
{
    PILOT_CLASS& pilot = kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_OFF_DUTY, 32);
    kit_.record->condition = condition_evacuate;
    const std::vector<AssignmentEntry> entries = assignment_menu_entries(9);
    ASSERT_FALSE(entries.empty());
    // Though he is off duty, the list starts with a fighter seat, as on station is not offered in
    // an evacuation.
    EXPECT_EQ(entries.front().code, ASSIGN_FC_PILOT);
    EXPECT_NE(pilot.flags & PERSON_TEMP_ASSIGNED, 0);
}

class MedicalBayTest : public TacticalRulesTest {
protected:
    MedicalBayTest()
    {
        // The officer counts as on duty by being on station in the medical bay. The stock is just
        // enough for one infection, at one medipak, and one case of radiation, at two vacpaks.
        kit_.place<MEDICAL_OFFICER_CLASS>(6, 6, ASSIGN_ON_STATION, room_medibay);
        hold(medipak_item, 1);
        hold(vacpak_item, 2);
    }
};

TEST_F(MedicalBayTest, PatientsAreThoseInTheBayAndTheDeadOrCloningOfficersAndPilotsAnywhere)
{
    // A dead pilot is listed wherever he lies, while a dead flight engineer is left out both
    // elsewhere (38) and in the bay itself (39), since he cannot be cloned.
    kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_OFF_DUTY, 32).flags = PERSON_DEAD;
    kit_.place<NIGHTWING_CLASS>(10, 10, ASSIGN_MEDIBAY, room_medibay, 40);
    kit_.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_MEDIBAY, room_medibay, 40);
    kit_.place<FLIGHT_ENGINEER_CLASS>(48, 38, ASSIGN_OFF_DUTY, 32).flags = PERSON_DEAD;
    kit_.place<FLIGHT_ENGINEER_CLASS>(49, 39, ASSIGN_MEDIBAY, room_medibay).flags = PERSON_DEAD;
    EXPECT_EQ(collect_patients(), (std::vector<int>{9, 10, 37}));
    EXPECT_TRUE(medical_officer_on_duty());
}

TEST_F(MedicalBayTest, TheCurePrefersTheInfectionAndTheTestsGuardEachTreatment)
{
    PERSON_CLASS& patient = kit_.place<FLIGHT_ENGINEER_CLASS>(47, 37, ASSIGN_MEDIBAY, room_medibay, 40);
    // Both conditions are set at once, so a single cure has to choose.
    patient.flags |= PERSON_INFECTED | PERSON_RADIATED;
    // The infection goes first and takes the only medipak. The radiation and the two vacpaks must
    // be untouched until the second cure.
    ASSERT_TRUE(apply_treatment(treatment_cure, 37));
    EXPECT_EQ(patient.flags & PERSON_INFECTED, 0);
    EXPECT_NE(patient.flags & PERSON_RADIATED, 0);
    EXPECT_EQ(kit_.record->cargo[medipak_item], 0);
    EXPECT_EQ(kit_.record->cargo[vacpak_item], 2);
    EXPECT_FALSE(may_heal(37)) << "no medipak left";
    ASSERT_TRUE(apply_treatment(treatment_cure, 37));
    EXPECT_EQ(patient.flags & PERSON_RADIATED, 0);
    EXPECT_EQ(kit_.record->cargo[vacpak_item], 0);
    // Restocked so that the next refusal to heal can only come from the patient's full health.
    hold(medipak_item, 1);
    patient.health = 100;
    EXPECT_FALSE(may_heal(37)) << "at full health";
    EXPECT_TRUE(may_release(37));
    ASSERT_TRUE(apply_treatment(treatment_release, 37));
    EXPECT_EQ(kit_.record->personAssignment(37), ASSIGN_OFF_DUTY);
    EXPECT_FALSE(may_clone(37)) << "only officers and pilots are cloned";
}

}  // namespace
