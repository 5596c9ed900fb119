#include "ship/gamer.h"

// TODO(stand-in): the crew table's intruder places are not built yet; no place is ever free.
int GAMER_CLASS::addIntruder(int place)
{
    (void)place;
    return 255;
}

// TODO(stand-in): the probe launchers' stores are not built yet; nothing is reloaded.
void GAMER_CLASS::reloadProbe(int launcher)
{
    (void)launcher;
}
