/*
 * Holds the shared detail level, which starts at 0.
 */
#include "terrain/planet_lod.h"

int target_planet_lod = 0;
