// What the damage, deck and repair code of the player record share: global system ids, rooms
// by id and its draws.
#pragma once

// Global system ids: the ship's 0-64, then 16 per fighter, 12 per shuttle and 14 per vehicle.
inline constexpr int system_id_first_fighter = 65;
inline constexpr int system_id_first_shuttle = 321;
inline constexpr int system_id_first_vehicle = 513;
inline constexpr int system_id_end = 737;

class GAMER_CLASS;
class LOCATION;

// The crew member of the slot is active and on station.
bool systems_crew_on_station(const GAMER_CLASS& record, int slot);
// The ship's or a craft's room of that id; null when the record has no such room.
LOCATION* ship_room(GAMER_CLASS& record, int roomId);
// The persons in the room are hit for the amount (nothing without the room).
void damage_room(GAMER_CLASS& record, int roomId, int amount);
// (int)random(x) reaches x at the generator's top value; a draw used as a count or index wants
// 0..x-1 (0 for x of 0 or less).
int draw_below(int x);
// One random test that passes with p percent.
bool passes_percent(int p);
