// What the TACTICAL launch page changes in a craft's record: the fighter's mission, the shuttle's
// and vehicle's orders, the auto-arm switch, the flight engineers readying a fighter and the pilots
// seated in it.
#pragma once

// (value + step) modulo the count as a signed remainder; a negative remainder becomes the given
// value, so stepping down from 0 lands there.
int step_fighter_mission(int mission, int step);
int step_shuttle_order(int order, int step);
int step_vehicle_order(int order, int step);
// 12 (manual) becomes 11 (automatic), anything else 12.
int toggled_autoarm(int value);

// Flight engineers who are available; the readying places (of two) of fighter n filled.
int count_available_flight_engineers();
int count_readying_engineers(int fighter);
// +1 puts the first flight engineer on station, else the first off duty, on readying the fighter
// (an offline fighter starts readying with 30 units of work); -1 sends the first readying engineer
// back on station. False when nothing changed.
bool step_readying_engineers(int fighter, int step);

// Seats pilot 0-7 in the fighter (the copilot seat when the pilot seat is taken), or with -1 sends
// the seated pilot off duty; nothing for an unavailable pilot or a taken seat.
void seat_pilot(int fighter, int pilot);
void seat_copilot(int fighter, int pilot);
// "FC%d PILOT" or "FC%d COPILOT" for a pilot seated in fighter n, else "".
const char* pilot_assignment_text(int pilot);
