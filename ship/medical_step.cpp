// The sick bay's minute: the medical officer's own cloning, the cloning module's work and the
// treatment of one patient with the medkits and anti-radiation drugs in store.
#include "core/asset_manager.h"
#include "core/random.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/record_tick.h"
#include "ship/ship_systems.h"

namespace {

constexpr int medical_main_computer = 3;
constexpr int medical_cloning_module = 23;
constexpr int medical_cloning_consumer = 18;
constexpr int medical_cloning_needs_power = 10;
constexpr int medical_critical_below = 15;
constexpr int16_t medical_event_clone = 2;
constexpr int16_t medical_event_pause = 3;
constexpr int16_t medical_event_resume = 4;
constexpr int16_t medical_event_clone_step = 5;
constexpr int medical_report_cloning_halted = 335;
constexpr int medical_report_clone_revived = 334;
constexpr int medical_last_patient_slot = 196;
constexpr int medical_item_medkit = 25;
constexpr int medical_item_antirad = 38;
constexpr int16_t medical_treated_heal = 25;
// Either flag marks someone as being in the cloning process, whether running or suspended.
constexpr int16_t medical_cloning_flags = PERSON_CLONING | PERSON_CLONING_SUSPENDED;

bool medical_critical(const GAMER_CLASS& record, int system)
{
    return record.systems[system].health < medical_critical_below;
}

bool medical_officer_on_station(const GAMER_CLASS& record)
{
    return craft_officer_on_station(record, tick_medical_officer);
}

// A real person lying in the medibay for treatment, not in the cloning module.
bool medical_is_patient(const PERSON_CLASS& person)
{
    return person.isReal() && person.getAssignment() == ASSIGN_MEDIBAY &&
           person.getCurrentLocationId() == room_medibay && (person.getFlags() & medical_cloning_flags) == 0;
}

// A patient the stores hold something for.
bool medical_is_treatable(const GAMER_CLASS& record, const PERSON_CLASS& person)
{
    if (!medical_is_patient(person))
        return false;
    // Each need is paired with its own supply. Radiation asks for two drugs, the number a
    // treatment uses up, so with a single one left a patient who is only radiated does not count.
    const int16_t flags = person.getFlags();
    const bool medkit = record.itemCount(medical_item_medkit) > 0;
    return (person.getHealth() < 100 && medkit) || ((flags & PERSON_INFECTED) != 0 && medkit) ||
           ((flags & PERSON_RADIATED) != 0 && record.itemCount(medical_item_antirad) > 1);
}

// The medical officer died: the cloning module brings him back when it can have power.
void medical_clone_officer(GAMER_CLASS& record)
{
    PERSON_CLASS* const officer = record.crewMember(tick_medical_officer);
    if (officer == nullptr || !officer->isReal())
        return;
    const int16_t flags = officer->getFlags();
    // He must be dead and not already cloning, and both the main computer and the cloning module
    // need health 15 or more.
    if ((flags & PERSON_DEAD) == 0 || (flags & medical_cloning_flags) != 0 ||
        medical_critical(record, medical_main_computer) || medical_critical(record, medical_cloning_module))
        return;
    const int minimum = record.powerEntryOf(medical_cloning_consumer).second;
    // Power already given to cloning is left as it is. Otherwise the consumer is raised to its
    // minimum if the balance covers it; if not, the cloning is started and paused at once, and
    // medical_run_cloning resumes it when the power is there.
    if (record.powerFor(medical_cloning_consumer) < 1) {
        if (record.powerBalance() < minimum) {
            officer->onEvent(medical_event_clone);
            officer->onEvent(medical_event_pause);
            return;
        }
        record.setPower(record.powerIndex(medical_cloning_consumer), minimum);
    }
    officer->onEvent(medical_event_clone);
}

void medical_halt_cloning(GAMER_CLASS& record)
{
    // Remembers whether anyone was paused, so several halted clones make one report and none make
    // no report. The pausing itself does not need the officer; only the report does.
    bool halted = false;
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        PERSON_CLASS* const person = record.crewMember(slot);
        if (person != nullptr && (person->getFlags() & PERSON_CLONING) != 0) {
            person->onEvent(medical_event_pause);
            halted = true;
        }
    }
    if (halted && medical_officer_on_station(record))
        record.queueReport(tick_medical_officer, medical_report_cloning_halted);
}

