/*
 * Tracks the goods, crew and hidden cargo of a GAMER_CLASS record and keeps the free room of its
 * bays in step with them. recomputeBays derives that room from the asset class and the counts;
 * afterwards addItems keeps it current by charging the change it really made. itemOverflow first
 * finds the units that do not fit, then change_count applies the others and returns what was left
 * out, positive for an addition and negative for a removal. Crew items hire persons into vacant
 * places instead of changing a count. The hidden hold has its own weight limit, apart from the
 * bays.
 */
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string_view>

#include "core/asset_manager.h"
#include "core/item_defs.h"
#include "ship/crew_classes.h"
#include "ship/crew_table.h"
#include "ship/gamer.h"
#include "ship/item_loads.h"
#include "ship/reports.h"
#include "ship/ship_systems.h"

namespace {

// Kinds 0 and 1 are cargo bays, 2 and 3 weapon bays, and these four index bayFreeSpace. Kinds 4
// and 5 have no bay: crew is limited by places, a special item by its own capacity.
constexpr int bay_count = 4;
constexpr int bay_kind_crew = 4;
constexpr int bay_kind_special = 5;
// Items 445 to 461 stand for crew: one item for each officer position up to 453, then one for each
// crew group from the pilots to the intruders.
constexpr int first_crew_item = 445;
constexpr int last_officer_item = 453;
constexpr int pilots_item = 454;
constexpr int intruders_item = 461;
// totalAssetValue stops here for the record's own cargo, so devices from 435 and crew items from
// 445 add nothing to that part of the sum.
constexpr int last_owned_stores_item = 434;
constexpr int first_device_item = 435;
constexpr int last_device_item = 444;
constexpr int hidden_hold_capacity = 500;
constexpr int navigation_officer = 4;
constexpr int hsd_nav_point_report = 180;

bool stores_item_in_table(int item)
{
    return item >= 0 && item < item_def_count;
}

const ItemDef* stores_item(int item)
{
    return item_defs != nullptr && stores_item_in_table(item) ? &item_defs[item] : nullptr;
}

// An item outside the table, or any item while item_defs is null, counts as special, so it cannot
// lead to a bay index.
int stores_bay_kind(int item)
{
    const ItemDef* const def = stores_item(item);
    return def != nullptr ? item_bay_kind(*def) : bay_kind_special;
}

bool is_bay_kind(int kind)
{
    return kind >= 0 && kind < bay_count;
}

bool is_crew_item(int item)
{
    return item >= first_crew_item && item <= intruders_item;
}

// The asset's crew-group size and the active persons of the group an item hires into; a crew
// item without a group has no places.
int32_t crew_places_free(const GAMER_CLASS& record, int item)
{
    struct group_count {
        int item;
        int group;
        int (GAMER_CLASS::*active)() const;
    };
    // The second number indexes the asset's crewGroup, and the member function counts the persons
    // already active. A group of six with four active leaves two places; without an asset class
    // the size counts as 0.
    static constexpr std::array<group_count, 6> groups{{
        {455, 2, &GAMER_CLASS::countEngineers},
        {456, 3, &GAMER_CLASS::countFlightEngineers},
        {457, 4, &GAMER_CLASS::countMedics},
        {458, 5, &GAMER_CLASS::countMarines},
        {459, 6, &GAMER_CLASS::countGuests},
        {460, 7, &GAMER_CLASS::countPrisoners},
    }};
    const AssetClass* const asset = record.getAssetClass();
    for (const group_count& g : groups) {
        if (g.item == item)
            return (asset != nullptr ? asset->crewGroup[g.group].count : 0) - (record.*g.active)();
    }
    return 0;
}

// A fuel item may be held up to the asset's capacity for its fuel kind, or not at all without an
// asset class. Any other special item is limited to one.
int32_t special_capacity(const GAMER_CLASS& record, int item)
{
    for (const fuel_capacity_item& fuel : asset_fuel_items) {
        if (fuel.item != item)
            continue;
        const AssetClass* const asset = record.getAssetClass();
        return asset != nullptr ? asset->fuel_first[fuel.fuel_kind] : 0;
    }
    return 1;
}

// How a vacant place of a crew group is filled: the recruit operation of the place's class.
template <class Crew, void (Crew::*recruit)(int16_t)>
void hire_as(PERSON_CLASS& person, int16_t id)
{
    // The cast keeps the member call from running on a person of a different class, who is left as
    // he is.
    if (auto* const crew = dynamic_cast<Crew*>(&person))
        (crew->*recruit)(id);
}

void hire_guest(PERSON_CLASS& person, int16_t id)
{
    if (auto* const guest = dynamic_cast<GUEST_CLASS*>(&person))
        guest->setName(id, "");
}

void hire_captive(PERSON_CLASS& person, int16_t id)
{
    person.init(id, false);
}

// Ties an item to the places it fills and to the call that fills one. The group's first_position
// indexes record.crew, while first_slot starts the ids handed to hire, so the two must not be
// swapped.
struct crew_hiring {
    int item;
    crew_group group;
    void (*hire)(PERSON_CLASS&, int16_t);
};

constexpr std::array<crew_hiring, 8> crew_hirings{{
    {pilots_item, crew_pilots, hire_as<OFFICER_CLASS, &OFFICER_CLASS::recruit>},
    {455, crew_system_engineers, hire_as<SYSTEM_ENGINEER_CLASS, &SYSTEM_ENGINEER_CLASS::recruit>},
    {456, crew_flight_engineers, hire_as<FLIGHT_ENGINEER_CLASS, &FLIGHT_ENGINEER_CLASS::recruit>},
    {457, crew_medics, hire_as<MEDIC_CLASS, &MEDIC_CLASS::recruit>},
    {458, crew_marines, hire_as<MARINE_CLASS, &MARINE_CLASS::reset>},
    {459, crew_guests, hire_guest},
    {460, crew_prisoners, hire_captive},
    {intruders_item, crew_intruders, hire_captive},
}};

// The item's crew group with its way of hiring; an officer item is a group of one.
crew_hiring crew_hiring_of(int item)
{
    // The item must already be known as a crew item, since a smaller number would give a negative
    // position. Item 447 gives position 2 and a group of size 1.
    if (item <= last_officer_item) {
        const int position = item - first_crew_item;
        return {item, {position, position, 1}, hire_as<OFFICER_CLASS, &OFFICER_CLASS::recruit>};
    }
    for (const crew_hiring& hiring : crew_hirings) {
        if (hiring.item == item)
            return hiring;
    }
    // The null hire is harmless because the group size is 0, so the loop in hire_crew never
    // reaches the call.
    return {item, {0, 0, 0}, nullptr};
}

// Fills up to n vacant places of the item's group, in position order.
void hire_crew(GAMER_CLASS& record, int item, int32_t n)
{
    const crew_hiring hiring = crew_hiring_of(item);
    for (int i = 0; i < hiring.group.size && n > 0; ++i) {
        PERSON_CLASS* const person = record.crew[static_cast<size_t>(hiring.group.first_position + i)].get();
        // Missing and occupied places are passed over without using up n, so the search goes on to
        // later places.
        if (person == nullptr || person->isActive())
            continue;
        hiring.hire(*person, static_cast<int16_t>(hiring.group.first_slot + i));
        --n;
    }
}

// An unknown item or a count of zero or less is worth nothing. The 64-bit count keeps a large
// product from overflowing 32-bit arithmetic.
int64_t price_of(int item, int64_t count)
{
    const ItemDef* const def = stores_item(item);
    return def != nullptr && count > 0 ? def->price * count : 0;
}

int64_t value_of_counts(const int16_t (&counts)[item_def_count], int last_item)
{
    int64_t sum = 0;
    for (int item = 0; item <= last_item; ++item)
        sum += price_of(item, counts[item]);
    return sum;
}

// Copies the name into the text field, cut to fit.
template <size_t N>
void set_text(char (&field)[N], std::string_view name)
{
    // One character is kept for the terminator: a ten-character name in a field of eight keeps its
    // first seven.
    const size_t length = std::min(name.size(), N - 1);
    std::copy_n(name.begin(), length, field);
    field[length] = '\0';
}

// A text field set to the name, or emptied when it already holds it.
template <size_t N>
void toggle_text(char (&field)[N], const char* text)
{
    const std::string_view name = text != nullptr ? text : "";
    // Null counts as an empty name. The field's length is bounded by N, so a field without a
    // terminator is not read past its end.
    set_text(field, name == std::string_view(field, strnlen(field, N)) ? std::string_view() : name);
}

// Units of an addition that do not fit the item's bay or, for a special item, its capacity.
int32_t room_overflow(const GAMER_CLASS& record, int item, int kind, int32_t n)
{
    // The free room is counted in load, not in units, so n is multiplied by the pack size, and
    // units_beyond turns the excess back into units.
    if (is_bay_kind(kind)) {
        const int unit = item_unit_load(item);
        return units_beyond(static_cast<int64_t>(n) * unit, record.bayFree(kind), unit);
    }
    // A special item is limited by its total: with a capacity of 1 and one already held, adding
    // one leaves one over.
    const int64_t total = static_cast<int64_t>(record.cargo[item]) + n;
    const int32_t capacity = special_capacity(record, item);
    return total > capacity ? static_cast<int32_t>(total - capacity) : 0;
}

int32_t beyond_count_limit(int16_t held, int32_t n)
{
    // The counts are 16-bit. With 32760 held, adding 10 would make 32770, so 3 are beyond the
    // limit of 32767.
    const int64_t total = static_cast<int64_t>(held) + n;
    const int64_t limit = std::numeric_limits<int16_t>::max();
    return total > limit ? static_cast<int32_t>(total - limit) : 0;
}

} // namespace

