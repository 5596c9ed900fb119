#include "objects/craft_slots.h"

// TODO(stand-in): the craft slot records are not built yet; there is nothing to set up or free.
void craft_slots_init_controls()
{
}

void craft_slots_free_controls()
{
}
