// Routes between regions: the cached chains of jump gates and wormholes that lead from one space
// region to another, held by use count.
#pragma once

#include <cstdint>

struct dynamic;

inline constexpr int route_max_hops = 32;

// One hop: the table-wide number of the gate or wormhole item taken, the index of the region it
// is taken from and of the region it leads to. All three are 0 in the records after the last hop.
struct route_step {
    uint16_t item = 0;
    uint16_t from = 0;
    uint16_t to = 0;
};

struct route {
    route* next = nullptr;
    uint16_t uses = 0;
    uint16_t from = 0;          // region index
    uint16_t to = 0;            // region index
    uint16_t reserved = 0;      // always 0; the save form carries it
    route_step hops[route_max_hops] = {};
};

// The cached routes, newest first.
extern route* route_cache;
// The route the HUD's waypoint page holds, or null; releasing or freeing that route clears it.
extern route* hud_route;

// Gives one use back; the last use unlinks the route from the cache and frees it.
void route_release(route* held);
// Frees every cached route (before a saved game's routes are read).
void route_free_all();
// The number of filled hop records from the first on (the record does not store it).
int route_step_count(const route& held);
// The object of the gate or wormhole item that hop `hop` takes, or null when there is no such hop
// or it names no item of its start region (a route read from a save).
dynamic* route_step_object(const route& held, int hop);
