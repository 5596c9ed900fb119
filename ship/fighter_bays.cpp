// The FC bays: which bay takes a fighter back, and its launch.
#include <algorithm>

#include "core/asset_manager.h"
#include "core/random_float.h"
#include "ship/craft_crew.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/rooms.h"

namespace {

// Puts returning fighters into bays and lets ready ones out again. One table links the two:
// bayOrder holds, for each bay, the index of the fighter standing in it, or 255 when it is empty.
// Taking a bay writes that entry, connects the bay's room with the fighter's and lists the
// fighter's systems there; leaving undoes all three, so the two sides must be changed together. A
// launch passes the state check, then the refusals, and gives up the bay only when none is left.
// Recovery and launch both answer null for success and a text for a refusal.
constexpr uint8_t bay_empty = 255;
constexpr int bay_first_room = 33;
constexpr int bay_low_charge = 10;
constexpr int bay_recovery_report = 203;
constexpr int bay_launch_report = 201;
constexpr int bay_charger_loss_base = 5;
constexpr float bay_charger_loss_spread = 16.0f;

// Goes by the bay, not by the fighter in it: bays 0 and 1 count on the first charger, later ones
// on the second.
int bay_charger(int bay)
{
    return bay < 2 ? craft_fc_charger_1 : craft_fc_charger_2;
}

int bay_health(const GAMER_CLASS& record, int system)
{
    return ship_system_health(record.systems[system]);
}

// Only the value 255 frees a bay, so an entry that craft_fighter_leave_bay has not cleared keeps
// the bay from being chosen again.
bool bay_usable(const GAMER_CLASS& record, int bay)
{
    return record.bayOrder[bay] == bay_empty && !craft_ship_system_critical(record, craft_first_fc_bay + bay);
}

// The empty sound bay with the best mean of its health and its charger's; failing that, the
// healthiest empty sound bay whatever its charger. -1 when none.
int bay_choose(const GAMER_CLASS& record)
{
    const int count = craft_fighter_count(record);
    int best = -1;
    // With 0 as the start and a strict comparison, a mean of 0 is left to the second pass, and
    // equal means keep the lower bay.
    int best_score = 0;
    for (int bay = 0; bay < count; ++bay) {
        if (!bay_usable(record, bay) || craft_ship_system_critical(record, bay_charger(bay)))
            continue;
        // A bay at 90 with its charger at 40 scores 65 and loses to one at 70 with a charger at
        // 70. The whole-number division drops a half: 71 and 70 score 70.
        const int score = (bay_health(record, craft_first_fc_bay + bay) + bay_health(record, bay_charger(bay))) / 2;
        if (score > best_score) {
            best = bay;
            best_score = score;
        }
    }
    if (best >= 0)
        return best;
    // Starting at -1 lets a usable bay of health 0 win here, so a fighter is turned away only when
    // no bay is both empty and sound.
    int best_health = -1;
    for (int bay = 0; bay < count; ++bay) {
        const int health = bay_health(record, craft_first_fc_bay + bay);
        if (bay_usable(record, bay) && health > best_health) {
            best = bay;
            best_health = health;
        }
    }
    return best;
}

// The fighter stands in the best bay: -1, and nothing changes, when none takes it.
int bay_take(GAMER_CLASS& record, int n)
{
    const int bay = bay_choose(record);
    if (bay < 0)
        return -1;
    record.bayOrder[bay] = static_cast<uint8_t>(n);
    craft_connect_rooms(record, bay_first_room + bay, room_first_fighter + n);
    craft_list_systems(record, bay_first_room + bay, record.fighters[n].systems, fighter_system_count);
    return bay;
}

// The launch refusal of a ready fighter, or null when it may take off.
const char* bay_launch_refusal(GAMER_CLASS& record, int n)
{
    FC_CLASS& fighter = record.fighters[n];
    // A hostile in the fighter's room stands in for the pilot, so a craft can be flown off with no
    // pilot aboard.
    if (record.fcPilotAboard(n) == 255 && !record.hostileInFighterRoom(n))
        return craft_refusal("FC", n + 1, "PAPI_NOPILOTS");
    if (craft_ship_system_critical(record, craft_first_fc_bay + n))
        return craft_refusal(craft_text("PAPI_FCBAY"), n + 1, "PAPI_FCBAYDAMAGED");
    if (craft_ship_system_critical(record, craft_flight_deck))
        return craft_text("PAPI_FLIGHTDECKDAMAGED");
    if (!craft_launch_control_powered(record))
        return craft_text("PAPI_LCNEEDPOWER");
    // Only the first four fighters draw on the charger during the launch itself.
    if (n < 4 && craft_ship_system_critical(record, craft_fighter_charger(n))) {
        // The refused attempt itself costs charge: a draw of 7.9 makes the loss 5 + 7 = 12, and a
        // charge of 9 then stops at 0 instead of -3.
        const int loss = bay_charger_loss_base + static_cast<int>(random_float(bay_charger_loss_spread));
        fighter.charge = static_cast<int16_t>(std::max(0, fighter.charge - loss));
        return craft_refusal("FC", n + 1, "PAPI_FCCHARGERDAMAGED");
    }
    if (fighter.charge < bay_low_charge) {
        // The refusal also takes the fighter out of CRAFT_READY, so later launches are refused by
        // state until fighterStep has readied it again.
        fighter.state = CRAFT_OFFLINE;
        return craft_refusal("FC", n + 1, "PAPI_FCLOWREACTORPOWER");
    }
    return nullptr;
}

// Searchers in the cockpit step out into the fighter's bay room.
void bay_clear_searchers(GAMER_CLASS& record, int n)
{
    LOCATION* const cockpit = craft_room(record, room_first_fighter + n);
    if (cockpit == nullptr)
        return;
    // Gathered first and moved after the walk, so that movePerson does not run while the
    // occupants' cursor is in use. The array holds one person per crew slot and the loop stops
    // when it is full.
    PERSON_CLASS* leaving[crew_slot_count];
    int count = 0;
    for (cockpit->occupants.rewind(); !cockpit->occupants.atEnd() && count < crew_slot_count; cockpit->occupants.next()) {
        if (cockpit->occupants.current()->getAssignment() == ASSIGN_SEARCHING)
            leaving[count++] = cockpit->occupants.current();
    }
    for (int i = 0; i < count; ++i)
        record.movePerson(leaving[i], bay_first_room + n);
}

// True when the seat was filled, even if the flyer is no PILOT_CLASS and so has no sorties to
// count.
bool bay_count_sortie(GAMER_CLASS& record, int16_t pilot)
{
    if (pilot == 255)
        return false;
    if (auto* const flyer = dynamic_cast<PILOT_CLASS*>(record.pilotPerson(pilot)))
        ++flyer->sorties;
    return true;
}

void bay_take_off(GAMER_CLASS& record, int n)
{
    // The bay is given up first, which also sends engineers still readying this fighter back to
    // their stations.
    craft_fighter_leave_bay(record, n);
    record.fighters[n].state = CRAFT_DEPLOYED;
    bay_clear_searchers(record, n);
    // Two separate calls, because joining them with && would skip the copilot's sortie whenever
    // the pilot's seat is empty. The report needs both seats filled.
    const bool pilot = bay_count_sortie(record, record.fcPilotAboard(n));
    const bool copilot = bay_count_sortie(record, record.fcCopilotAboard(n));
    if (pilot && copilot)
        craft_report_on_station(record, craft_tactical_officer, bay_launch_report);
}

// Called for states other than CRAFT_READY, and answers a text for each of them. Fighters count
// from 0 in the code and from 1 in the texts, hence n + 1.
const char* bay_state_refusal(int n, int16_t state)
{
    switch (state) {
    case CRAFT_READYING:
        return craft_refusal("FC", n + 1, "PAPI_FCREADYING");
    case CRAFT_ENGINEERING:
        return craft_refusal("FC", n + 1, "PAPI_FCREPAIR");
    case CRAFT_OFFLINE:
        return craft_refusal("FC", n + 1, "PAPI_FCOFFLINE");
    case CRAFT_DEPLOYED:
        return craft_refusal("FC", n + 1, "PAPI_FCDEPLOYED");
    case CRAFT_DESTROYED:
    case CRAFT_EVACUATED:
        return craft_refusal("FC", n + 1, "PAPI_FCDESTROYED");
    default:
        // Every other state is a refusal too: a null here would read as a take-off.
        return craft_refusal("FC", n + 1, "PAPI_FCUNAVAILABLE");
    }
}

}  // namespace

