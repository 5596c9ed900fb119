#include "ship/gamer.h"

// TODO(stand-in): the probe launchers' stores are not built yet; nothing is reloaded.
void GAMER_CLASS::reloadProbe(int launcher)
{
    (void)launcher;
}
