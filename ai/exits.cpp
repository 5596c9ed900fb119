#include "objects/dynamic.h"

// TODO(stand-in): the AI's exit search is not built yet; no exit is ever found.
dynamic* dynamic::pick_exit(int kinds, int flag)
{
    (void)kinds;
    (void)flag;
    return nullptr;
}
