#include "shell/player_start.h"

// TODO(stand-in): start placement is not built yet; nothing is launched.
void launch_from_station()
{
}