void medical_run_cloning(GAMER_CLASS& record)
{
    bool revived = false;
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        PERSON_CLASS* const person = record.crewMember(slot);
        if (person == nullptr)
            continue;
        if ((person->getFlags() & PERSON_CLONING_SUSPENDED) != 0)
            person->onEvent(medical_event_resume);
        // The flags are read again because the resume event may have changed them, which lets a
        // resumed clone take its step in the same minute. A result of 1 means the clone is
        // finished and can be moved to the medibay.
        if ((person->getFlags() & PERSON_CLONING) != 0 && person->onEvent(medical_event_clone_step) == 1) {
            record.putPersonInRoom(slot, room_medibay);
            revived = true;
        }
    }
    if (revived && medical_officer_on_station(record))
        record.queueReport(tick_medical_officer, medical_report_clone_revived);
}

// The stores are counted again before each use, since an earlier treatment may have taken the last
// medkit. A wounded, infected and radiated patient uses two medkits and two drugs; with one medkit
// the wound takes it and the infection stays.
void medical_treat(GAMER_CLASS& record, PERSON_CLASS& patient)
{
    if (patient.getHealth() < 100 && record.itemCount(medical_item_medkit) > 0) {
        patient.setHealAmount(medical_treated_heal);
        record.addItems(medical_item_medkit, -1);
    }
    bool cured = false;
    if ((patient.getFlags() & PERSON_INFECTED) != 0 && record.itemCount(medical_item_medkit) > 0) {
        record.addItems(medical_item_medkit, -1);
        patient.cureInfection();
        cured = true;
    }
    if ((patient.getFlags() & PERSON_RADIATED) != 0 && record.itemCount(medical_item_antirad) > 1) {
        record.addItems(medical_item_antirad, -2);
        patient.clearFlags(PERSON_RADIATED);
        cured = true;
    }
    // Only a cure ends the stay. A patient given just a medkit for health keeps the medibay
    // assignment.
    if (cured)
        patient.setAssignment(ASSIGN_OFF_DUTY);
}

// The k-th treatable patient (from 1); null when there are fewer.
PERSON_CLASS* medical_patient(const GAMER_CLASS& record, int k)
{
    for (int slot = 0; slot <= medical_last_patient_slot; ++slot) {
        PERSON_CLASS* const person = record.crewMember(slot);
        // The countdown comes last in the condition, so only treatable people lower it: k = 2
        // passes the first and returns the second. k must start at 1 or more.
        if (person != nullptr && medical_is_treatable(record, *person) && --k == 0)
            return person;
    }
    return nullptr;
}

void medical_treatment(GAMER_CLASS& record)
{
    if (!medical_officer_on_station(record))
        return;
    const int skill = record.crewMember(tick_medical_officer)->skill;
    // The skill is the percent chance of treating someone this minute: at 70, remainders 0 to 69
    // go on.
    if (game_rand() % 100 >= skill)
        return;
    const int n = record.countTreatablePatients();
    if (n < 1)
        return;
    // The draw can name a patient past the last one: then nobody is treated this minute.
    if (PERSON_CLASS* const patient = medical_patient(record, (game_rand() & n) + 1))
        medical_treat(record, *patient);
}

}  // namespace

// Uses the same slots and the same test as medical_patient; if the two differed, the number drawn
// from this count would point at the wrong person.
int GAMER_CLASS::countTreatablePatients()
{
    int n = 0;
    for (int slot = 0; slot <= medical_last_patient_slot; ++slot) {
        const PERSON_CLASS* const person = crewMember(slot);
        if (person != nullptr && medical_is_treatable(*this, *person))
            ++n;
    }
    return n;
}

void GAMER_CLASS::medicalStep()
{
    // The officer comes first, so that power granted to his cloning already counts in the test
    // below.
    medical_clone_officer(*this);
    // Power 9 halts the cloning and 10 lets it run. A critical main computer halts it only while
    // the medical officer is away from his station. Treatment follows in either case.
    if (powerFor(medical_cloning_consumer) < medical_cloning_needs_power ||
        (medical_critical(*this, medical_main_computer) && !medical_officer_on_station(*this)))
        medical_halt_cloning(*this);
    else
        medical_run_cloning(*this);
    medical_treatment(*this);
}
