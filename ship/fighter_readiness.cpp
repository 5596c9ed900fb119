// Readying a fighter taken back aboard: charging, the engineers' work and the armament.
#include <algorithm>
#include <cstring>

#include "core/loadouts.h"
#include "core/random_float.h"
#include "ship/craft_crew.h"

namespace {

// Brings a fighter from its return to readiness, one fighterStep at a time. startReadying sets the
// amount of work; each step then lets the engineers reduce it while the stores charge the reactor,
// and only when both have come to an end is the fighter judged ready or offline and, if ready,
// armed. A fighter under repair waits for its repairs and then starts anew, and an offline one
// tries again at each step while its charger holds out.
constexpr int readying_combat_officer = 5;
constexpr int16_t readying_quick_work = 15;
constexpr int16_t readying_base_work = 25;
constexpr float readying_work_spread = 11.0f;
constexpr uint8_t readying_skill_for_crew = 50;
constexpr int readying_charge_item = 71;
constexpr int readying_step = 10;
constexpr int readying_full_charge = 100;
constexpr int16_t readying_low_charge = 10;
constexpr uint8_t readying_arming_manual = 12;
constexpr int readying_missions = 10;
constexpr int readying_spare_first = 257;
constexpr int readying_spare_last = 414;
// Fighter systems: NUCLEAR REACTOR, ENGINE, MAIN LIFE SUPPORT.
constexpr int readying_reactor = 6;
constexpr int readying_flight_systems[] = {readying_reactor, 7, 9};

// Charges from the stores toward the reactor's health; the charge gained (0 once it is there).
int readying_charge(GAMER_CLASS& record, int n)
{
    FC_CLASS& fighter = record.fighters[n];
    const int held = record.itemCount(readying_charge_item);
    // Returning 0 here means "nothing more to gain", so a dead charger or empty stores do not hold
    // up the end of readying; the fighter is then judged on the charge it has.
    if (craft_ship_system_critical(record, craft_fighter_charger(n)) || held <= 0)
        return 0;
    const int reactor = ship_system_health(fighter.systems[readying_reactor]);
    if (fighter.charge >= reactor) {
        fighter.charge = static_cast<int16_t>(reactor);
        return 0;
    }
    // Ten units a step, less near 100 or when the stores run short: a charge of 94 gains 6, and
    // with 3 units held a charge of 40 gains 3.
    const int step = std::min(fighter.charge <= readying_full_charge - readying_step ? readying_step
                                                                                     : readying_full_charge - fighter.charge,
                              held);
    fighter.charge = static_cast<int16_t>(fighter.charge + step);
    record.addItems(readying_charge_item, -step);
    return step;
}

bool readying_flight_worthy(const FC_CLASS& fighter)
{
    return fighter.charge >= readying_low_charge &&
           std::none_of(std::begin(readying_flight_systems), std::end(readying_flight_systems),
                        [&fighter](int s) { return craft_system_critical(fighter.systems[s]); });
}

void readying_finish(GAMER_CLASS& record, int n)
{
    FC_CLASS& fighter = record.fighters[n];
    // Judged on the charge and systems as they are now, so finished work alone does not make a
    // fighter ready.
    if (!readying_flight_worthy(fighter)) {
        fighter.state = CRAFT_OFFLINE;
    } else {
        fighter.state = CRAFT_READY;
        if (craft_officer_on_station(record, craft_tactical_officer))
            record.fighterLoadoutRefill(n);
    }
    craft_release_readying(record, n);
    // Read before the suspension below, so a repair that it ends still counts. The result
    // overrides both ready and offline.
    const bool repairing = craft_any_under_repair(fighter.systems, fighter_system_count);
    craft_suspend_unmanned_repairs(record, fighter.systems, fighter_system_count);
    if (repairing)
        fighter.state = CRAFT_ENGINEERING;
}

void readying_work(GAMER_CLASS& record, int n, int work)
{
    FC_CLASS& fighter = record.fighters[n];
    const int engineers = craft_readying_count(record, n);
    const int charged = readying_charge(record, n);
    // Each engineer takes off the full work, and the loop stops once nothing is left: 15 with two
    // engineers and work 10 goes to 5, then to -5.
    for (int i = 0; i < engineers && fighter.readyWork > 0; ++i)
        fighter.readyWork = static_cast<int16_t>(fighter.readyWork - work);
    // Charging can outlast the work. From charge 40 with a reactor at 75, steps reach 50, 60, 70
    // and 80; the fifth sets 75, gains 0 and lets the fighter finish.
    if (fighter.readyWork <= 0 && charged == 0)
        readying_finish(record, n);
}

// The stored item whose name starts like the wanted one's; -1 when none is held.
int readying_spare_like(const GAMER_CLASS& record, int wanted)
{
    if (item_defs == nullptr)
        return -1;
    for (int item = readying_spare_first; item <= readying_spare_last; ++item) {
        // Three matching leading characters are enough, and the lowest such item in stock wins.
        if (record.itemCount(item) > 0 && std::strncmp(item_defs[item].name, item_defs[wanted].name, 3) == 0)
            return item;
    }
    return -1;
}

// The old item goes back to the stores before the hardpoint is overwritten, as its number is kept
// nowhere else here.
void readying_mount(GAMER_CLASS& record, int16_t& hardpoint, int item)
{
    if (hardpoint != no_item)
        record.addItems(hardpoint, 1);
    record.addItems(item, -1);
    hardpoint = static_cast<int16_t>(item);
}

void readying_arm(GAMER_CLASS& record, int16_t& hardpoint, int wanted)
{
    if (hardpoint == wanted || wanted < 0 || wanted >= item_def_count)
        return;
    // When the stores have no room for the item now mounted, the hardpoint keeps it rather than
    // losing it in the exchange.
    if (hardpoint != no_item && record.itemOverflow(hardpoint, 1) != 0)
        return;
    // The exact item comes first, a similar one second; with neither in stock the present load
    // stays.
    const int item = record.itemCount(wanted) > 0 ? wanted : readying_spare_like(record, wanted);
    if (item >= 0)
        readying_mount(record, hardpoint, item);
}

}  // namespace

