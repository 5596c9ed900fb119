/*
 * Picks launch bases open to the player's caste and race and moves his craft to one of them.
 * launch_bases_for filters the base table by affiliation, race and region name into two parallel
 * lists. transit_relocate_to_base draws one index for both lists and hands the pair to
 * transit_move_to_base, which records the new start and changes the region. Control fields and the
 * base screen are updated only after that move succeeds.
 */
#include "world/transit_relocation.h"

#include <cstdio>
#include <strings.h>

#include "core/launch_bases.h"
#include "core/race_affinity.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/new_profile_rules.h"
#include "world/dock_request.h"
#include "world/region_load.h"
#include "world/transit_craft.h"

void (*relocation_place_craft)(dynamic* craft, region* where) = nullptr;

namespace {

// Castes of this code (insurgents, the military) take only bases of their own affiliation.
constexpr int relocation_own_only_code = 3;
// Lowest affinity at which another race's base is still open to the player.
constexpr int relocation_close_race = 100;
constexpr int relocation_base_screen = 5;

bool relocation_same(const std::string& a, const char* b)
{
    return strcasecmp(a.c_str(), b) == 0;
}

// The race's index among the race names (0, the empty name, included); -1 for none.
int relocation_race_index(const std::string& name)
{
    for (int i = 0; i < profile_race_count; ++i) {
        if (relocation_same(name, PROFILE_RACE_NAMES[i]))
            return i;
    }
    return -1;
}

bool relocation_affiliation_allows(const LaunchBaseDef& base, int caste)
{
    const int own = AFFILIATION_CODES[caste];
    // Both codes index AFFILIATION_CAREERS, the caste's as the row and the base's as the column.
    const int theirs = affiliation_code(base.affiliation);
    // A code of -1 has no row or column in the table: no such base.
    if (own < 0 || theirs < 0)
        return false;
    // Code 3 covers several castes, so equal codes are not enough and the affiliation name itself
    // has to match.
    if (own == relocation_own_only_code && !relocation_same(base.affiliation, PROFILE_CASTE_NAMES[caste]))
        return false;
    return AFFILIATION_CAREERS[own][theirs] != 0;
}

bool relocation_race_allows(const LaunchBaseDef& base, int caste, int race)
{
    // Either condition settles the matter before the base's race is looked up, so "MIXED" need not
    // be a known race name.
    if (AFFILIATION_ROAM[caste] == 1 || relocation_same(base_race(base), "MIXED"))
        return true;
    const int j = relocation_race_index(base_race(base));
    return j >= 0 && race_affinity(j, race) >= relocation_close_race;
}

bool relocation_space_region(const std::string& name)
{
    // Both tests respect case: a final 'z' fails, and "MP_" excludes the name wherever it stands
    // in it.
    return !name.empty() && name.back() == 'Z' && name.find("MP_") == std::string::npos;
}

}  // namespace

void launch_bases_for(int caste, int race, std::vector<std::string>& bases, std::vector<std::string>& regions)
{
    bases.clear();
    regions.clear();
    if (caste < 0 || caste >= profile_caste_count)
        return;
    for (const LaunchBaseDef& base : launch_base_defs) {
        // An entry with an empty name ends the table; entries behind it are not read.
        if (base.name.empty())
            break;
        if (relocation_affiliation_allows(base, caste) && relocation_race_allows(base, caste, race) &&
            relocation_space_region(base_region(base))) {
            bases.push_back(base.name);
            regions.push_back(base_region(base));
        }
    }
}

bool transit_move_to_base(const std::string& base, const std::string& region_name)
{
    region* const destination = find_region(region_name.c_str());
    // Tested before the first write, so a failed move leaves the dock location and start region as
    // they were.
    if (destination == nullptr || gamer == nullptr || player_craft == nullptr)
        return false;
    std::snprintf(gamer->dockLocation, sizeof gamer->dockLocation, "%s", base.c_str());
    std::snprintf(gamer->startRegion, sizeof gamer->startRegion, "%s", region_name.c_str());
    // A craft already in the region stays where it is, though the new dock location and start
    // region have been recorded.
    if (player_craft->region != destination) {
        region* const from = player_craft->region;
        // The destination is loaded before the craft is switched to it. The old region is kept in
        // from because change_region needs both.
        region_load(destination, true, true);
        player_craft->region = destination;
        player_craft->change_region({0.0, 0.0, 0.0}, {100.0, 0.0, 0.0}, from, destination);
        if (relocation_place_craft != nullptr)
            relocation_place_craft(player_craft, destination);
    }
    if (craft_control* const control = craft_control_of(player_craft))
        control->planet_item = nullptr;
    return true;
}

void transit_relocate_to_base()
{
    if (gamer == nullptr || player_craft == nullptr)
        return;
    std::vector<std::string> bases;
    std::vector<std::string> regions;
    launch_bases_for(gamer->caste, gamer->race, bases, regions);
    if (bases.empty()) {
        comm_message(0, text_lookup("MAINLOOP_TOW_NONE1"), nullptr, 2000, 15, 0);
        return;
    }
    // One index serves both lists, since they are filled in pairs. The empty case has returned by
    // now, so the remainder never divides by zero.
    const size_t i = static_cast<size_t>(game_rand()) % bases.size();
    if (!transit_move_to_base(bases[i], regions[i]))
        return;
    gamer->craftType = craft_slot_kind(player_craft->slot);
    gamer->craftIndex = static_cast<int16_t>(craft_slot_index_in_kind(player_craft->slot));
    transit_open_base_screen(relocation_base_screen);
}