// Capped at the size of the record arrays, so that the count can serve as a loop bound over them;
// 0 when the record has no asset class.
int craft_fighter_count(const GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? std::min(asset->fighterClassCount(), craft_records_per_kind) : 0;
}

// Searches the table backwards from fighter to bay, since a fighter may stand in a bay of another
// number; -1 when it stands in none.
int craft_fighter_bay(const GAMER_CLASS& record, int n)
{
    for (int bay = 0; bay < craft_records_per_kind; ++bay) {
        if (record.bayOrder[bay] == n)
            return bay;
    }
    return -1;
}

// May be called for a fighter without a bay: its engineers are still released and the rest is
// skipped.
void craft_fighter_leave_bay(GAMER_CLASS& record, int n)
{
    craft_release_readying(record, n);
    const int bay = craft_fighter_bay(record, n);
    if (bay < 0)
        return;
    record.bayOrder[bay] = bay_empty;
    // Must name the same two rooms that bay_take connected, which is why the bay is looked up
    // before its entry is cleared.
    craft_disconnect_rooms(record, bay_first_room + bay, room_first_fighter + n);
    craft_unlist_systems(record, bay_first_room + bay, record.fighters[n].systems, fighter_system_count);
}

// Frees the engineers whose code is ASSIGN_READYING_FC + n; those readying other fighters keep
// their work.
void craft_release_readying(GAMER_CLASS& record, int n)
{
    for (int i = 0; i < crew_flight_engineers.size; ++i) {
        PERSON_CLASS* const engineer = record.crewMember(crew_flight_engineers.first_slot + i);
        if (engineer != nullptr && craft_holds_code(*engineer, ASSIGN_READYING_FC + n))
            engineer->setAssignment(ASSIGN_ON_STATION);
    }
}

