/*
 * Resets fighter, shuttle and vehicle records to their starting values and answers what a craft's
 * state allows. Each init gives the craft's systems a block of ids of their own, counted from a
 * base for the kind. A fighter also takes its loadout from its mission, and setReadiness works out
 * its state afresh from repairs, charge and vital systems. Shuttles and vehicles share one pair of
 * state tests, while fighters have different ones.
 */
#include "ship/craft_records.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "core/loadouts.h"
#include "ship/person.h"

namespace {

constexpr int16_t full_charge = 100;
constexpr uint8_t craft_reserved_init = 100;
constexpr int16_t vehicle_default_loadout_item = 283;
constexpr int16_t low_charge = 10;

constexpr int16_t fighter_system_id_first = 65;
constexpr int16_t shuttle_system_id_first = 321;
constexpr int16_t vehicle_system_id_first = 513;

// Fighter systems whose critical state grounds the fighter: NUCLEAR REACTOR, ENGINE, MAIN LIFE
// SUPPORT, HULL/ARMOR.
constexpr int fighter_vital_systems[] = {6, 7, 9, 15};

constexpr const char* fighter_mission_names[] = {
    "STRIKE", "INTERCEPT", "PATROL", "S.A.D", "S.E.A.D", "ESCORT", "C.A.P", "INTERCEPT 2", "S.A.D 2", "ESCORT 2",
};

// The id and the kind rise together through the array. The kind base is the same for each craft of
// a type, so equal positions share a kind, while the id base moves with the craft number.
template <size_t N>
void init_systems(ship_system (&systems)[N], int first_id, int first_kind)
{
    for (size_t i = 0; i < N; ++i)
        ship_system_init(systems[i], static_cast<int16_t>(first_id + static_cast<int>(i)),
                         static_cast<int16_t>(first_kind + static_cast<int>(i)));
}

template <size_t N>
void fill_items(int16_t (&items)[N], int16_t value)
{
    for (int16_t& item : items)
        item = value;
}

bool state_is_one_of(int16_t state, std::initializer_list<int16_t> codes)
{
    for (const int16_t code : codes) {
        if (state == code)
            return true;
    }
    return false;
}

// A deployed or stolen craft still counts as available; carrier_is_operational is the stricter
// test that turns those away too.
bool carrier_is_available(int16_t state)
{
    return !state_is_one_of(state, {CRAFT_DESTROYED, CRAFT_OFFLINE});
}

bool carrier_is_operational(int16_t state)
{
    return !state_is_one_of(state, {CRAFT_DESTROYED, CRAFT_OFFLINE, CRAFT_DEPLOYED, 14, 15, CRAFT_STOLEN});
}

// The same limit as craft_critical_below in ship/craft_crew.h; changing one without the other
// would make the two tests disagree.
bool system_is_critical(const ship_system& system)
{
    return ship_system_health(system) < 15;
}

// The combat officer's report of a fighter's new readiness state.
int16_t readiness_report(int16_t state)
{
    // setReadiness sets just four states, so the default stands for CRAFT_READY.
    switch (state) {
    case CRAFT_ENGINEERING:
        return 276;
    case CRAFT_OFFLINE:
        return 277;
    case CRAFT_READYING:
        return 274;
    default:
        return 275;
    }
}

}  // namespace

// The range test keeps a state without a text from reading outside the table; such a state gives
// an empty name.
const char* craft_state_name(int16_t state)
{
    return state >= 0 && state < system_status_text_count ? SYSTEM_STATUS_TEXTS[state] : "";
}

void FC_CLASS::init(int n)
{
    index = static_cast<int16_t>(n);
    state = CRAFT_READY;
    mission = fighter_mission_unassigned;
    // Loadout entries are item numbers, so empty ones hold no_item; the cargo arrays of the other
    // craft hold counts and start at 0.
    fill_items(loadout, no_item);
    // Fighter 0 starts at id 65, and each later one fighter_system_count further on.
    init_systems(systems, fighter_system_id_first + fighter_system_count * n, fighter_system_kind_first);
    charge = full_charge;
    reserved864 = fighter_arming_auto;
    armingMode = fighter_arming_auto;
    reserved868 = 0;
}