void GAMER_CLASS::startReadying(int n)
{
    if (!craft_index_valid(n))
        return;
    FC_CLASS& fighter = fighters[n];
    const bool officer = craft_officer_on_station(*this, readying_combat_officer);
    // An officer on station sets 15; otherwise it is 25 plus the whole part of a draw, so a draw
    // of 4.6 gives 29.
    const auto work = officer ? readying_quick_work
                              : static_cast<int16_t>(readying_base_work + static_cast<int>(random_float(readying_work_spread)));
    fighter.setReadiness(work);
    const PERSON_CLASS* const combat = crewMember(readying_combat_officer);
    // A skilled officer has the engineers step at once, before the check below would put an
    // unmanned fighter offline.
    if (officer && combat->skill >= readying_skill_for_crew)
        flightEngineerStep();
    if (fighter.state == CRAFT_READYING && fcReadyingEngineer(n, 0) == 255)
        fighter.state = CRAFT_OFFLINE;
}

void GAMER_CLASS::fighterStep(int n, int work)
{
    if (!craft_index_valid(n))
        return;
    FC_CLASS& fighter = fighters[n];
    switch (fighter.state) {
    case CRAFT_READYING:
        // Without engineers nothing is charged or worked on; the offline case then tries
        // startReadying again on a later step.
        if (fcReadyingEngineer(n, 0) == 255)
            fighter.state = CRAFT_OFFLINE;
        else
            readying_work(*this, n, work);
        break;
    case CRAFT_ENGINEERING:
        craft_suspend_unmanned_repairs(*this, fighter.systems, fighter_system_count);
        // Repairs without a crew are suspended first, so that they cannot keep the fighter waiting
        // here.
        if (!craft_any_under_repair(fighter.systems, fighter_system_count))
            startReadying(n);
        break;
    case CRAFT_OFFLINE:
        if (!craft_ship_system_critical(*this, craft_fighter_charger(n)))
            startReadying(n);
        break;
    default:
        break;
    }
}

void GAMER_CLASS::fighterLoadoutRefill(int n)
{
    if (!craft_index_valid(n))
        return;
    FC_CLASS& fighter = fighters[n];
    // Hand-armed fighters keep their own choice, and one in flight is out of reach of the stores.
    if (fighter.armingMode == readying_arming_manual || fighter.state == CRAFT_DEPLOYED)
        return;
    // A mission code or a loadout row outside the table arms nothing.
    if (fighter.mission < 0 || fighter.mission >= readying_missions ||
        static_cast<size_t>(fighter.mission) >= loadouts.size())
        return;
    const Loadout& loadout = loadouts[static_cast<size_t>(fighter.mission)];
    // Each hardpoint is exchanged by itself, so a missing item leaves the others unaffected, and
    // earlier ones have first call on scarce stock.
    for (int i = 0; i < craft_loadout_size; ++i)
        readying_arm(*this, fighter.loadout[i], loadout.values[i]);
}
