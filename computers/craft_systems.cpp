/*
 * Works out the labels, states and listed systems of the decks and craft in the player record. For
 * systems, entry_system_range turns an entry into global ids, entry_system finds the record at an
 * offset in that range, entry_system_kind checks it against the class, and system_list_page pages
 * through what passes. The craft state tests go through is_craft first, because the helpers they
 * then use index the record's arrays unchecked.
 */
#include "computers/craft_systems.h"

#include <cstdio>
#include <initializer_list>

#include "computers/craft_entries.h"
#include "core/asset_manager.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

namespace {

constexpr SystemRange deck_ranges[] = {{0, 11}, {12, 23}, {24, 55}, {56, 64}};
constexpr int fighter_bay_first = 34;
constexpr int fighter_bay_last = 49;
constexpr int team_kind = 5;
// The shuttles whose cargo decides whether a carried vehicle or team can work.
constexpr int carrying_shuttles_checked = 4;

struct CraftSystemBlock {
    int first;
    int size;
};
// Indexed by kind - 1, so the order must stay fighter, shuttle, vehicle.
constexpr CraftSystemBlock craft_blocks[] = {{65, fighter_system_count}, {321, shuttle_system_count}, {513, vehicle_system_count}};

bool valid_craft_index(int n)
{
    return n >= 0 && n < craft_records_per_kind;
}

// The shuttle carrying vehicle (kind 3) or team (kind 5) n; -1 when none does.
int carrying_shuttle(int kind, int n)
{
    // If two shuttles name the same load, the lowest-numbered one counts.
    for (int a = 0; a < craft_records_per_kind; ++a) {
        const SC_CLASS& shuttle = gamer->shuttles[a];
        if ((kind == 3 && shuttle.vehicle == n) || (kind == team_kind && shuttle.team == n))
            return a;
    }
    return -1;
}

// The state that counts for an entry: a carried vehicle or team takes its shuttle's.
int16_t carried_state(int kind, int n)
{
    const int shuttle = carrying_shuttle(kind, n);
    if (shuttle >= 0)
        return gamer->shuttles[shuttle].state;
    return kind == 3 ? gamer->vehicles[n].state : gamer->teams[n].state;
}

int16_t own_state(int kind, int n)
{
    switch (kind) {
    case 1: return gamer->fighters[n].state;
    case 2: return gamer->shuttles[n].state;
    case 3: return gamer->vehicles[n].state;
    // Every kind outside 1 to 3 lands on the teams, so callers must have passed is_craft.
    default: return gamer->teams[n].state;
    }
}

bool is_craft(int kind, int n)
{
    return gamer != nullptr && (kind == 1 || kind == 2 || kind == 3 || kind == team_kind) &&
           valid_craft_index(n) && (kind != team_kind || n < gamer_team_count);
}

bool state_in(int16_t state, std::initializer_list<int> states)
{
    for (const int s : states) {
        if (state == s)
            return true;
    }
    return false;
}

}  // namespace

SystemRange entry_system_range(int kind, int n)
{
    // {0, -1} is the empty range: with last below first, a loop over it runs zero times and
    // entry_system finds nothing.
    if (kind == 0)
        return n >= 0 && n < 4 ? deck_ranges[n] : SystemRange{0, -1};
    if (kind < 1 || kind > 3 || !valid_craft_index(n))
        return {0, -1};
    const CraftSystemBlock& block = craft_blocks[kind - 1];
    // Shuttle 2 (the third) gets 321 + 12 * 2 = 345 up to 321 + 12 * 3 - 1 = 356.
    return {block.first + block.size * n, block.first + block.size * (n + 1) - 1};
}

const char* craft_entry_name(int kind, int n)
{
    static constexpr const char* prefixes[] = {"", "FC", "SC", "OC", "TP", "DRONE"};
    static char name[40];
    if (n < 0 || kind < 0 || kind > 5)
        return "";
    char number[24] = "";
    if (kind == 0)
        std::snprintf(number, sizeof number, " DECK  %d", n + 1);
    else if (kind != 4)
        std::snprintf(number, sizeof number, " %d", n + 1);
    // number brings its own leading space, so fighter 0 reads "FC  1" with two spaces. The buffer
    // is static, and the next call overwrites the name.
    std::snprintf(name, sizeof name, "%s %s", prefixes[kind], number);
    return name;
}

const char* craft_slot_label(int kind, int n)
{
    static constexpr const char* prefixes[] = {"CC", "FC", "SC", "OC", "TP", "DR"};
    static char label[24];
    if (kind < 0 || kind > 5)
        return "";
    if (kind == 4 || (kind == 0 && n < 0))
        return prefixes[kind];
    std::snprintf(label, sizeof label, kind == 0 ? "%s DECK %d" : "%s%d", prefixes[kind], n + 1);
    return label;
}

ship_system* entry_system(int kind, int n, int k)
{
    if (gamer == nullptr)
        return nullptr;
    const SystemRange range = entry_system_range(kind, n);
    // This also guards the array indexes below: a bad n has an empty range, so it never gets past
    // this test.
    if (k < 0 || range.first + k > range.last)
        return nullptr;
    switch (kind) {
    case 0: return gamer->systemRecord(range.first + k);
    case 1: return &gamer->fighters[n].systems[k];
    case 2: return &gamer->shuttles[n].systems[k];
    case 3: return &gamer->vehicles[n].systems[k];
    default: return nullptr;
    }
}

