// The crew table of the player record: 247 positions, named everywhere else by crew slot ids
// 0-236. The ten hidden repair engineers at positions 37-46 have no slot id.
#pragma once

#include <cstdint>

inline constexpr int crew_slot_nobody = 255;
// Places at which a guest, prisoner or intruder is off the ship: the place is a navdata key.
inline constexpr int crew_place_off_ship = 1001;

// The groups of the table: their first slot id and first position.
struct crew_group {
    int first_slot;
    int first_position;
    int size;
};

inline constexpr crew_group crew_officers{1, 1, 8};
inline constexpr crew_group crew_pilots{9, 9, 8};
inline constexpr crew_group crew_system_engineers{17, 17, 20};
inline constexpr int crew_hidden_engineers_first = 37;
inline constexpr int crew_hidden_engineer_count = 10;
inline constexpr crew_group crew_flight_engineers{37, 47, 20};
inline constexpr crew_group crew_medics{57, 67, 20};
inline constexpr crew_group crew_marines{77, 87, 40};
inline constexpr crew_group crew_guests{117, 127, 40};
inline constexpr crew_group crew_prisoners{157, 167, 40};
inline constexpr crew_group crew_intruders{197, 207, 40};

// The table position of a slot id, -1 for an id outside 0-236.
int crew_position_of_slot(int slot);
