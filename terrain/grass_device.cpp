#include "terrain/grass_device.h"

#include "terrain/trees.h"

// TODO(stand-in): the volumetric clouds are not built yet; only the tree buffer follows a reset.
void grass_release_device_objects()
{
    pte2ReleaseTreeBuffer();
}

void grass_restore_device_objects()
{
    pte2RestoreTreeBuffer();
}
