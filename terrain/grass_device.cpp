#include "terrain/grass_device.h"

#include "terrain/clouds.h"
#include "terrain/trees.h"

void grass_release_device_objects()
{
    pte2ReleaseTreeBuffer();
    vol_clouds_release();
}

// A reset gives a new random set of puffs.
void grass_restore_device_objects()
{
    pte2RestoreTreeBuffer();
    vol_clouds_init();
}
