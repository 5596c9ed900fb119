/*
 * Settles who counts as a patient and which treatments are open to them, and applies the chosen
 * one to the crew record, the cargo and the ship's power. Each treatment has its own test, reached
 * through one dispatcher, and applying a treatment repeats that test before changing anything. The
 * tests fetch the person first, which also proves that gamer exists for the helpers that use it
 * unchecked.
 */
#include "computers/tactical_medical_rules.h"

#include "computers/page_frame.h"
#include "computers/tactical_slots.h"
#include "core/asset_manager.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int last_patient_slot = 196;
constexpr int last_cloned_slot = 16;
constexpr int cloning_system = 23;
constexpr int cloning_consumer = 18;
constexpr int16_t heal_amount = 25;
constexpr int16_t start_cloning_event = 2;
constexpr int16_t suspend_cloning_event = 3;

// Null for a slot outside 0..196 or when there is no gamer; the tests below rely on this as their
// only guard.
PERSON_CLASS* person_of(int slot)
{
    return gamer != nullptr && slot >= 0 && slot <= last_patient_slot ? gamer->crewMember(slot) : nullptr;
}

bool has_flag(const PERSON_CLASS& person, int16_t flag)
{
    return (person.flags & flag) != 0;
}

// A suspended cloning still counts, so it bars healing, curing, release and a second start.
bool cloning(const PERSON_CLASS& person)
{
    return has_flag(person, PERSON_CLONING) || has_flag(person, PERSON_CLONING_SUSPENDED);
}

bool in_medical_bay(const PERSON_CLASS& person)
{
    return person.assignment == ASSIGN_MEDIBAY;
}

bool held(int item, int count)
{
    return gamer->itemCount(item) >= count;
}

bool officer_on_station()
{
    const PERSON_CLASS* const officer = gamer->crewMember(tactical_medical_officer_slot);
    return officer != nullptr && officer->assignment == ASSIGN_ON_STATION;
}

// The medical officer treats, or the patient is the medical officer himself.
bool treated_by_officer(int slot)
{
    return officer_on_station() || slot == tactical_medical_officer_slot;
}

// Slots up to 16 stay patients when dead or cloning, wherever they are, since they can be cloned.
// Higher slots must be in the bay.
bool is_patient(int slot, const PERSON_CLASS& person)
{
    const bool in_bay = in_medical_bay(person) && person.getCurrentLocationId() == room_medibay;
    if (slot <= last_cloned_slot)
        return (in_bay && !has_flag(person, PERSON_EMPTY)) || has_flag(person, PERSON_DEAD) || cloning(person);
    // Compares the whole flag word, unlike has_flag: someone dead who carries another flag as well
    // still passes.
    return in_bay && person.flags != PERSON_EMPTY && person.flags != PERSON_DEAD;
}

// Starts the cloning, then sees to its power. A consumer already supplied is left at its setting.
// Otherwise it gets its minimum, or the cloning is suspended when the balance falls short: a
// minimum of 10 against a balance of 8 suspends, against 10 it runs.
void start_cloning(PERSON_CLASS& person)
{
    person.onEvent(start_cloning_event);
    if (gamer->powerFor(cloning_consumer) != 0)
        return;
    const int minimum = gamer->powerEntryOf(cloning_consumer).second;
    if (gamer->powerBalance() < minimum)
        person.onEvent(suspend_cloning_event);
    else
        gamer->setPower(gamer->powerIndex(cloning_consumer), minimum);
}

}  // namespace

std::vector<int> collect_patients()
{
    std::vector<int> patients;
    for (int slot = 0; slot <= last_patient_slot; ++slot) {
        const PERSON_CLASS* const person = person_of(slot);
        if (person != nullptr && person->isReal() && is_patient(slot, *person))
            patients.push_back(slot);
    }
    return patients;
}

bool medical_officer_on_duty()
{
    const PERSON_CLASS* const officer = gamer != nullptr ? gamer->crewMember(tactical_medical_officer_slot) : nullptr;
    return officer != nullptr && officer->assignment == ASSIGN_ON_STATION &&
           officer->getCurrentLocationId() == room_medibay;
}

// The person test must come first, as the officer and stock tests use gamer unchecked.
bool may_heal(int slot)
{
    const PERSON_CLASS* const person = person_of(slot);
    return person != nullptr && treated_by_officer(slot) && !cloning(*person) && held(medipak_item, 1) &&
           in_medical_bay(*person) && person->health < 100;
}

bool may_clone(int slot)
{
    const PERSON_CLASS* const person = person_of(slot);
    if (person == nullptr || slot > last_cloned_slot || !has_flag(*person, PERSON_DEAD) || cloning(*person))
        return false;
    const AssetClass* const asset = gamer->getAssetClass();
    if (asset == nullptr || !asset->hasSystem(cloning_system) || ship_system_is_critical(cloning_system))
        return false;
    // The medical officer is needed only while the ship computer is critical.
    return !ship_system_is_critical(tactical_ship_computer_system) || officer_on_station();
}

// Needs neither officer nor supplies, unlike healing and curing.
bool may_release(int slot)
{
    const PERSON_CLASS* const person = person_of(slot);
    return person != nullptr && !has_flag(*person, PERSON_EMPTY) && !has_flag(*person, PERSON_DEAD) &&
           !cloning(*person) && in_medical_bay(*person);
}

bool may_cure(int slot)
{
    const PERSON_CLASS* const person = person_of(slot);
    if (person == nullptr || !treated_by_officer(slot) || cloning(*person) || !in_medical_bay(*person))
        return false;
    // Either complaint is enough, provided its own supply is there: one medipak for infection, two
    // vacpaks for radiation.
    return (has_flag(*person, PERSON_INFECTED) && held(medipak_item, 1)) ||
           (has_flag(*person, PERSON_RADIATED) && held(vacpak_item, 2));
}

bool treatment_allowed(int treatment, int slot)
{
    switch (treatment) {
    case treatment_heal: return may_heal(slot);
    case treatment_clone: return may_clone(slot);
    case treatment_release: return may_release(slot);
    case treatment_cure: return may_cure(slot);
    default: return false;
    }
}

bool apply_treatment(int treatment, int slot)
{
    if (!treatment_allowed(treatment, slot))
        return false;
    // The test above has already found this person, so the pointer is not null.
    PERSON_CLASS& person = *person_of(slot);
    switch (treatment) {
    case treatment_heal:
        gamer->addItems(medipak_item, -1);
        person.setHealAmount(heal_amount);
        break;
    case treatment_clone: start_cloning(person); break;
    case treatment_release: gamer->setOffDuty(slot); break;
    default:
        // An infection is cured first; the radiation waits for the next treatment.
        if (has_flag(person, PERSON_INFECTED) && held(medipak_item, 1)) {
            gamer->addItems(medipak_item, -1);
            gamer->curePersonInfection(slot);
        } else {
            // Reached only when the infection branch does not apply, so may_cure must have passed
            // on radiation with at least two vacpaks held.
            gamer->addItems(vacpak_item, -2);
            person.clearFlags(PERSON_RADIATED);
        }
        break;
    }
    return true;
}