int item_unit_load(int item)
{
    const ItemDef* const def = stores_item(item);
    return def != nullptr ? item_pack_size(*def) : 0;
}

// Rounds up, because a unit that fits only in part does not fit: load 50, free 35 and unit 10 give
// (15 + 9) / 10 = 2. A unit load of 0 takes no room, and testing for it also avoids a division by
// zero.
int32_t units_beyond(int64_t load, int64_t free, int unit)
{
    if (load <= free || unit <= 0)
        return 0;
    return static_cast<int32_t>((load - free + unit - 1) / unit);
}

// Zero or negative, in the sign of the removal: with 5 held and n = -8 the result is -3.
int32_t removal_shortfall(int32_t held, int32_t n)
{
    return held + n < 0 ? held + n : 0;
}

// Works for both directions. With count 5, n = -8 and overflow 0, wanted is -3, the count becomes
// 0, change is -5 and -3 is returned. When the caller already passes overflow -3, wanted is 0 and
// the result is again -3. Callers must charge room by change, not by n.
int32_t change_count(int16_t& count, int32_t n, int32_t overflow, int32_t& change)
{
    const int64_t wanted = static_cast<int64_t>(count) + n - overflow;
    const int64_t kept = std::clamp<int64_t>(wanted, 0, std::numeric_limits<int16_t>::max());
    change = static_cast<int32_t>(kept - count);
    count = static_cast<int16_t>(kept);
    return overflow + static_cast<int32_t>(wanted - kept);
}