// The mission is stored even when the table has no loadout for it; the fighter then keeps the
// items it had.
void FC_CLASS::setMission(int m)
{
    mission = static_cast<int16_t>(m);
    if (m < 0 || static_cast<size_t>(m) >= loadouts.size())
        return;
    for (int i = 0; i < craft_loadout_size; ++i)
        loadout[i] = static_cast<int16_t>(loadouts[static_cast<size_t>(m)].values[i]);
}

// The order of the tests is the priority: a repair hides a grounding, and a grounding hides the
// readying work. With no repair, charge 9 gives CRAFT_OFFLINE whatever the work, while charge 10
// passes. The old state is not looked at, so a destroyed or deployed fighter would also get one of
// these four states; the caller has to choose which fighters to pass.
void FC_CLASS::setReadiness(int16_t work)
{
    const int16_t before = state;
    if (std::any_of(std::begin(systems), std::end(systems),
                    [](const ship_system& s) { return s.status == system_status_under_repair; })) {
        state = CRAFT_ENGINEERING;
    } else if (charge < low_charge || std::any_of(std::begin(fighter_vital_systems), std::end(fighter_vital_systems),
                                                  [this](int i) { return system_is_critical(systems[i]); })) {
        state = CRAFT_OFFLINE;
    } else if (work != 0) {
        state = CRAFT_READYING;
        // Written in this branch alone; the other outcomes leave the previous value standing.
        readyWork = work;
    } else {
        state = CRAFT_READY;
    }
    // Comparing with the state on entry lets the method be called repeatedly without asking for a
    // report when nothing has changed.
    if (state != before)
        report_by_officer_once(speaker_combat, readiness_report(state));
}

const char* FC_CLASS::missionName() const
{
    if (mission == fighter_mission_unassigned)
        return "UNASSIGNED";
    if (mission >= 0 && mission < static_cast<int>(std::size(fighter_mission_names)))
        return fighter_mission_names[mission];
    return "UNKNOWN";
}

// Unlike the shuttle and vehicle test, this one lets CRAFT_OFFLINE through and refuses
// CRAFT_EVACUATED.
bool FC_CLASS::isOperational() const
{
    return !state_is_one_of(state, {CRAFT_DESTROYED, CRAFT_DEPLOYED, CRAFT_EVACUATED, 14, 15, CRAFT_STOLEN});
}

// Deployed and stolen fighters still exist, though they are not operational.
bool FC_CLASS::exists() const
{
    return state != CRAFT_DESTROYED && state != CRAFT_EVACUATED;
}

void SC_CLASS::init(int n)
{
    index = static_cast<int16_t>(n);
    state = CRAFT_READY;
    reserved628 = craft_reserved_init;
    charge = full_charge;
    fill_items(cargo, 0);
    order = 0;
    team = carried_none;
    vehicle = carried_none;
    init_systems(systems, shuttle_system_id_first + shuttle_system_count * n, shuttle_system_kind_first);
}

const char* SC_CLASS::stateName() const
{
    return craft_state_name(state);
}

bool SC_CLASS::isAvailable() const
{
    return carrier_is_available(state);
}

bool SC_CLASS::isOperational() const
{
    return carrier_is_operational(state);
}

void OC_CLASS::init(int n)
{
    index = static_cast<int16_t>(n);
    state = CRAFT_READY;
    reserved732 = craft_reserved_init;
    charge = full_charge;
    fill_items(cargo, 0);
    // Every loadout slot starts with the same item, unlike a fighter's, which starts empty.
    fill_items(loadout, vehicle_default_loadout_item);
    order = 0;
    init_systems(systems, vehicle_system_id_first + vehicle_system_count * n, vehicle_system_kind_first);
}

const char* OC_CLASS::stateName() const
{
    return craft_state_name(state);
}

bool OC_CLASS::isAvailable() const
{
    return carrier_is_available(state);
}

bool OC_CLASS::isOperational() const
{
    return carrier_is_operational(state);
}
