// Per-frame update of a region's objects and of the craft slots' systems.
#pragma once

#include <cstdint>

struct dynamic;
struct region;

// The player's fire requests of this frame (keys and controller); the region pass consumes them.
extern uint8_t fire_gun_request;
extern uint8_t fire_missile_request;
// The pad's vibration runs for rumble_frames more frames while rumble_active is set.
extern bool rumble_active;
extern int rumble_frames;

// region.flags bits the pass sets from the population it counts; launches and spawning read them.
inline constexpr int16_t REGION_MANY_MISSILES = 0x100;
inline constexpr int16_t REGION_MANY_STATION_MISSILES = 0x200;
inline constexpr int16_t REGION_MANY_CARRIER_MISSILES = 0x400;
inline constexpr int16_t REGION_MANY_LOOSE_PERSONS = 0x800;
inline constexpr int16_t REGION_MANY_STATION_PERSONS = 0x1000;
inline constexpr int16_t REGION_MANY_CARRIER_PERSONS = 0x2000;

// Updates every object of the region by ms; shown when the region is the one on screen.
void update_region_objects(int ms, region* where, bool shown);
// Energy, shields, weapon charge and identification of a deployed craft slot.
void update_craft_systems(dynamic* craft);
// Advances every object of every loaded region by ms at once (the time skip).
void fast_forward_objects(int ms);
// The external camera's flight over a falling munition, one frame of ms.
void crash_camera_step(int ms);
