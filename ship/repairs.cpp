/*
 * Starts repairs on the systems of the ship and its craft, and reckons when they end.
 * startRepair() lets the system's repair_mode choose a plan: mend components, replace the unit or
 * install an upgrade. The first two draw materials through repair_source, while the upgrade plan
 * works on the ship's stores and takes its level from the global upgrade_selection. So the mode,
 * and for an upgrade the selection, must be set before the call. Workers are assigned separately,
 * and repairEndTime() divides the work left among them.
 */
#include <algorithm>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "ship/gamer.h"
#include "ship/ship_damage.h"
#include "ship/upgrade_selection.h"

namespace {

constexpr int repairs_chief_engineer = 1;
constexpr int repairs_combat_officer = 5;
constexpr int repairs_engineering = 31;
constexpr int repairs_shuttle_report = 291;
constexpr int repairs_vehicle_report = 295;

constexpr int16_t repair_mode_components = 1;
constexpr int16_t repair_mode_unit = 2;
constexpr int16_t repair_mode_upgrade = 3;
// A first component code from 990 to 993 names an upgrade list instead of an item: 992 is list 2.
constexpr int16_t repairs_first_upgrade_code = 990;
constexpr int16_t repairs_last_upgrade_code = 993;
constexpr int repairs_upgraded_health = 50;
constexpr int repairs_undamaged = 90;

// Where a repair's materials come from: the current base's market, or the ship's stores taken
// without the bays' bookkeeping. Only what is there is taken.
class repair_source {
public:
    repair_source(GAMER_CLASS& record, bool fromMarket) : record_(record), market_(fromMarket) {}

    // Takes up to n of the item; returns what was taken.
    int take(int item, int n) const
    {
        // Keeps the cargo index in range, and makes a request for no units a harmless zero.
        if (item < 0 || item >= item_def_count || n <= 0)
            return 0;
        if (market_) {
            const int d = std::min<int>(n, record_.marketStock(item));
            record_.marketAddStock(item, -d);
            return d;
        }
        // Wanting 5 with 3 in cargo takes 3; the caller finds the shortfall from the returned
        // number.
        const int d = std::min<int>(n, record_.cargo[item]);
        record_.cargo[item] = static_cast<int16_t>(record_.cargo[item] - d);
        return d;
    }

private:
    GAMER_CLASS& record_;
    bool market_;
};

// The item of an upgrade list at a level; no item for a list or level outside the class's lists.
int repairs_upgrade_item(const GAMER_CLASS& record, int list, int level)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? asset->upgradeItem(list, level) : no_item;
}

bool repairs_is_upgrade_code(int code)
{
    return code >= repairs_first_upgrade_code && code <= repairs_last_upgrade_code;
}

// A damaged engineering room, and no chief engineer to lead, make every repair longer.
void repairs_add_overhead(GAMER_CLASS& record, ship_system& system)
{
    // Engineering at 60 health adds 40, at full health nothing. A missing chief adds another 5 to
    // 25.
    int extra = 100 - record.systems[repairs_engineering].health;
    if (!systems_crew_on_station(record, repairs_chief_engineer))
        extra += 5 + draw_below(21);
    ship_system_add_work(system, extra);
}

void repairs_clear_components(ship_system& system)
{
    // Starts after entry 0, which holds the missing-unit count and not a component's damage.
    std::fill(std::begin(system.component_damage) + 1, std::end(system.component_damage), int8_t{0});
}

void repairs_plan_components(GAMER_CLASS& record, ship_system& system, const SystemDef& def, const repair_source& source)
{
    int taken = 0;
    int missing = 0;
    for (int i = 1; i < def.component_count; ++i) {
        const int broken = system.component_damage[i];
        if (broken <= 0)
            continue;
        // With 3 broken and 2 to be had, 2 are taken, 1 stays broken and missing grows by 1. One
        // such shortfall is enough to keep entry 0 from being cleared below.
        const int d = source.take(def.components[i], broken);
        system.component_damage[i] = static_cast<int8_t>(broken - d);
        missing += broken - d;
        taken += d;
    }
    if (missing == 0)
        system.component_damage[0] = 0;
    ship_system_start_repair(system, taken, missing);
    // A plan that found no parts gets no overhead.
    if (taken > 0)
        repairs_add_overhead(record, system);
}

