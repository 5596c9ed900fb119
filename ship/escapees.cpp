// Escaped captives aboard: they steal the craft they reach, loading a shuttle from the stores
// first, and otherwise make for a craft now and then.
#include <cstdint>

#include "core/random_float.h"
#include "ship/craft_crew.h"
#include "ship/craft_records.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/item_loads.h"
#include "ship/person.h"
#include "ship/record_tick.h"
#include "ship/ship_damage.h"

namespace {

constexpr int escapees_first_slot = crew_guests.first_slot;
constexpr int escapees_report_combat = 307;
constexpr int escapees_report_tactical = 269;
constexpr int escapees_loading_tries = 50;
constexpr float escapees_item_draw = 462.0f;
// Crew items (445 on) stand for persons: no one loads those.
constexpr int escapees_last_loot_item = 444;

int escapees_craft_in_room(int room, int first_room)
{
    const int a = room - first_room;
    return a >= 0 && a < craft_records_per_kind ? a : -1;
}

void escapees_stolen(GAMER_CLASS& record, int16_t& state)
{
    state = CRAFT_STOLEN;
    craft_report_on_station(record, tick_combat_officer, escapees_report_combat);
    craft_report_on_station(record, tick_tactical_officer, escapees_report_tactical);
}

int escapees_draw_loot()
{
    int item = 0;
    do {
        item = static_cast<int>(random_float(escapees_item_draw));
    } while (item > escapees_last_loot_item);
    return item;
}

// Moves what the stores hold and the shuttle can carry, one random item at a time.
void escapees_load_shuttle(GAMER_CLASS& record, int a)
{
    int32_t free = record.shuttleFreeLoad(a);
    if (free < 0)
        return;
    int16_t* const cargo = record.shuttles[a].cargo;
    for (int attempt = 0; attempt < escapees_loading_tries; ++attempt) {
        const int item = escapees_draw_loot();
        const int load = item_unit_load(item);
        if (record.itemCount(item) <= 0 || load > free || cargo[item] == INT16_MAX)
            continue;
        record.addItems(item, -1);
        ++cargo[item];
        free -= load;
    }
}

// True when the escapee flew off with the craft of the room he stands in.
bool escapees_take_craft(GAMER_CLASS& record, int room)
{
    const int fighter = escapees_craft_in_room(room, room_first_fighter);
    if (fighter >= 0) {
        if (record.launchFighter(fighter) != nullptr)
            return false;
        escapees_stolen(record, record.fighters[fighter].state);
        return true;
    }
    const int shuttle = escapees_craft_in_room(room, room_first_shuttle);
    if (shuttle < 0)
        return false;
    escapees_load_shuttle(record, shuttle);
    if (record.launchShuttle(shuttle) != nullptr)
        return false;
    escapees_stolen(record, record.shuttles[shuttle].state);
    return true;
}

// Now and then he heads for a random craft of a kind the ship carries.
void escapees_roam(GAMER_CLASS& record, PERSON_CLASS& escapee)
{
    const int d = static_cast<int>(random_float(10.0f));
    const int shuttles = tick_shuttle_entries(record);
    const int fighters = craft_fighter_count(record);
    if (d == 0 && shuttles > 0)
        escapee.setDestination(static_cast<int16_t>(room_first_shuttle + draw_below(shuttles)));
    else if (d == 1 && fighters > 0)
        escapee.setDestination(static_cast<int16_t>(room_first_fighter + draw_below(fighters)));
}

}  // namespace

void GAMER_CLASS::escapeeStep()
{
    for (int slot = escapees_first_slot; slot < crew_slot_count; ++slot) {
        PERSON_CLASS* const person = crewMember(slot);
        if (person == nullptr || person->getAssignment() != ASSIGN_ESCAPED || !isAboard(slot))
            continue;
        if (!escapees_take_craft(*this, person->getCurrentLocationId()))
            escapees_roam(*this, *person);
    }
}
