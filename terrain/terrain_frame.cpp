/*
 * Stores the settings as the 1 or 0 switches the grass, trees, flocks and clouds read; each call
 * overwrites all four.
 */
#include "terrain/terrain_frame.h"

#include "terrain/clouds.h"
#include "terrain/flocks.h"
#include "terrain/grass.h"
#include "terrain/trees.h"

void pte_set_frame_options(bool grass, bool trees, bool flocks, bool cloud_plane)
{
    grass_on = grass ? 1 : 0;
    trees_on = trees ? 1 : 0;
    flocks_on = flocks ? 1 : 0;
    haze_clouds_enabled = cloud_plane ? 1 : 0;
}