void repairs_plan_unit(GAMER_CLASS& record, ship_system& system, const SystemDef& def, const repair_source& source)
{
    int item = def.components[0];
    if (repairs_is_upgrade_code(item)) {
        const int list = item - repairs_first_upgrade_code;
        // The replacement is the item of the level now installed, so a new unit does not change
        // the upgrade level.
        item = repairs_upgrade_item(record, list, record.upgradeLevel[list]);
    }
    // The missing-unit count says how many units the repair takes; it is left as it stands.
    source.take(item, system.component_damage[0]);
    repairs_clear_components(system);
    // take() changes the cargo without touching the bays, so they are worked out again here.
    record.recomputeBays();
    ship_system_start_repair(system, 1, 0);
    repairs_add_overhead(record, system);
}

void repairs_plan_upgrade(GAMER_CLASS& record, ship_system& system, const SystemDef& def)
{
    if (!repairs_is_upgrade_code(def.components[0]))
        return;
    const int list = def.components[0] - repairs_first_upgrade_code;
    // An old unit in good health goes back to the stores. This must come before upgradeLevel is
    // overwritten, since the old item is looked up by the old level, and before the health is
    // capped.
    if (system.health >= repairs_undamaged)
        record.addItems(repairs_upgrade_item(record, list, record.upgradeLevel[list]), 1);
    const int chosen = repairs_upgrade_item(record, list, upgrade_selection);
    // Removes one unit if the stores hold any and none otherwise, so the count does not go below
    // zero.
    record.addItems(chosen, -std::min(record.itemCount(chosen), 1));
    record.upgradeLevel[list] = upgrade_selection;
    repairs_clear_components(system);
    // A cap, not a set value: 95 drops to 50, while 30 stays 30.
    system.health = static_cast<int8_t>(std::min<int>(system.health, repairs_upgraded_health));
    ship_system_start_repair(system, 1, 0);
    repairs_add_overhead(record, system);
}

// A craft whose system is planned for repair goes to engineering; the combat officer tells of a
// shuttle or a vehicle.
void repairs_send_craft_to_engineering(GAMER_CLASS& record, int id)
{
    int16_t* state = nullptr;
    int report = -1;
    // The ranges are tested from the highest down, because a vehicle's id also lies above the
    // first shuttle and fighter ids. The offset divided by the systems per craft gives the craft's
    // index. An id of the ship's own systems leaves state null.
    if (id >= system_id_first_vehicle) {
        state = &record.vehicles[(id - system_id_first_vehicle) / vehicle_system_count].state;
        report = repairs_vehicle_report;
    } else if (id >= system_id_first_shuttle) {
        state = &record.shuttles[(id - system_id_first_shuttle) / shuttle_system_count].state;
        report = repairs_shuttle_report;
    } else if (id >= system_id_first_fighter) {
        state = &record.fighters[(id - system_id_first_fighter) / fighter_system_count].state;
    }
    // A craft already in engineering returns here, so planning a second of its systems brings no
    // second report.
    if (state == nullptr || *state == CRAFT_ENGINEERING)
        return;
    *state = CRAFT_ENGINEERING;
    if (report >= 0 && systems_crew_on_station(record, repairs_combat_officer))
        record.queueReport(repairs_combat_officer, report);
}

}  // namespace

void GAMER_CLASS::startRepair(int id, bool fromMarket)
{
    ship_system* const system = systemRecord(id);
    const SystemDef* const def = system != nullptr ? system_def_of(system->kind) : nullptr;
    if (def == nullptr)
        return;
    const repair_source source(*this, fromMarket);
    switch (system->repair_mode) {
    case repair_mode_components:
        repairs_plan_components(*this, *system, *def, source);
        break;
    case repair_mode_unit:
        repairs_plan_unit(*this, *system, *def, source);
        break;
    case repair_mode_upgrade:
        repairs_plan_upgrade(*this, *system, *def);
        break;
    default:
        break;
    }
    if (system->status != system_status_under_repair && system->status != system_status_suspended)
        system->status = 0;
    // Halves the work: with 41 left, 20 are taken off and 21 remain. It follows the plans so that
    // their overhead is halved too.
    if (fromMarket)
        ship_system_add_work(*system, -(system->work_left / 2));
    // Runs whatever the plan achieved, so a craft goes to engineering even when no parts were
    // found.
    repairs_send_craft_to_engineering(*this, id);
}

uint32_t GAMER_CLASS::repairEndTime(int id)
{
    const ship_system* const system = systemRecord(id);
    const int workers = countEngineersOnJob(id) + countRepairCrew(id);
    // 0 means no end can be given, and the test also guards the division. With 100 work left and 3
    // workers the end is 33 minutes from now, the fraction being dropped.
    if (system == nullptr || workers == 0)
        return 0;
    return static_cast<uint32_t>(system->work_left / workers) + getClock();
}
