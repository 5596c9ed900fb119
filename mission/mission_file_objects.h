// The mission objects a region starts with, read from its section of "%s.MIS": each record becomes
// a live object at the end of the region's list, carrying its script.
#pragma once

#include <cstdint>
#include <span>

struct region;

// Whether an object of the region's list has the group id (compared as 16-bit values).
bool region_has_script_id(const region& where, int id);

// Creates the region's mission objects from the player's scenario; a missing file ends the game.
void script_load_region_objects(region* where);

// The same from a whole mission file image. The number of objects created; -1 when the region's
// section is damaged, which is logged and creates nothing. Records whose script id the region
// already holds are skipped.
int mission_objects_load_image(std::span<const uint8_t> image, const char* file_name, region& where);

// Frees the scripts of every mission object created so far; the objects must be gone.
void mission_scripts_free();
