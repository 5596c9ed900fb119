// The crew members and castes the command menus and the interface pages name. A crew member is
// named by its crew slot id (0-236: 0 the player, 1-8 the officers, 9-16 the pilots, then the
// engineers, medics, marines, guests, prisoners and intruders of ship/crew_slots.h); the crew
// table of the player record has ten more entries, and GAMER_CLASS::crewMember is the one
// conversion from a slot id to its entry. A caste has two numberings that must not be mixed: an
// object's (dynamic.side, which the caste names, the relations and the caste menus use: the type
// below) and the player record's (GAMER_CLASS::caste, which the profile pages use: the
// profile_caste_ codes of ship/new_profile_rules.h).
#pragma once

#include <cstdint>

// Crew slot ids of the player and the officers' posts; an officer speaks under his post's number.
enum crew_post : int {
    crew_post_player = 0,
    crew_post_chief_engineer = 1,
    crew_post_flight_officer = 2,
    crew_post_comms_officer = 3,
    crew_post_navigations_officer = 4,
    crew_post_combat_officer = 5,
    crew_post_medical_officer = 6,
    crew_post_research_engineer = 7,
    crew_post_tactical_officer = 8,
};
// Slot ids 0-8: the player and the eight officers; slot ids 9-16: the eight pilots.
inline constexpr int crew_officer_posts = 9;
inline constexpr int crew_pilot_posts = 8;

// An object's caste (dynamic.side).
enum class object_caste : uint8_t {
    military = 0,
    explorer = 1,
    colonist = 2,
    scientist = 3,
    earthcom = 4,
    police = 5,
    raider = 6,
    insurgent = 7,
    assassin = 8,
    diplomat = 9,
    mercenary = 10,
    paramedic = 11,
    hacker = 12,
    trader = 13,
    criminal = 14,
    commercial = 15,
    journalist = 16,
    worker = 17,
    tourist = 18,
    hazard = 19,
};
inline constexpr int object_caste_count = static_cast<int>(object_caste::hazard) + 1;
