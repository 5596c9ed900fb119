// The loaded world: regions whose scenes are loaded, loading them, finding them by name, and
// freeing them all.
#pragma once

struct region;

// Head of the loaded regions, linked through region.next in loading order.
extern region* loaded_regions;

// Loads the region's scene once and appends the region to loaded_regions; with_objects makes the
// mission's objects of the region, place_scripted places those with a script. A null region or a
// scene that cannot be loaded ends the game (exit code 1).
region* region_load(region* where, bool with_objects, bool place_scripted);

// The region whose name equals name without regard to case; otherwise the fatal-error box
// "Could not find Region %s" is shown and null returned (the game goes on).
region* find_region(const char* name);

// The region's name, looked up through its index.
const char* region_name(const region* where);

// Empties every region (objects, statics, TIOs, anomalies), clears their flags and the loaded
// list.
void free_regions();