// The model name may fill its array without a terminator, hence the bounded length. An empty model
// has no class, so callers must be ready for null.
const AssetClass* GAMER_CLASS::getAssetClass() const
{
    // Looked up each time: the asset table can be reloaded, which would leave a cached class
    // dangling.
    const std::string_view model(assetModel, strnlen(assetModel, sizeof assetModel));
    return model.empty() ? nullptr : asset_class_named(model);
}

void GAMER_CLASS::recomputeBays()
{
    // Zeroed before the asset check, so a record without an asset class has no bay room.
    // transporterFree keeps its former value in that case.
    std::fill(std::begin(bayFreeSpace), std::end(bayFreeSpace), int16_t{0});
    const AssetClass* const asset = getAssetClass();
    if (asset == nullptr)
        return;
    // Limited to the two slots each sort of bay has in free. A count of 0 skips its loop and with
    // it the division by zero; a capacity of 300 over two bays gives 150 each.
    const int cargo_bays = std::clamp(asset->cargo_bay_count, 0, 2);
    const int weapon_bays = std::clamp(asset->weapon_bay_count, 0, 2);
    int32_t free[bay_count] = {};
    for (int i = 0; i < cargo_bays; ++i)
        free[i] = asset->cargo_capacity / cargo_bays;
    for (int i = 0; i < weapon_bays; ++i)
        free[2 + i] = asset->weapon_capacity / weapon_bays;
    int32_t stage = transporter_stage_capacity;
    for (int item = 0; item < item_def_count; ++item) {
        const int kind = stores_bay_kind(item);
        // bayForKind must be used here as in addItems, or goods of a folded kind would be charged
        // to a bay the asset does not have.
        if (is_bay_kind(kind))
            free[bayForKind(kind)] -= cargo[item] * item_unit_load(item);
        stage -= transporterItems[item] * item_unit_load(item);
    }
    for (int bay = 0; bay < bay_count; ++bay)
        bayFreeSpace[bay] = static_cast<int16_t>(free[bay]);
    transporterFree = static_cast<int16_t>(stage);
}

