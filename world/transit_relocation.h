// Relocation of the player's craft to a launch base the player's caste and race may use, when the
// player accepts the tow to a base.
#pragma once

#include <string>
#include <vector>

struct dynamic;
struct region;

// Places the player's craft in a region as a restart does (beside the station of the dock
// location); the shell fills it at start-up. Null leaves the craft where the region change put it.
extern void (*relocation_place_craft)(dynamic* craft, region* where);

// The bases a player of the caste and race may be taken to, their names and regions in step:
// bases of an affiliation the caste's code admits (insurgents and the military only their own), of
// the player's race or a race close to it ("MIXED" and roaming castes take any), in a space region
// (a name ending in 'Z') that is not a multiplayer region ("MP_"). A caste or base without an affiliation code
// has none.
void launch_bases_for(int caste, int race, std::vector<std::string>& bases, std::vector<std::string>& regions);
// Moves the player's craft to a base drawn at random from the list and opens the base screens;
// with no base to go to the ship computer says none is available and nothing moves.
void transit_relocate_to_base();
// Makes the base the dock location and the region the start region, and moves the craft there,
// placed as a restart places it, when it is elsewhere; false (nothing changed) when the region
// name names no region.
bool transit_move_to_base(const std::string& base, const std::string& region_name);