int entry_system_kind(int kind, int n, int k)
{
    const ship_system* const system = entry_system(kind, n, k);
    // craft_class_of clamps n, so a craft numbered past the end of the class list is judged by the
    // last class in it.
    const AssetClass* const asset = craft_class_of(kind, n);
    if (system == nullptr || asset == nullptr)
        return -1;
    if (kind == 0) {
        const int id = entry_system_range(kind, n).first + k;
        return asset->hasSystem(id) ? id : -1;
    }
    // Craft classes are asked by the offset k within the craft, while the ship's class is asked by
    // global id.
    return asset->hasSystem(k) ? system->kind : -1;
}

bool fighter_bay_listed(int id)
{
    if (id < fighter_bay_first || id > fighter_bay_last)
        return true;
    const AssetClass* const ship = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    // With 4 fighter classes, ids 34 to 37 are listed and 38 to 49 are not; without a ship class
    // no bay is.
    return ship != nullptr && id - fighter_bay_first < ship->fighterClassCount();
}

SystemListPage system_list_page(int kind, int n, int page)
{
    SystemListPage result{};
    const SystemRange range = entry_system_range(kind, n);
    int skip = page * 10;
    for (int k = 0; range.first + k <= range.last; ++k) {
        const int id = range.first + k;
        if (entry_system_kind(kind, n, k) == -1 || !fighter_bay_listed(id))
            continue;
        // Only systems that pass the filter use up the skip, so page 1 starts at the eleventh
        // listed system, not at offset 10.
        if (skip > 0) {
            --skip;
        } else if (result.count < 10) {
            result.offsets[result.count++] = k;
        } else {
            // Set only once a further system has really been found, so with exactly 20 listed,
            // page 1 reports nothing more.
            result.more = true;
            break;
        }
    }
    return result;
}

bool craft_destroyed(int kind, int n)
{
    if (!is_craft(kind, n))
        return false;
    const int16_t state = kind == 3 || kind == team_kind ? carried_state(kind, n) : own_state(kind, n);
    return state == CRAFT_DESTROYED;
}

bool craft_deployed(int kind, int n)
{
    // While craftType is not 0 nothing counts as deployed, whatever the stored states say.
    if (!is_craft(kind, n) || gamer->craftType != 0)
        return false;
    const int16_t state = kind == 3 || kind == team_kind ? carried_state(kind, n) : own_state(kind, n);
    return state == CRAFT_DEPLOYED;
}

bool craft_operational(int kind, int n)
{
    // Decks and invalid entries count as operational, and craft_aboard treats them the same way,
    // while the destroyed and deployed tests answer false for them.
    if (!is_craft(kind, n))
        return true;
    if (kind == 1)
        return gamer->fighters[n].isOperational();
    // This looks at the entry's own state; a carrying shuttle is judged separately below.
    if (state_in(own_state(kind, n), {CRAFT_DESTROYED, CRAFT_OFFLINE, CRAFT_DEPLOYED, 14, 15, CRAFT_STOLEN}))
        return false;
    if (kind == 2)
        return true;
    const int shuttle = carrying_shuttle(kind, n);
    // Only vehicles and teams get here, so the call for the shuttle goes one level deep. A vehicle
    // in shuttle 1 needs that shuttle to work, but one in shuttle 4 or higher is not held back by
    // it.
    return shuttle < 0 || shuttle >= carrying_shuttles_checked || craft_operational(2, shuttle);
}

bool craft_aboard(int kind, int n)
{
    if (!is_craft(kind, n))
        return true;
    const int16_t state = own_state(kind, n);
    // An offline fighter is still aboard, unlike an offline shuttle or vehicle, and only fighters
    // are tested for evacuation.
    if (kind == 1)
        return state != CRAFT_DESTROYED && state != CRAFT_EVACUATED;
    if (kind == team_kind)
        return state != CRAFT_DESTROYED;
    return state != CRAFT_DESTROYED && state != CRAFT_OFFLINE;
}

bool deck_radiated(int kind, int n)
{
    return kind == 0 && gamer != nullptr && n >= 0 && n < 4 && gamer->deckIrradiated(n);
}

bool system_selectable(int kind, int n)
{
    if (kind == 0)
        return true;
    return !craft_deployed(kind, n) && !craft_destroyed(kind, n) && craft_operational(kind, n) && craft_aboard(kind, n);
}

uint32_t system_colour(int state, int health)
{
    // Status is tested before health, so a system under repair stays cyan even at health 5.
    if (state == 0 || state == system_status_suspended)
        return 0xFFFFD2B9;
    if (state == system_status_under_repair)
        return 0xFF55FFFF;
    // Health 14 is red, 15 to 89 yellow, and 90 or more green.
    if (health < 15)
        return 0xFFFF0000;
    return health >= 90 ? 0xFF55FF55 : 0xFFFFFF00;
}
