/*
 * Runs the probe slots of craft slot 0, the capital ship. A launch checks the launcher, the ship's
 * power and the loaded item, then has the ship launch the object and records it in the slot with
 * the launcher's number. The reset rebuilds the slots from gamer's launcher records. Regions sum a
 * sensor bonus over the slots that watch them, and probe_report_region speaks status_text, so its
 * caller has to format that text first.
 */
#include "world/probes.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "world/item_models.h"

namespace {

constexpr int probe_sensor_system = 5;
constexpr int probe_sensor_level = 2;
constexpr int probe_launch_kind = 7;
constexpr int16_t probe_launcher_fired = 10;
// item_model_index answers these for items without a usable model.
constexpr int probe_no_model_a = 9999;
constexpr int probe_no_model_b = 9998;

constexpr int probe_speaker_computer = 0;
constexpr int probe_speaker_comms = 3;
constexpr int probe_speaker_navigator = 4;

craft_slot& probe_ship()
{
    return craft_slots[0];
}

// Probes count only while the capital ship is out in space.
bool probe_ship_deployed()
{
    return probe_ship().deploy_state == 1;
}

bool probe_model_usable(int type)
{
    return type != 0 && type != probe_no_model_a && type != probe_no_model_b;
}

// Leaves entry.item as probes_reset set it; the launch takes its item from gamer, not from the
// slot.
void probe_start(probe_slot& entry, dynamic& probe, int launcher)
{
    entry.object = &probe;
    entry.launcher = launcher;
    entry.state = PROBE_TRAVELLING;
    entry.detached = 0;
    entry.launch_minute = static_cast<int32_t>(gamer->getClock());
    entry.launch_word = 0;
}

void probe_log_first_launcher(int item)
{
    if (debug_log == nullptr)
        return;
    std::fprintf(debug_log, "probe 0 status is %d\n", gamer->probeState[0]);
    std::fprintf(debug_log, "probe 0 itm is %d\n", item);
}

void probe_detach(probe_slot& entry)
{
    if (entry.object != nullptr)
        entry.object->kill(nullptr, false, "Probe Detachment");
}

}  // namespace

// The refusals come before ship.launch and the bookkeeping after it, so a failed launch leaves the
// probe slot as it was and does not reach gamer->probeLaunched. Of the refusals, only the lack of
// power sends a message from here.
dynamic* probe_launch(int launcher)
{
    if (launcher < 0 || launcher >= probe_slot_count || gamer == nullptr)
        return nullptr;
    craft_slot& ship = probe_ship();
    if (ship.anomaly != nullptr)
        return nullptr;
    if (!ship.power_available(probe_sensor_system, probe_sensor_level)) {
        comm_message(probe_speaker_comms, text_lookup("DVV83KCM"), "DVV83KCM.WAV", 1000, 15, 4);
        return nullptr;
    }
    const int type = item_model_index(gamer->probeItem(launcher));
    if (!probe_model_usable(type))
        return nullptr;
    dynamic* const probe = ship.launch(ship.region, probe_launch_kind, 0, nullptr, type, nullptr, 1.0f, -1);
    if (probe == nullptr)
        return nullptr;
    probe->region = ship.region;
    probe_start(ship.probe_slots[launcher], *probe, launcher);
    probe->set_target(nullptr);
    probe->order_patrol(-1);
    gamer->probeLaunched(launcher);
    comm_message(probe_speaker_navigator, text_lookup("DVV82JNO"), "DVV82JNO.WAV", 500, 15, 0);
    return probe;
}

void probes_reset()
{
    if (gamer == nullptr || player_craft == nullptr)
        return;
    for (int launcher = 0; launcher < probe_slot_count; ++launcher) {
        probe_slot& entry = probe_ship().probe_slots[launcher];
        const int item = gamer->probeItem(launcher);
        if (launcher == 0)
            probe_log_first_launcher(item);
        const bool fired = gamer->probeState[launcher] == probe_launcher_fired;
        // An emptied launcher's probe goes even while out; a probe is destroyed once.
        if (item == PROBE_ITEM_NONE || !fired)
            probe_detach(entry);
        if (fired)
            continue;
        // Only a launcher that has not fired gets here. The detachment has to come before clear()
        // because it works through entry.object.
        entry.clear();
        entry.launcher = launcher;
        entry.item = item;
        if (item != PROBE_ITEM_NONE)
            entry.state = PROBE_READY;
    }
}

int region::probe_coverage_bonus()
{
    // probe_coverage is also the cache. Zero means not summed yet, so a region whose sum is zero
    // is summed again at the next call, and dynamic::change_region writes zero to force a new sum.
    // A cached bonus is returned even when the ship is not deployed.
    if (probe_coverage != 0 || !probe_ship_deployed())
        return probe_coverage;
    for (const probe_slot& entry : probe_ship().probe_slots) {
        if (entry.watching() && entry.object->region == this)
            probe_coverage += entry.sensor_bonus();
    }
    return probe_coverage;
}

void probe_report_region(int what, ::region* where)
{
    (void)what;
    if (!probe_ship_deployed())
        return;
    // The first watching probe found ends the search, so several probes in one region still give a
    // single message.
    for (const probe_slot& entry : probe_ship().probe_slots) {
        if (entry.watching() && entry.object->region == where) {
            comm_message(probe_speaker_computer, status_text, nullptr, 500, 15, 0);
            return;
        }
    }
}
