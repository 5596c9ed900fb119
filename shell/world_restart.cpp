#include "shell/world_restart.h"

// TODO(stand-in): no world is built yet; player_craft stays as it is.
void restart()
{
}

// TODO(stand-in): no world is built yet; there is nothing to free.
void free_world()
{
}
