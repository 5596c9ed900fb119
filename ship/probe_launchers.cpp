#include "ship/gamer.h"

namespace {

constexpr int16_t probe_launcher_fired = 10;

bool probe_launcher_valid(int launcher)
{
    return launcher >= 0 && launcher < gamer_launchers;
}

}  // namespace

int GAMER_CLASS::probeItem(int launcher) const
{
    return probe_launcher_valid(launcher) ? probeLoad[launcher] : no_item;
}

void GAMER_CLASS::probeLaunched(int launcher)
{
    if (probe_launcher_valid(launcher))
        probeState[launcher] = probe_launcher_fired;
}
