#include "mission/loadsave.h"

// TODO(stand-in): saved games are not built yet; nothing is written.
void write_player_sav()
{
}

// TODO(stand-in): saved games are not built yet; loads as if there were no save.
int load_player_sav()
{
    return 0;
}
