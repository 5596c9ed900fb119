/*
 * Answers whether a craft has a gun or a cloak and whether the cloak, the primary weapon or the
 * random weapon can be used now. The command craft is tested against the player's asset class,
 * other craft against their own class, and crew, items and power come from the player record in
 * gamer. The small helpers treat a missing class, officer or type record as a failed test, so the
 * methods need no null tests for those. The first four methods answer without a message, while
 * random_weapon_ready also has the ship computer say what is wrong.
 */
#include <cstdint>

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"
#include "world/caste_picks.h"

namespace {

// Ship systems by the craft kind's system table.
constexpr int readiness_cc_gun = 24;             // the ion disruptor array
// An index counts just in its own kind's table: 11 is looked up in a fighter's class and 8 in a
// ground vehicle's.
constexpr int readiness_fighter_gun = 11;
constexpr int readiness_atv_gun = 8;
constexpr int readiness_fighter_disruptor = 2;   // the electromagnetic disruptor
constexpr int readiness_weapons_computer = 13;
constexpr int readiness_cloaking_system = 20;

// These are item numbers for gamer->itemCount, not places in a system table.
constexpr int readiness_cloaking_device = 437;
constexpr int readiness_random_weapon = 438;
constexpr int readiness_random_decoder = 439;
// Officer posts of the crew.
constexpr int readiness_chief_engineer = 1;
constexpr int readiness_research_engineer = 7;
constexpr int readiness_tactical_officer = 8;
constexpr int readiness_cloak_officers[] = {readiness_research_engineer, readiness_chief_engineer,
                                            readiness_tactical_officer};
// The tactical officer must be on station for the cloak, but that officer's skill is not tested.
constexpr int readiness_cloak_skilled[] = {readiness_research_engineer, readiness_chief_engineer};
constexpr uint8_t readiness_cloak_skill = 75;
constexpr uint8_t readiness_random_skill = 100;
// Power consumers: weapon systems, tactical systems.
constexpr int readiness_weapon_systems_power = 7;
constexpr int readiness_tactical_power = 4;
constexpr int readiness_cloak_consumers[] = {readiness_weapon_systems_power, readiness_tactical_power};
// Tested with <, so a power of 5 is enough and 4 is not.
constexpr int16_t readiness_least_power = 5;
// Tested with >, so a health of 50 fails and 51 passes.
constexpr int readiness_cloak_least_health = 50;

// Tested with <, so an integrity of exactly 50 still passes, unlike the cloak's health limit.
constexpr int16_t readiness_least_integrity = 50;
// Tested with >, so a side counts as threatening from level 2 upwards.
constexpr int readiness_threatening_caste = 1;

bool own_class_has(const dynamic& craft, int system)
{
    const AssetClass* const own = craft.asset_class();
    return own != nullptr && own->hasSystem(system);
}

// Asks the class of the player's own ship, whichever object the calling method runs on, so callers
// check is_command_craft() first or along with it.
bool player_class_has(int system)
{
    const AssetClass* const asset = player_asset_class();
    return asset != nullptr && asset->hasSystem(system);
}

// An empty post counts as unskilled, and a skill equal to the mark passes.
bool officer_skilled(const GAMER_CLASS& record, int position, uint8_t skill)
{
    const PERSON_CLASS* const person = record.crewMember(position);
    return person != nullptr && person->skill >= skill;
}

bool officer_active(const GAMER_CLASS& record, int position)
{
    const PERSON_CLASS* const person = record.crewMember(position);
    return person != nullptr && person->isActive();
}

// A test's failure and what the ship computer says of it.
struct readiness_check {
    bool failed;
    const char* report;
};

void readiness_report(const char* text)
{
    comm_message(0, text, "BEEP12.WAV", 1000, 15, 0);
}

// All three officers must be on station, and then both engineers need a skill of at least 75. The
// first miss ends the test.
bool cloak_crew_ready(const GAMER_CLASS& record)
{
    for (const int position : readiness_cloak_officers) {
        if (!craft_officer_on_station(record, position))
            return false;
    }
    for (const int position : readiness_cloak_skilled) {
        if (!officer_skilled(record, position, readiness_cloak_skill))
            return false;
    }
    return true;
}

// An object without a type record is no warship.
bool is_warship(const dynamic& object)
{
    const ::objdef* const type = object.type_record();
    return type != nullptr &&
           (type->type == OBJTYPE_FIGHTER || type->type == OBJTYPE_CRUISER || type->type == OBJTYPE_CARRIER);
}

}  // namespace

bool dynamic::has_gun() const
{
    // Without gun records the answer is no, whatever systems the class lists.
    if (guns == nullptr)
        return false;
    if (is_command_craft())
        return player_class_has(readiness_cc_gun);
    if (is_fighter_slot())
        return own_class_has(*this, readiness_fighter_gun);
    // Craft that are neither the command craft, a fighter nor a ground vehicle have no gun by this
    // test, even with gun records.
    return in_atv_slots() && own_class_has(*this, readiness_atv_gun);
}

