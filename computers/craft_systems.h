// The entries the LOGISTIX craft page lists (the capital ship's decks, fighters, shuttles and
// ground vehicles): their names, their state, and the systems each lists.
#pragma once

#include <cstdint>

struct ship_system;

// The global system ids of entry n of a kind: decks 0-11, 12-23, 24-55, 56-64; fighters 16,
// shuttles 12 and vehicles 14 ids each from 65, 321 and 513.
struct SystemRange {
    int first;
    int last;
};
SystemRange entry_system_range(int kind, int n);

// "%s %s" of the kind's prefix and " DECK  %d", " %d" or nothing with n + 1; "" for n below 0.
const char* craft_entry_name(int kind, int n);
// The short label: "CC DECK %d", "FC%d" ..., "TP" without a number, "CC" for a deck below 0.
const char* craft_slot_label(int kind, int n);

// The record of system k of the entry; null outside.
ship_system* entry_system(int kind, int n, int k);
// -1 when the entry's class lacks system k, else the system id (decks) or the system's kind.
int entry_system_kind(int kind, int n, int k);
// A fighter-bay system (34-49) is listed only for the fighters the ship's class carries.
bool fighter_bay_listed(int id);

// The systems a page of the list shows: up to ten offsets from the entry's first id, and whether
// more follow.
struct SystemListPage {
    int offsets[10];
    int count;
    bool more;
};
SystemListPage system_list_page(int kind, int n, int page);

// Craft states as the page reads them (kind 1 fighter, 2 shuttle, 3 vehicle, 5 team; a vehicle
// or team in a shuttle takes the shuttle's state where it counts).
bool craft_destroyed(int kind, int n);
bool craft_deployed(int kind, int n);
bool craft_operational(int kind, int n);
bool craft_aboard(int kind, int n);
bool deck_radiated(int kind, int n);
bool system_selectable(int kind, int n);

// The colour of a system's row: unscheduled and suspended beige, under repair cyan, else by health.
uint32_t system_colour(int state, int health);
