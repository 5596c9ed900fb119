#include "mission/loadsave.h"

// TODO(stand-in): saved games are not built yet; nothing is written.
void write_player_sav()
{
}
