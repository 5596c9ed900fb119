// The save file of the running world, between its writer, its store, its decoder and the code
// that applies a decoded file to the world.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct region;
struct saved_world;

inline constexpr const char* save_file_name = "save/player.sav";

// Gives every object of the region its save_region and every placed one the next save_number
// from 1, in the order a walk of the region visits them (scene members, objects, statics).
void save_number_region(region& where);

// The whole file for the current world; numbers the objects first.
std::vector<uint8_t> save_file_image();

// Decodes a whole file without touching the world (saved_world is in save_file_staging.h). Null when the file ends before its last field
// (a cut file); a count, index, length or reference that cannot be right ends the program through
// the corruption path.
std::unique_ptr<saved_world> save_file_decode(std::vector<uint8_t> image);

// Rebuilds the world from a decoded file: regions with their scenes, routes, objects and craft
// slots, events, waypoint sets and the global block, with every object reference resolved.
void save_file_apply(saved_world& world);
