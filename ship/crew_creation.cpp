/*
 * Fills the player record's crew table with one person object per position, choosing the class
 * from the asset class of the player's craft. Officers and pilots are placed by lists of codes,
 * marines by a mix of types, and most other groups by a count of real persons. Positions left over
 * get a vacant class instead of a null pointer. The objects are only constructed here; none of the
 * recruit methods that give start values is called. With no asset class, only the player's own
 * person, the hidden engineers and the intruders get a non-vacant class.
 */
#include <array>
#include <memory>
#include <vector>

#include "core/asset_manager.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"

namespace {

constexpr int creation_officer_posts = 8;
constexpr int creation_hidden_engineers = 10;
constexpr int creation_marine_types = 7;

// Crew kinds of the asset's CREW lists.
enum : int {
    // The values index the asset's crewGroup, so they must keep step with the order of its CREW
    // lists.
    kind_system_engineer = 2,
    kind_flight_engineer = 3,
    kind_medic = 4,
    kind_marine = 5,
    kind_guest = 6,
    kind_prisoner = 7,
};

using person_maker = std::unique_ptr<PERSON_CLASS> (*)();

// Gives every class a maker of the same signature, so that makers can sit in tables and be passed
// as plain function pointers.
template <class Person>
std::unique_ptr<PERSON_CLASS> make_person()
{
    return std::make_unique<Person>();
}

// The index is the officer code from the asset's list, so the order here decides which class a
// code makes.
constexpr std::array<person_maker, creation_officer_posts> officer_makers{
    make_person<CHIEF_ENGINEER_CLASS>, make_person<FLIGHT_OFFICER_CLASS>,  make_person<COMMS_OFFICER_CLASS>,
    make_person<NAVIGATIONS_OFFICER_CLASS>, make_person<COMBAT_OFFICER_CLASS>, make_person<MEDICAL_OFFICER_CLASS>,
    make_person<RESEARCH_ENGINEER_CLASS>, make_person<TACTICAL_OFFICER_CLASS>};

constexpr std::array<person_maker, creation_officer_posts> pilot_makers{
    make_person<SCORPION_CLASS>, make_person<NIGHTWING_CLASS>, make_person<HELLRAISER_CLASS>,
    make_person<ROAMER_CLASS>,   make_person<LACE_CLASS>,      make_person<ROGUE_CLASS>,
    make_person<SHADOW_CLASS>,   make_person<STARFIRE_CLASS>};

// The index is the position in the asset's marine_mix: entry 0 counts MARINE1_CLASS, entry 6
// MARINE7_CLASS.
constexpr std::array<person_maker, creation_marine_types> marine_makers{
    make_person<MARINE1_CLASS>, make_person<MARINE2_CLASS>, make_person<MARINE3_CLASS>, make_person<MARINE4_CLASS>,
    make_person<MARINE5_CLASS>, make_person<MARINE6_CLASS>, make_person<MARINE7_CLASS>};

// The count of real persons of a crew kind: the second number of its CREW list.
int crew_limit(const AssetClass* asset, int kind)
{
    // Without an asset the limit is 0, which makes a whole counted group vacant.
    return asset != nullptr ? asset->crewGroup[kind].second : 0;
}

// Each code of the list makes its class at first + code (a later duplicate replaces the earlier);
// the posts left over are vacant.
void fill_posts(GAMER_CLASS& record, int first, const std::vector<int>& codes,
                const std::array<person_maker, creation_officer_posts>& makers, person_maker vacant)
{
    // Emptying the posts first matters because the last loop takes null as the sign of a vacancy;
    // a person from an earlier call would otherwise keep his post.
    for (int i = 0; i < creation_officer_posts; ++i)
        record.crew[static_cast<size_t>(first + i)].reset();
    for (const int code : codes) {
        // Codes outside 0 to 7 are skipped. Officer codes 2 and 5 put a COMMS_OFFICER_CLASS at
        // first + 2 and a MEDICAL_OFFICER_CLASS at first + 5, and the other six posts become
        // vacant.
        if (code >= 0 && code < creation_officer_posts)
            record.crew[static_cast<size_t>(first + code)] = makers[static_cast<size_t>(code)]();
    }
    for (int i = 0; i < creation_officer_posts; ++i) {
        auto& place = record.crew[static_cast<size_t>(first + i)];
        if (place == nullptr)
            place = vacant();
    }
}

// The group's first `real` positions get the real class, the rest the vacant one.
void fill_group(GAMER_CLASS& record, int first, int size, int real, person_maker maker, person_maker vacant)
{
    // A real count above the size just makes the whole group real, as the loop stops at size.
    for (int i = 0; i < size; ++i)
        record.crew[static_cast<size_t>(first + i)] = i < real ? maker() : vacant();
}

void fill_marines(GAMER_CLASS& record, const AssetClass* asset)
{
    int next = crew_marines.first_position;
    const int end = crew_marines.first_position + crew_marines.size;
    // The limit serves only as a switch here; the numbers come from marine_mix. A null asset gives
    // 0, so this test also guards the accesses below.
    if (crew_limit(asset, kind_marine) != 0) {
        // The types are packed without gaps: a mix of 3, 0, 2 gives three MARINE1_CLASS, then two
        // MARINE3_CLASS, and vacant places up to the end. A mix shorter than seven entries is
        // accepted.
        for (int type = 0; type < creation_marine_types && type < static_cast<int>(asset->marine_mix.size()); ++type) {
            // Counts beyond the marines' places fill the places there are.
            for (int n = 0; n < asset->marine_mix[static_cast<size_t>(type)] && next < end; ++n)
                record.crew[static_cast<size_t>(next++)] = marine_makers[static_cast<size_t>(type)]();
        }
    }
    while (next < end)
        record.crew[static_cast<size_t>(next++)] = make_person<EMPTY_MARINE_CLASS>();
}

} // namespace

