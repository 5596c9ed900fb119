/*
 * Decides what can be done about a lost fighter, shuttle, vehicle or drone, and carries out the
 * replacement. The report is worked out from the unit's state, the spares held in cargo and,
 * except for drones, the condition of the bays. The replacement asks for that same report before
 * it acts, so the offer on the page and the action follow one set of tests. No state is kept here;
 * the records live in the global gamer.
 */
#include "computers/tactical_loadout_rules.h"

#include <algorithm>

#include "computers/page_frame.h"
#include "core/asset_manager.h"
#include "ship/gamer.h"

namespace {

constexpr int16_t pod_ejected = 13;
constexpr int first_fighter_bay_system = 34;
constexpr int shuttle_bay_system = 58;
constexpr uint8_t bay_free_mark = 255;

// Also serves as the null test on gamer: state_of and spare_held use the pointer unchecked, so the
// index has to pass here first.
bool index_valid(int kind, int index)
{
    const int limit = kind == drone_kind ? gamer_team_count : craft_records_per_kind;
    return gamer != nullptr && index >= 0 && index < limit;
}

int16_t state_of(int kind, int index)
{
    switch (kind) {
    case 1: return gamer->fighters[index].state;
    case 2: return gamer->shuttles[index].state;
    case 3: return gamer->vehicles[index].state;
    case drone_kind: return gamer->teams[index].state;
    default: return 0;
    }
}

bool spare_held(int item)
{
    return gamer->itemCount(item) > 0;
}

UnitReport fighter_report(int16_t state)
{
    if (state == CRAFT_DESTROYED) {
        // The spare is tested before the bay, so with neither at hand the player reads about the
        // missing spare.
        if (!spare_held(spare_fighter_item))
            return {"TACTICAL_UNITDESTROYED", "TACTICAL_NOSPAREUNIT", false};
        if (fc_bay_available())
            return {"TACTICAL_UNITDESTROYED", "TACTICAL_REPLACEFC", true};
        return {"TACTICAL_UNITDESTROYED", "TACTICAL_NOFCBAY", false};
    }
    // This state gives no replacement; a spare in cargo only adds the second line.
    if (state == pod_ejected)
        return {"TACTICAL_CREWEJECTED", spare_held(spare_fighter_item) ? "TACTICAL_RECOVERPOD" : nullptr, false};
    return {};
}

// A lost shuttle or vehicle comes back through the shuttle bay, whose damage the two report in
// words of their own.
UnitReport carrier_report(int item, const char* bay_damaged, const char* replace)
{
    if (!spare_held(item))
        return {"TACTICAL_UNITDESTROYED", "TACTICAL_NOSPAREUNIT", false};
    if (ship_system_is_critical(shuttle_bay_system))
        return {"TACTICAL_UNITDESTROYED", bay_damaged, false};
    return {"TACTICAL_UNITDESTROYED", replace, true};
}

}  // namespace

bool craft_destroyed_for_launch(int kind, int index)
{
    if (!index_valid(kind, index))
        return false;
    const int16_t state = state_of(kind, index);
    return state == CRAFT_DESTROYED || (kind == 1 && state == pod_ejected);
}

bool fc_bay_available()
{
    if (gamer == nullptr)
        return false;
    const AssetClass* const asset = gamer->getAssetClass();
    const int bays = asset != nullptr ? std::min(asset->fighterClassCount(), craft_records_per_kind) : 0;
    // Bay i belongs to ship system 34 + i, so bay 2 is system 36. Both tests must hold for the
    // same bay.
    for (int i = 0; i < bays; ++i) {
        if (gamer->bayOrder[i] == bay_free_mark && !ship_system_is_critical(first_fighter_bay_system + i))
            return true;
    }
    return false;
}

UnitReport unit_destroyed_report(int kind, int index)
{
    if (!index_valid(kind, index))
        return {};
    const int16_t state = state_of(kind, index);
    // Fighters branch off first because they also report state 13, which the test below would
    // drop.
    if (kind == 1)
        return fighter_report(state);
    if (state != CRAFT_DESTROYED)
        return {};
    switch (kind) {
    case 2: return carrier_report(spare_shuttle_item, "TACTICAL_SCBAYDAMAGED", "TACTICAL_REPLACESC");
    case 3: return carrier_report(spare_vehicle_item, "TACTICAL_SCBAYDESTROYED", "TACTICAL_USEINVENTORY");
    case drone_kind:
        if (!spare_held(spare_drone_item))
            return {"TACTICAL_UNITDESTROYED", "TACTICAL_NOSPAREUNIT", false};
        return {"TACTICAL_UNITDESTROYED", "TACTICAL_USEINVENTORY", true};
    default: return {};
    }
}

bool replace_lost_unit(int kind, int index)
{
    // Settles index, state, spare and bay at once. Past it gamer is not null and the kind is 1, 2,
    // 3 or drone_kind, so the default case below is the drone.
    if (!unit_destroyed_report(kind, index).replace)
        return false;
    switch (kind) {
    case 1:
        gamer->addItems(spare_fighter_item, -1);
        gamer->fighters[index].init(index);
        gamer->parkFighter(index);
        return true;
    case 2:
        gamer->addItems(spare_shuttle_item, -1);
        gamer->shuttles[index].init(index);
        gamer->parkShuttle(index);
        return true;
    case 3:
        gamer->addItems(spare_vehicle_item, -1);
        gamer->vehicles[index].init(index);
        gamer->parkVehicle(index);
        return true;
    default:
        gamer->addItems(spare_drone_item, -1);
        gamer->teams[index].init();
        return true;
    }
}
