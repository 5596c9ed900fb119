#include "ship/gamer.h"

GAMER_CLASS* gamer = nullptr;

// TODO(stand-in): profiles are not built yet; there is never a usable profile to load.
int GAMER_CLASS::loadCurrentProfile()
{
    return 1;
}

void GAMER_CLASS::unloadGameData()
{
}

void GAMER_CLASS::newGame(int scenario)
{
    (void)scenario;
}
