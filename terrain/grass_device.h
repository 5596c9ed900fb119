// Device objects of the terrain grass and the volumetric clouds, dropped and made again around a
// device reset.
#pragma once

void grass_release_device_objects();
void grass_restore_device_objects();
