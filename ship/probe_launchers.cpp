/*
 * Keeps, for each probe launcher, the item it holds and its state. Launching changes only the
 * state, so the item is still known when reloading takes another of the same kind from the stock.
 */
#include "ship/gamer.h"
#include "ship/launcher_reloads.h"

namespace {

constexpr int16_t probe_launcher_loaded = 6;
constexpr int16_t probe_launcher_empty = 9;
constexpr int16_t probe_launcher_fired = 10;
constexpr int probe_research_engineer = 7;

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

void GAMER_CLASS::reloadProbe(int launcher)
{
    if (!probe_launcher_valid(launcher))
        return;
    const int probe = probeLoad[launcher];
    // The officer is asked last, once an item is known and in stock. If one of the three
    // conditions fails, the launcher forgets its item, and further reloads fail until probeLoad is
    // set again.
    if (probe != no_item && itemCount(probe) > 0 && launcher_officer_can_reload(*this, probe_research_engineer)) {
        addItems(probe, -1);
        probeState[launcher] = probe_launcher_loaded;
        return;
    }
    probeState[launcher] = probe_launcher_empty;
    probeLoad[launcher] = no_item;
}