// Folds the second bay of a sort into the first when the asset has only one, so with a single
// cargo bay kinds 0 and 1 share slot 0, and with a single weapon bay kinds 2 and 3 share slot 2.
// Other kinds come back unchanged, so a caller must test is_bay_kind before using the result as an
// index.
int16_t GAMER_CLASS::bayForKind(int kind) const
{
    const AssetClass* const asset = getAssetClass();
    if ((kind == 0 || kind == 1) && (asset == nullptr || asset->cargo_bay_count < 2))
        return 0;
    if ((kind == 2 || kind == 3) && (asset == nullptr || asset->weapon_bay_count <= 1))
        return 2;
    return static_cast<int16_t>(kind);
}

int16_t GAMER_CLASS::bayFree(int kind) const
{
    return is_bay_kind(kind) ? bayFreeSpace[bayForKind(kind)] : 0;
}

// Answers what addItems would leave out without changing anything. The sign follows n: units too
// many for an addition, units not held for a removal.
int32_t GAMER_CLASS::itemOverflow(int item, int32_t n) const
{
    if (!stores_item_in_table(item))
        return 0;
    if (n <= 0)
        return removal_shortfall(itemCount(item), n);
    const int kind = stores_bay_kind(item);
    if (kind == bay_kind_crew) {
        const int32_t free = crew_places_free(*this, item);
        return n > free ? n - free : 0;
    }
    // What fits the room must also fit the 16-bit count, or the answer under-reports what
    // addItems leaves out.
    const int32_t beyond_room = room_overflow(*this, item, kind, n);
    return beyond_room + beyond_count_limit(cargo[item], n - beyond_room);
}

// Officer positions and the pilot group report a fixed size whether or not the places are filled;
// the cases from 455 to 460 count persons.
int32_t GAMER_CLASS::itemCount(int item) const
{
    if (item >= first_crew_item && item <= last_officer_item)
        return 1;
    switch (item) {
    case pilots_item:
        return crew_pilots.size;
    case 455:
        return countEngineers();
    case 456:
        return countFlightEngineers();
    case 457:
        return countMedics();
    case 458:
        return countMarines();
    case 459:
        return countGuests();
    case 460:
        return countPrisoners();
    default:
        return stores_item_in_table(item) ? cargo[item] : 0;
    }
}

int32_t GAMER_CLASS::addItems(int item, int32_t n)
{
    if (!stores_item_in_table(item))
        return 0;
    // Must be worked out before the count changes, since it reads both the held count and the free
    // room.
    const int32_t overflow = itemOverflow(item, n);
    if (is_crew_item(item)) {
        hire_crew(*this, item, n);
        return overflow;
    }
    int32_t change = 0;
    const int32_t rest = change_count(cargo[item], n, overflow, change);
    const int kind = stores_bay_kind(item);
    if (is_bay_kind(kind)) {
        // Charged by the change made, so a removal gives room back. With unit load 10, 35 free and
        // n = 5, two units do not fit, three are added, 5 stays free and 2 is returned.
        int16_t& free = bayFreeSpace[bayForKind(kind)];
        free = static_cast<int16_t>(free - change * item_unit_load(item));
    }
    return rest;
}