// Fighters share chargers in pairs, alternating: 0 and 1 use the first, 2 and 3 the second, 4 and
// 5 the first again.
int craft_fighter_charger(int n)
{
    return (n / 2) % 2 == 0 ? craft_fc_charger_1 : craft_fc_charger_2;
}

// The checks run before anything changes, so a refused fighter leaves bays and crew as they were.
const char* GAMER_CLASS::recoverFighter(int n)
{
    if (!craft_index_valid(n))
        return craft_text("PAPI_NOFCBAY");
    if (craft_ship_system_critical(*this, craft_flight_deck))
        return craft_text("PAPI_FLIGHTDECKDAMAGED");
    if (!craft_launch_control_powered(*this))
        return craft_text("PAPI_LCNEEDPOWER");
    // A fighter already standing in a bay keeps it rather than taking a second one.
    if (craft_fighter_bay(*this, n) < 0 && bay_take(*this, n) < 0)
        return craft_text("PAPI_NOFCBAY");
    craft_report_on_station(*this, craft_tactical_officer, bay_recovery_report);
    startReadying(n);
    // Only a player who flew this fighter goes back to his station; fcPilot names him when no
    // pilot holds the seat's code.
    if (fcPilot(n) == craft_pilot_player)
        assignPerson(0, ASSIGN_ON_STATION);
    return nullptr;
}

// Takes a bay without looking at the flight deck or launch control, and starts no readying. False
// as well when the fighter already has a bay.
bool GAMER_CLASS::parkFighter(int n)
{
    return craft_index_valid(n) && craft_fighter_bay(*this, n) < 0 && bay_take(*this, n) >= 0;
}

const char* GAMER_CLASS::launchFighter(int n)
{
    if (!craft_index_valid(n))
        return craft_refusal("FC", n + 1, "PAPI_FCUNAVAILABLE");
    if (fighters[n].state != CRAFT_READY)
        return bay_state_refusal(n, fighters[n].state);
    if (const char* const refusal = bay_launch_refusal(*this, n))
        return refusal;
    // Last, after both kinds of refusal, since it empties the bay and marks the fighter deployed.
    bay_take_off(*this, n);
    return nullptr;
}
