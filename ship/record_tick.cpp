// The player-record tick: one of five phases per call (the minute, people, craft and teams, care
// and career, reports and devices), then the steps every call takes.
#include "ship/record_tick.h"

#include <algorithm>

#include "core/asset_manager.h"
#include "core/random_float.h"
#include "ship/craft_crew.h"
#include "ship/craft_records.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/person.h"
#include "ship/ship_damage.h"
#include "ship/ship_systems.h"
#include "ship/team_record.h"

namespace {

constexpr int tick_phase_count = 5;
// The one result finishMinute() passes on; it drops the other results of the ticks it runs.
constexpr int16_t tick_core_failure = 5;
constexpr int16_t tick_minutes_per_day = 1440;
constexpr int tick_report_marines_ready = 308;
constexpr int tick_item_medical_field = 442;
constexpr int tick_item_repair_drones = 443;
constexpr int32_t tick_device_on = 2;
// Prisoners and intruders (slot ids 157 on) are left out of the medical field.
constexpr int tick_last_healed_slot = 156;
constexpr int tick_heal_every_minutes = 5;

// Counts by the PERSON_READY flag alone, whatever the marine's assignment. tick() compares the
// count before and after the people phase.
int tick_ready_marines(const GAMER_CLASS& record)
{
    int ready = 0;
    for (int position = crew_marines.first_position; position < crew_marines.first_position + crew_marines.size;
         ++position) {
        const PERSON_CLASS* const marine = record.crew[static_cast<size_t>(position)].get();
        if (marine != nullptr && (marine->getFlags() & PERSON_READY) != 0)
            ++ready;
    }
    return ready;
}

// Calls the operation on every person with a slot id.
template <class Operation>
void tick_each_slot(const GAMER_CLASS& record, int last_slot, Operation operation)
{
    // last_slot is itself visited, so a caller who wants the whole table passes crew_slot_count -
    // 1.
    for (int slot = 0; slot <= last_slot; ++slot) {
        if (PERSON_CLASS* const person = record.crewMember(slot))
            operation(*person);
    }
}

// Finds its people by position in the crew array instead of by slot id, so tick() makes a second
// pass for them.
template <class Operation>
void tick_each_hidden_engineer(const GAMER_CLASS& record, Operation operation)
{
    for (int position = crew_hidden_engineers_first;
         position < crew_hidden_engineers_first + crew_hidden_engineer_count; ++position) {
        if (PERSON_CLASS* const person = record.crew[static_cast<size_t>(position)].get())
            operation(*person);
    }
}

int tick_craft_entries(int count)
{
    return std::min(count, craft_records_per_kind);
}

// The repair drones mend one damaged ship system now and then.
void tick_repair_drones(GAMER_CLASS& record)
{
    // The tests stop at the first that holds, so no random number is drawn while no drones are
    // held. A draw of 1 or more ends the attempt.
    if (record.itemCount(tick_item_repair_drones) <= 0 || static_cast<int>(random_float(10.0f)) != 0 ||
        record.deviceStatus(tick_item_repair_drones) != tick_device_on)
        return;
    // Collects the indexes of the systems below full health: with 4, 9 and 31 damaged, count is 3
    // and a draw of 1 resets system 9. With none damaged nothing is drawn.
    int damaged[gamer_ship_systems];
    int count = 0;
    for (int s = 0; s < gamer_ship_systems; ++s) {
        if (record.systems[s].health < 100)
            damaged[count++] = s;
    }
    if (count > 0)
        ship_system_reset(record.systems[damaged[draw_below(count)]]);
}

// The medical field heals everyone aboard but the captives a little every fifth minute.
void tick_medical_field(GAMER_CLASS& record)
{
    // tick() calls this in all five phases, but the clock moves in phase 0, so a clock of 10 lets
    // the field work in that call and in the four after it.
    if (record.clock % tick_heal_every_minutes != 0 || record.itemCount(tick_item_medical_field) <= 0 ||
        record.deviceStatus(tick_item_medical_field) != tick_device_on)
        return;
    tick_each_slot(record, tick_last_healed_slot, [](PERSON_CLASS& person) {
        person.setHealAmount(1);
        // The test keeps the ailment from falling below 0; the heal amount is set for the healthy
        // too.
        if (person.getAilment() > 0)
            person.setAilment(static_cast<int8_t>(person.getAilment() - 1));
    });
}

}  // namespace

int tick_shuttle_entries(const GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? tick_craft_entries(asset->shuttleClassCount()) : 0;
}