// Sums in 64 bits and caps the result at the 32-bit maximum instead of wrapping. Goods of
// destroyed craft and teams are left out, and the hidden hold is not counted.
int32_t GAMER_CLASS::totalAssetValue() const
{
    int64_t sum = value_of_counts(cargo, last_owned_stores_item) + value_of_counts(transporterItems, item_def_count - 1);
    for (const SC_CLASS& shuttle : shuttles) {
        if (shuttle.state != CRAFT_DESTROYED)
            sum += value_of_counts(shuttle.cargo, item_def_count - 1);
    }
    for (const OC_CLASS& vehicle : vehicles) {
        if (vehicle.state != CRAFT_DESTROYED)
            sum += value_of_counts(vehicle.cargo, item_def_count - 1);
    }
    for (const TEAM_CLASS& team : teams) {
        if (team.state == system_status_destroyed)
            continue;
        for (int slot = 0; slot < team_slot_count; ++slot) {
            if (team.unit_kinds[slot] != team_slot_empty)
                sum += price_of(team.unit_kinds[slot], team.unit_counts[slot]);
        }
    }
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}

int32_t GAMER_CLASS::hiddenHoldWeight() const
{
    int32_t weight = 0;
    for (int item = 0; item < item_def_count; ++item) {
        if (hiddenHold[item] > 0)
            weight += hiddenHold[item] * item_unit_load(item);
    }
    return weight;
}

// Returns the change made, not the rest as addItems does. With 450 in the hold, unit load 20 and n
// = 5, the 100 wanted exceeds the 50 left, so n becomes 2.
int32_t GAMER_CLASS::hiddenHoldAdd(int item, int32_t n)
{
    if (!stores_item_in_table(item) || n == 0)
        return 0;
    const int unit = item_unit_load(item);
    const int32_t room = hidden_hold_capacity - hiddenHoldWeight();
    if (n > 0 && unit > 0 && static_cast<int64_t>(n) * unit > room)
        n = std::max(room, 0) / unit;
    // A removal takes at most what is held.
    int32_t change = 0;
    change_count(hiddenHold[item], n, 0, change);
    return change;
}

void GAMER_CLASS::hiddenHoldToStores()
{
    for (int item = 0; item < item_def_count; ++item) {
        // addItems returns what did not fit, and that rest stays in the hidden hold.
        if (hiddenHold[item] > 0)
            hiddenHold[item] = static_cast<int16_t>(addItems(item, hiddenHold[item]));
    }
}

void GAMER_CLASS::jettisonHiddenHold()
{
    if (jettisonBuffer != nullptr) {
        // Until the pod is dropped a further jettison adds to it, so that no goods thrown out are lost.
        for (int item = 0; item < item_def_count; ++item) {
            const int32_t waiting = jettisoned != 0 ? jettisonBuffer[item] : 0;
            const int32_t thrown = std::max<int16_t>(hiddenHold[item], 0);
            jettisonBuffer[item] = static_cast<int16_t>(std::min<int32_t>(waiting + thrown, std::numeric_limits<int16_t>::max()));
        }
        jettisoned = 1;
    }
    // Runs after the copy, which needs the counts, and also when there is no buffer; the hold is
    // then emptied with nothing recorded.
    for (int item = 0; item < item_def_count; ++item)
        hiddenHoldAdd(item, -hiddenHold[item]);
}

// Not const, because a stored value outside 0 to 2 is reset to 0 on reading. setDeviceState stores
// what it is given, so this is where the range is enforced.
int32_t GAMER_CLASS::deviceStatus(int item)
{
    if (item < first_device_item || item > last_device_item)
        return 0;
    int32_t& state = deviceState[item - first_device_item];
    if (state < 0 || state > 2)
        state = 0;
    return state;
}

void GAMER_CLASS::setDeviceState(int item, int32_t value)
{
    if (item >= first_device_item && item <= last_device_item)
        deviceState[item - first_device_item] = value;
}

void GAMER_CLASS::toggleNavPoint(const char* text)
{
    toggle_text(navPoint, text);
}

void GAMER_CLASS::clearNavPoint()
{
    navPoint[0] = '\0';
}

void GAMER_CLASS::toggleHsdNavPoint(const char* text)
{
    toggle_text(hsdNavPoint, text);
    // Requested after each toggle, whether the point was set or cleared.
    report_once_on_station(*this, navigation_officer, hsd_nav_point_report);
}

void GAMER_CLASS::setCurrentLocation(const char* text)
{
    set_text(currentLocation, text != nullptr ? text : "");
}
