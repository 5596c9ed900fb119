// Crew slot ids (0 the player, then officers, pilots, engineers, medics, marines, guests,
// prisoners and intruders) and the tests of the group each id falls in.
#pragma once

inline constexpr int crew_slot_officers_last = 8;
inline constexpr int crew_slot_pilots_first = 9;
inline constexpr int crew_slot_pilots_last = 16;
inline constexpr int crew_slot_system_engineers_first = 17;
inline constexpr int crew_slot_system_engineers_last = 36;
inline constexpr int crew_slot_flight_engineers_first = 37;
inline constexpr int crew_slot_flight_engineers_last = 56;
inline constexpr int crew_slot_medics_first = 57;
inline constexpr int crew_slot_medics_last = 76;
inline constexpr int crew_slot_marines_first = 77;
inline constexpr int crew_slot_marines_last = 116;
inline constexpr int crew_slot_guests_first = 117;
inline constexpr int crew_slot_guests_last = 156;
inline constexpr int crew_slot_prisoners_first = 157;
inline constexpr int crew_slot_prisoners_last = 196;
inline constexpr int crew_slot_intruders_first = 197;
inline constexpr int crew_slot_intruders_last = 236;

// The player (0) or an officer (1-8).
bool is_officer_slot(int id);
bool is_pilot_slot(int id);
bool is_system_engineer_slot(int id);
bool is_flight_engineer_slot(int id);
bool is_medic_slot(int id);
bool is_marine_slot(int id);
bool is_guest_slot(int id);
bool is_prisoner_slot(int id);
bool is_intruder_slot(int id);

// The crew member of slot id is a marine of the space force kind.
bool is_space_force_marine(int id);
// The marine kind of a marine slot's person; 0 for any other id or an empty post.
int crew_marine_type(int id);
