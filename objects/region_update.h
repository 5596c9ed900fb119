// Per-frame update of a region's objects and of the craft slots' systems.
#pragma once

struct dynamic;
struct region;

// Updates every object of the region by ms; shown when the region is the one on screen.
void update_region_objects(int ms, region* where, bool shown);
// Energy, shields, weapon charge and identification of a deployed craft slot.
void update_craft_systems(dynamic* craft);
// Health percent of the craft's guns.
int craft_gun_health(const dynamic* craft);
// Advances every object of every loaded region by ms at once (the time skip).
void fast_forward_objects(int ms);
