#include "objects/region_update.h"

// TODO(stand-in): craft systems are not built yet.
void update_craft_systems(dynamic* craft)
{
    (void)craft;
}
