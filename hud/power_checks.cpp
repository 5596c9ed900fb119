#include "objects/dynamic.h"

// TODO(stand-in): power distribution is not built yet; every system of every vehicle can run.
bool dynamic::power_available(int system, int level) const
{
    (void)system;
    (void)level;
    return true;
}
