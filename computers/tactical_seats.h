// What the TACTICAL loadout's craft-crew and drone sub-pages change: the seats of a shuttle, a
// ground vehicle or the transporter and who boards or leaves them, and a drone's cargo.
#pragma once

#include <vector>

// The seats of the craft (kind 2 shuttle, 3 vehicle, 4 transporter): its assignment code and the
// crew slot ids holding it in crew order, empty seats 255.
struct CraftSeats {
    int code = 0;
    std::vector<int> slots;
};
CraftSeats load_craft_seats(int kind, int index);

// Whether the person may leave his post for a seat. A marine passes through preparing for combat
// and back to his assignment on the way.
bool person_may_board(int slot);
// The person takes an empty seat of the craft; false, with nothing changed, when the craft is
// deployed or away, no seat is empty, he may not leave his post or already sits there.
bool board_person(CraftSeats& seats, int kind, int index, int slot);
// The person leaves his seat of the craft for his station; false when he holds none of its seats
// or the craft is deployed or away.
bool unboard_person(CraftSeats& seats, int kind, int index, int slot);

// The first of the first four shuttles carrying the drone, else -1.
int drone_carrier(int drone);
// Every unit of the drone's cargo the ship has room for goes into the ship's cargo;
// "TRADCOM_MSG7" when some stayed, else null.
const char* drone_unload_all(int drone);
void drone_jettison_all(int drone);