bool dynamic::has_cloak() const
{
    return is_command_craft() && player_class_has(readiness_cloaking_system);
}

bool dynamic::cloak_ready() const
{
    if (!is_command_craft())
        return false;
    // The cheat skips the item, crew, power and health tests, but just for the command craft while
    // the player controls it.
    if (cheats_enabled != 0 && this == player_craft)
        return true;
    // The null test has to come first, since the tests after it read through gamer.
    if (gamer == nullptr || gamer->itemCount(readiness_cloaking_device) == 0 || !cloak_crew_ready(*gamer))
        return false;
    for (const int consumer : readiness_cloak_consumers) {
        if (gamer->powerFor(consumer) < readiness_least_power)
            return false;
    }
    // The system must be fitted as well as healthy; the health entry alone does not show that the
    // class has it.
    return player_class_has(readiness_cloaking_system) &&
           ship_system_health(gamer->systems[readiness_cloaking_system]) > readiness_cloak_least_health;
}

bool dynamic::primary_weapon_ready() const
{
    // A craft must be active, not derelict, uncloaked and at 50 integrity or more before its type
    // and equipment are looked at.
    if (status != STATUS_ACTIVE || derelict != 0 || integrity < readiness_least_integrity || cloak != 0)
        return false;
    if (!is_warship(*this))
        return false;
    if (is_command_craft())
        return player_class_has(readiness_weapons_computer);
    if (is_fighter_slot())
        return own_class_has(*this, readiness_fighter_disruptor);
    // A person is never a warship, so only shuttles and vehicles are left out here.
    if (is_shuttle_slot() || in_atv_slots())
        return false;
    // Warships outside the slots handled above qualify through a script id or through the threat
    // level of their side's caste, not through fitted systems.
    return has_script_id() || caste_threat_level(side) > readiness_threatening_caste;
}

bool dynamic::random_weapon_ready() const
{
    // Unlike in cloak_ready, the cheat applies to whichever object is asked, and it comes before
    // any message is sent.
    if (cheats_enabled != 0)
        return true;
    if (!is_command_craft()) {
        readiness_report("RANDOM WEAPON MUST BE DEPLOYED FROM THE CC");
        return false;
    }
    if (gamer == nullptr)
        return false;
    const GAMER_CLASS& record = *gamer;
    // What is missing is said, and the test goes on.
    const readiness_check notes[] = {
        {!player_class_has(readiness_weapons_computer), "WE ARE NOT EQUIPPED WITH A WEAPONS COMPUTER"},
        {!officer_active(record, readiness_research_engineer), "NEED A RESEARCH ENGINEER TO ARM THE WEAPON"},
        {!officer_active(record, readiness_chief_engineer), "NEED CHIEF ENGINEER TO INSTALL THE WEAPON"},
        {!officer_active(record, readiness_tactical_officer), "NEED TACTICAL OFFICER TO DEPLOY THE WEAPON"},
    };
    // Each failed note is reported, so two empty posts give two messages in one call.
    for (const readiness_check& note : notes) {
        if (note.failed)
            readiness_report(note.report);
    }
    // The first of these that fails ends the test.
    const readiness_check stops[] = {
        {gamer->itemCount(readiness_random_weapon) == 0, "WE DO NOT HAVE THE RANDOM WEAPON"},
        {gamer->itemCount(readiness_random_decoder) == 0, "WE DO NOT HAVE THE RANDOM DECODER"},
        {!officer_skilled(record, readiness_research_engineer, readiness_random_skill),
            "RESEARCH ENGINEER UNABLE TO ARM THE WEAPON"},
        {!officer_skilled(record, readiness_chief_engineer, readiness_random_skill),
            "CHIEF ENGINEER UNABLE TO INSTALL THE WEAPON"},
        {!officer_skilled(record, readiness_tactical_officer, readiness_random_skill),
            "TACTICAL OFFICER UNABLE TO DEPLOY THE WEAPON"},
        {!craft_officer_on_station(record, readiness_research_engineer), "RESEARCH ENGINEER IS NOT ON STATION"},
        {!craft_officer_on_station(record, readiness_chief_engineer), "CHIEF ENGINEER IS NOT ON STATION"},
        {!craft_officer_on_station(record, readiness_tactical_officer), "TACTICAL OFFICER IS NOT ON STATION"},
        {gamer->powerFor(readiness_weapon_systems_power) < readiness_least_power, "WEAPONS SYSTEMS NEEDS MORE POWER"},
        {gamer->powerFor(readiness_tactical_power) < readiness_least_power, "TACTICAL SYSTEMS NEEDS MORE POWER"},
    };
    // Every test was already evaluated when the table was built, so the order decides just which
    // message is heard. With no weapon aboard and too little power, the missing weapon alone is
    // reported. An empty research post is noted above and, if both items are aboard, ends the test
    // here as an engineer unable to arm the weapon.
    for (const readiness_check& stop : stops) {
        if (stop.failed) {
            readiness_report(stop.report);
            return false;
        }
    }
    return true;
}
