// What the object record's writer and reader agree on besides the row order: the sizes of the
// lists the object type fixes, the sizes of the craft records, the switch byte's bits.
#pragma once

#include <cstddef>
#include <cstdint>

struct dynamic;

inline constexpr uint8_t saved_end_marker = '$';
// The player's own person, whose hull the equipment part carries.
inline constexpr int saved_own_person_slot = 66;

// Bits of the switch byte in front of the person or equipment part.
inline constexpr uint8_t saved_switch_init_cleared = 0x01;
inline constexpr uint8_t saved_switch_items = 0x02;
inline constexpr uint8_t saved_switch_first_activation = 0x04;
inline constexpr uint8_t saved_switch_map_flags_shift = 3;

// Entries the type gives the object (fighter launch points, tubes, turrets); 0 when the object
// has no such array.
int saved_bay_launch_points(const dynamic& object);
int saved_tube_count(const dynamic& object);
int saved_turret_count(const dynamic& object);

// Bytes of the craft record a vehicle carries, by its kind; 0 for none or an unknown kind.
size_t saved_craft_record_size(int kind);

uint8_t saved_switch_byte(const dynamic& object);
// Puts the switch byte's flags back and clears the collision states that a load starts without.
void saved_switch_restore(dynamic& object, uint8_t switch_byte);