// Replaces the person at each position it fills, so pointers taken from the table before a call no
// longer lead to the current crew.
void GAMER_CLASS::createCrew()
{
    const AssetClass* const asset = getAssetClass();
    static const std::vector<int> no_codes;
    crew[0] = make_person<ALTER_EGO_CLASS>();
    fill_posts(*this, crew_officers.first_position, asset != nullptr ? asset->officer_posts : no_codes, officer_makers,
               make_person<EMPTY_OFFICER_CLASS>);
    fill_posts(*this, crew_pilots.first_position, asset != nullptr ? asset->pilot_call_signs : no_codes, pilot_makers,
               make_person<EMPTY_PILOT_CLASS>);
    // The hidden repair engineers after the twenty system engineers are always real.
    const int system_engineers = crew_system_engineers.size + creation_hidden_engineers;
    for (int i = 0; i < system_engineers; ++i) {
        // With a limit of 12, positions 0 to 11 are real, 12 to 19 vacant and 20 to 29 real again.
        // That gap is why fill_group, which knows only one leading run of real persons, is not
        // used.
        const bool real = i < crew_limit(asset, kind_system_engineer) || i >= crew_system_engineers.size;
        crew[static_cast<size_t>(crew_system_engineers.first_position + i)] =
            real ? make_person<SYSTEM_ENGINEER_CLASS>() : make_person<EMPTY_SYSTEM_ENGINEER_CLASS>();
    }
    fill_group(*this, crew_flight_engineers.first_position, crew_flight_engineers.size,
               crew_limit(asset, kind_flight_engineer), make_person<FLIGHT_ENGINEER_CLASS>,
               make_person<EMPTY_FLIGHT_ENGINEER_CLASS>);
    fill_group(*this, crew_medics.first_position, crew_medics.size, crew_limit(asset, kind_medic),
               make_person<MEDIC_CLASS>, make_person<EMPTY_MEDIC_CLASS>);
    fill_marines(*this, asset);
    fill_group(*this, crew_guests.first_position, crew_guests.size, crew_limit(asset, kind_guest),
               make_person<GUEST_CLASS>, make_person<EMPTY_GUEST_CLASS>);
    fill_group(*this, crew_prisoners.first_position, crew_prisoners.size, crew_limit(asset, kind_prisoner),
               make_person<PRISONER_CLASS>, make_person<EMPTY_PRISONER_CLASS>);
    // Real equals size, so the vacant maker is never called; intruders have no vacant class and
    // the argument only completes the call.
    fill_group(*this, crew_intruders.first_position, crew_intruders.size, crew_intruders.size,
               make_person<INTRUDER_CLASS>, make_person<INTRUDER_CLASS>);
}