int tick_vehicle_entries(const GAMER_CLASS& record)
{
    const AssetClass* const asset = record.getAssetClass();
    return asset != nullptr ? tick_craft_entries(asset->vehicleClassCount()) : 0;
}

// Any value of commandsCapitalShip but 1 counts as not commanding. tick() asks once at its start,
// so one answer holds for the whole call.
bool GAMER_CLASS::isShiplessInstantAction() const
{
    return gameMode == game_mode_instant_action && commandsCapitalShip != 1 && instantAction != 0;
}

// Asking for 0 engineers releases those on the deck's job. Clearing the deck's value afterwards
// keeps the next minute from releasing them again.
void GAMER_CLASS::checkDeckDecontamination()
{
    for (int deck = 0; deck < gamer_deck_count; ++deck) {
        if (deckDecontamination[deck] > 0 && !deckIrradiated(deck)) {
            setEngineersOnJob(ASSIGN_DECK_DECON + deck, 0);
            deckDecontamination[deck] = 0;
        }
    }
}

// Five calls make one game minute, as the clock moves in phase 0 alone. The result comes from the
// minute checks in phase 0 or the court martial check in the last phase, and is 0 otherwise.
int16_t GAMER_CLASS::tick()
{
    const bool shipless = isShiplessInstantAction();
    int16_t result = 0;
    switch (gamer_tick_phase) {
    case 0:
        ++clock;
        ++elapsedMinutes;
        // A countdown of 1 reaches 0, dates the log and starts again at 1440. The test is for
        // exactly 0, so the value must start above it.
        if (--minutesToMidnight == 0) {
            captainsLogDate();
            minutesToMidnight = tick_minutes_per_day;
        }
        checkDeckDecontamination();
        // The result is held until the end, so the steps common to all phases run whatever the
        // checks find.
        result = static_cast<int16_t>(minuteChecks());
        markets_tick(1);
        break;
    case 1:
        if (!shipless) {
            // Counted first so that only a rise is reported: from 3 to 5 ready gives one report,
            // while one marine gained and one lost gives none.
            const int ready_before = tick_ready_marines(*this);
            tick_each_slot(*this, crew_slot_count - 1, [](PERSON_CLASS& person) { person.tick(); });
            tick_each_hidden_engineer(*this, [](PERSON_CLASS& person) { person.tick(); });
            if (tick_ready_marines(*this) > ready_before)
                craft_report_on_station(*this, tick_combat_officer, tick_report_marines_ready);
        }
        break;
    case 2: {
        const int fighter_entries = craft_fighter_count(*this);
        const int shuttle_entries = tick_shuttle_entries(*this);
        const int vehicle_entries = tick_vehicle_entries(*this);
        for (int n = 0; n < fighter_entries; ++n)
            fighterStep(n, 1);
        for (int a = 0; a < shuttle_entries; ++a)
            shuttleStep(a);
        for (int v = 0; v < vehicle_entries; ++v)
            vehicleStep(v);
        for (TEAM_CLASS& team : teams)
            team.tick();
        break;
    }
    case 3:
        if (!shipless) {
            medicalStep();
            escapeeStep();
            payDay();
            updateRank();
        }
        break;
    default:
        if (!shipless) {
            officerReports();
            tick_repair_drones(*this);
            result = static_cast<int16_t>(checkCourtMartial());
        }
        break;
    }
    // This runs in all phases and without regard to shipless, so during an evacuation a person may
    // take a move step and a walk step in the same call.
    if (condition == condition_evacuate)
        tick_each_slot(*this, crew_slot_count - 1, [](PERSON_CLASS& person) { person.moveStep(); });
    if (!shipless) {
        tick_each_slot(*this, crew_slot_count - 1, [](PERSON_CLASS& person) {
            // A fresh draw for each person lets some stand still while others walk; the hidden
            // engineers below walk on each of these calls.
            if (random_float(5.0f) < 3.0f)
                person.walkStep();
        });
        tick_each_hidden_engineer(*this, [](PERSON_CLASS& person) { person.walkStep(); });
    }
    // Phase 4 wraps to 0, which is the value finishMinute() waits for.
    gamer_tick_phase = static_cast<int16_t>((gamer_tick_phase + 1) % tick_phase_count);
    tick_medical_field(*this);
    return result;
}

// Runs the phases left in the current minute: from phase 2 it ticks three times, and at phase 0 it
// does nothing and returns 0. A core failure is remembered, but the remaining phases still run.
int16_t GAMER_CLASS::finishMinute()
{
    int16_t result = 0;
    while (gamer_tick_phase != 0) {
        if (tick() == tick_core_failure)
            result = tick_core_failure;
    }
    return result;
}
