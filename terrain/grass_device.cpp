#include "terrain/grass_device.h"

// TODO(stand-in): the terrain engine has no grass buffer or clouds yet.
void grass_release_device_objects()
{
}

void grass_restore_device_objects()
{
}
