// What the fighter, shuttle and vehicle code shares: the crew officers' stations, a craft's
// rooms and systems joining or leaving a ship room, and the refusal texts.
#pragma once

#include <cstdint>

#include "ship/gamer.h"

class LOCATION;

// The phase of the player-record tick, 0-4.
extern int16_t gamer_tick_phase;

// Ship systems the craft depend on.
inline constexpr int craft_fc_charger_1 = 32;
inline constexpr int craft_fc_charger_2 = 33;
inline constexpr int craft_first_fc_bay = 34;
inline constexpr int craft_flight_deck = 55;
inline constexpr int craft_aux_charger = 57;
inline constexpr int craft_shuttle_launch_bay = 58;
// Power consumer of launch control.
inline constexpr int craft_launch_control = 14;
inline constexpr int craft_tactical_officer = 8;
inline constexpr int8_t craft_critical_below = 15;
// The player's person in the pilot queries.
inline constexpr int craft_pilot_player = 253;

// A fighter, shuttle, vehicle or team number within the records.
bool craft_index_valid(int n);
bool craft_system_critical(const ship_system& system);
bool craft_ship_system_critical(const GAMER_CLASS& record, int system);
bool craft_launch_control_powered(const GAMER_CLASS& record);
bool craft_officer_on_station(const GAMER_CLASS& record, int position);
// The report queued by the officer while he is on station, as often as it is asked for.
void craft_report_on_station(GAMER_CLASS& record, int speaker, int id);
// The person holds the code now or as one of his two previous assignments.
bool craft_holds_code(const PERSON_CLASS& person, int code);
LOCATION* craft_room(GAMER_CLASS& record, int id);
// Both ways; a room missing from the ship changes nothing.
void craft_connect_rooms(GAMER_CLASS& record, int a, int b);
void craft_disconnect_rooms(GAMER_CLASS& record, int a, int b);
// The craft's systems join or leave the room's list, where the engineers repair them.
void craft_list_systems(GAMER_CLASS& record, int room, ship_system* systems, int count);
void craft_unlist_systems(GAMER_CLASS& record, int room, ship_system* systems, int count);
bool craft_any_under_repair(const ship_system* systems, int count);
// Every system under repair without a system engineer on its job is suspended.
void craft_suspend_unmanned_repairs(const GAMER_CLASS& record, ship_system* systems, int count);
// The latest repair end of the systems; 0 when none.
int32_t craft_latest_repair_end(GAMER_CLASS& record, const ship_system* systems, int count);
// A non-zero game minute told to the screens: one less during the tick's phases 1 and 2.
int32_t craft_tick_adjusted(int32_t minute);
// Everybody standing in the room dies; its neighbours are spared.
void craft_kill_room(GAMER_CLASS& record, int room);
// "<label> <number> <display text of key>" in one buffer, valid until the next refusal.
const char* craft_refusal(const char* label, int number, const char* key);
// The display text of the key.
const char* craft_text(const char* key);

// Fighters: the number of fighter entries of the player's class (at most 16), the bay holding
// fighter n (-1 none), and what every way out of a bay does: the bay is emptied, the rooms part,
// the systems leave the bay room and the readying engineers go back on station.
int craft_fighter_count(const GAMER_CLASS& record);
int craft_fighter_bay(const GAMER_CLASS& record, int n);
void craft_fighter_leave_bay(GAMER_CLASS& record, int n);
void craft_release_readying(GAMER_CLASS& record, int n);
// The charger of the fighter's charging group.
int craft_fighter_charger(int n);
// Flight engineers readying the fighter, at most two.
int craft_readying_count(const GAMER_CLASS& record, int n);
// The vehicle the shuttle carries; -1 for none or an index outside the records.
int craft_carried_vehicle(const SC_CLASS& shuttle);
