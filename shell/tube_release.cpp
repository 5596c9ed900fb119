#include "shell/elapse_tick.h"

// TODO(stand-in): the tubes' ready missiles and the out-of-weapons voice need the HUD's weapon
// slot queries (the selected weapon item, the slot kind, the loaded weapons left), which are not
// built yet; nothing is released.
void release_tube_missiles()
{
}

void ammo_warning()
{
}
