// The chief engineer's choice of the next repair: the priority systems, then the lowest damaged
// ship system, a readying shuttle or the vehicle it carries, a readying fighter, and last an
// upgrade held in the stores.
#include "ship/repair_choice.h"

#include <algorithm>
#include <array>
#include <vector>

#include "core/asset_manager.h"
#include "ship/gamer.h"

namespace {

constexpr int choice_chief_engineer = 1;
constexpr int choice_chief_skill_needed = 35;
constexpr int choice_first_fighter_system = gamer_ship_systems;
constexpr int choice_first_shuttle_system = choice_first_fighter_system + craft_records_per_kind * fighter_system_count;
constexpr int choice_first_vehicle_system = choice_first_shuttle_system + craft_records_per_kind * shuttle_system_count;
// The vehicle's last system is left out of the search.
constexpr int choice_vehicle_searched_systems = vehicle_system_count - 1;
constexpr int choice_no_system = -1;
constexpr int16_t choice_repair_components = 1;
constexpr int16_t choice_repair_upgrade = 3;
// The systems an upgrade list installs into, by list.
constexpr std::array<int, asset_upgrade_ladders> choice_upgrade_systems{51, 52, 63, 64};

struct choice_repair {
    int system = choice_no_system;
    bool upgrade = false;
};

bool choice_damaged(GAMER_CLASS& record, int id)
{
    const ship_system* const system = record.systemRecord(id);
    return system != nullptr && ship_system_health(*system) < 90;
}

int choice_first_damaged(GAMER_CLASS& record, int first, int count)
{
    for (int id = first; id < first + count; ++id) {
        if (choice_damaged(record, id))
            return id;
    }
    return choice_no_system;
}

// The item installed from an upgrade list; no item for a level outside the list.
int choice_installed_upgrade(const AssetClass* asset, const GAMER_CLASS& record, int list)
{
    return asset != nullptr ? asset->upgradeItem(list, record.upgradeLevel[list]) : no_item;
}

int choice_in_ship(GAMER_CLASS& record, const AssetClass* asset)
{
    struct priority {
        int system;
        int list;           // -1: no upgrade exempts it
        int exempting_item;
    };
    static constexpr std::array<priority, 6> priorities{{
        {54, -1, 0}, {51, 0, 440}, {14, -1, 0}, {5, -1, 0}, {52, -1, 0}, {64, 3, 436},
    }};
    for (const priority& p : priorities) {
        const bool exempt = p.list >= 0 && choice_installed_upgrade(asset, record, p.list) == p.exempting_item;
        if (!exempt && choice_damaged(record, p.system))
            return p.system;
    }
    return choice_first_damaged(record, 0, gamer_ship_systems - 1);
}

int choice_in_shuttles(GAMER_CLASS& record, const AssetClass* asset)
{
    const int count = asset != nullptr ? std::min(asset->shuttleClassCount(), craft_records_per_kind) : 0;
    for (int n = 0; n < count; ++n) {
        const SC_CLASS& shuttle = record.shuttles[n];
        if (shuttle.state != CRAFT_READYING)
            continue;
        int chosen = choice_first_damaged(record, choice_first_shuttle_system + shuttle_system_count * n, shuttle_system_count);
        const int v = shuttle.vehicle;
        if (v < craft_records_per_kind && record.vehicles[v].state != CRAFT_DEPLOYED) {
            const int vehicle_choice = choice_first_damaged(
                record, choice_first_vehicle_system + vehicle_system_count * v, choice_vehicle_searched_systems);
            if (vehicle_choice != choice_no_system)
                chosen = vehicle_choice;
        }
        if (chosen != choice_no_system)
            return chosen;
    }
    return choice_no_system;
}

int choice_in_fighters(GAMER_CLASS& record, const AssetClass* asset)
{
    const int count = asset != nullptr ? std::min(asset->fighterClassCount(), craft_records_per_kind) : 0;
    for (int n = 0; n < count; ++n) {
        if (record.fighters[n].state != CRAFT_READYING)
            continue;
        const int chosen =
            choice_first_damaged(record, choice_first_fighter_system + fighter_system_count * n, fighter_system_count);
        if (chosen != choice_no_system)
            return chosen;
    }
    return choice_no_system;
}

// The first list with a later level whose item is in the stores.
int choice_of_upgrade(const GAMER_CLASS& record, const AssetClass* asset)
{
    if (asset == nullptr)
        return choice_no_system;
    for (int list = 0; list < asset_upgrade_ladders; ++list) {
        const std::vector<int>& levels = asset->upgrades[list];
        for (size_t level = record.upgradeLevel[list]; level < levels.size(); ++level) {
            if (record.itemCount(levels[level]) > 0)
                return choice_upgrade_systems[static_cast<size_t>(list)];
        }
    }
    return choice_no_system;
}

choice_repair choice_next(GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    for (const int chosen : {choice_in_ship(record, asset), choice_in_shuttles(record, asset),
                             choice_in_fighters(record, asset)}) {
        if (chosen != choice_no_system)
            return {chosen, false};
    }
    return {choice_of_upgrade(record, asset), true};
}

bool choice_docked(const GAMER_CLASS& record)
{
    return record.dockLocation[0] != '\0';
}

// Starts the repair unless it runs or waits for hands, and puts every fit engineer standing by
// on it: the base's hidden repair crew when docked, else the ship's engineers.
void choice_start_repair(GAMER_CLASS& record, const choice_repair& repair, int hands)
{
    ship_system& system = *record.systemRecord(repair.system);
    const bool docked = choice_docked(record);
    if (system.status != system_status_under_repair && system.status != system_status_suspended) {
        system.repair_mode = repair.upgrade ? choice_repair_upgrade : choice_repair_components;
        record.startRepair(repair.system, docked);
    }
    if (docked)
        record.setRepairCrewOnJob(repair.system, hands);
    else
        record.setEngineersOnJob(repair.system, hands);
}

bool choice_chief_can_choose(const GAMER_CLASS& record)
{
    const PERSON_CLASS* const chief = record.crewMember(choice_chief_engineer);
    return chief != nullptr && chief->skill >= choice_chief_skill_needed;
}

}  // namespace

bool man_next_repair(GAMER_CLASS& record, int hands)
{
    if (!choice_chief_can_choose(record) || hands == 0)
        return false;
    const choice_repair repair = choice_next(record);
    if (repair.system == choice_no_system)
        return false;
    choice_start_repair(record, repair, hands);
    return true;
}
