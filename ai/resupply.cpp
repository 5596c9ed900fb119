// Objects getting their missiles, fighters and health back, and sending for their stranded units.
#include "ai/rescue.h"

#include <new>

#include "ai/ai_links.h"
#include "ai/bay_launches.h"
#include "core/class_registry.h"
#include "core/diagnostics.h"
#include "world/group_members.h"

namespace {

// The class variable that lists the missile load as pairs.
constexpr int resupply_missile_var = 3;
// Bay entry states: free, out, recalled, lost.
constexpr int16_t resupply_bay_free = 0;
constexpr int16_t resupply_bay_out = 1;
constexpr int16_t resupply_bay_recalled = 2;
constexpr int16_t resupply_bay_lost = 4;
// Below this engine level a unit cannot get home on its own.
constexpr uint8_t rescue_least_engines = 10;
// The group member flag of a damaged member.
constexpr uint32_t resupply_member_damaged = 2;

bool rescue_bay_out(const bay_entry& entry)
{
    return (entry.state == resupply_bay_out || entry.state == resupply_bay_recalled) && entry.craft != nullptr;
}

bool rescue_needed(const dynamic& unit)
{
    const bool stranded = unit.derelict != 0 || unit.disabled != 0 || unit.level_a < rescue_least_engines;
    return stranded && ai_is_live(&unit) && unit.towed_by == nullptr;
}

// Another sound unit of the same bays already has it in tow.
bool rescue_under_way(const dynamic& object, const dynamic& unit)
{
    for (int j = 0; j < object.n_fighters; ++j) {
        const dynamic* const other = object.bays[j].craft;
        if (!rescue_bay_out(object.bays[j]) || other == &unit || !ai_is_live(other))
            continue;
        if (other->disabled == 0 && other->derelict == 0 && other->towing == &unit)
            return true;
    }
    return false;
}

// One {count, missile class} pair of the class list; an entry of another shape loads nothing.
missile_entry resupply_pair(const class_value& pair)
{
    missile_entry entry;
    if (pair.type != CLASS_VALUE_STRUCT || pair.count < 2 || pair.payload.items == nullptr)
        return entry;
    const class_value& count = pair.payload.items[0];
    const class_value& kind = pair.payload.items[1];
    if (count.type == CLASS_VALUE_INT16 && count.payload.int16 > 0)
        entry.count = count.payload.int16;
    if (kind.type == CLASS_VALUE_CLASS && kind.payload.class_ref != nullptr)
        entry.type = kind.payload.class_ref->concrete_index;
    return entry;
}

}  // namespace

void dynamic::rearm_missiles()
{
    for (int i = 0; tubes != nullptr && objdef != nullptr && i < objdef->tube_count; ++i)
        tubes[i] = tube{};
    const class_var* const var = class_ref != nullptr ? class_find_var(class_ref, resupply_missile_var) : nullptr;
    if (var == nullptr || var->value.type != CLASS_VALUE_LIST)
        return;
    const int16_t length = var->value.count > 0 && var->value.payload.items != nullptr ? var->value.count : 0;
    // The load array holds n_missile_kinds entries: a longer list needs a new one.
    if (missile_load == nullptr || length > n_missile_kinds) {
        delete[] missile_load;
        missile_load = length > 0 ? new (std::nothrow) missile_entry[static_cast<size_t>(length)] : nullptr;
        if (length > 0 && missile_load == nullptr)
            alloc_failed("Dyn_ai", __LINE__);
    }
    n_missile_kinds = length;
    for (int i = 0; i < length; ++i)
        missile_load[i] = resupply_pair(var->value.payload.items[i]);
}

void dynamic::replace_lost_fighters()
{
    for (int j = 0; bays != nullptr && j < n_fighters; ++j) {
        if (bays[j].state == resupply_bay_lost) {
            bays[j].state = resupply_bay_free;
            bays[j].word = 0;
        }
    }
}

void dynamic::repair_all()
{
    set_disabled(false);
    shield = shield_max;
    hull = hull_max;
    level_a = 100;
    level_b = 100;
    health = 100;
    level_c = 100;
    derelict = 0;
    integrity_low = 100;
    if (group_member != nullptr)
        group_member->flags &= ~resupply_member_damaged;
}

void rescue_units(dynamic& object)
{
    for (int j = 0; object.bays != nullptr && j < object.n_fighters; ++j) {
        if (!rescue_bay_out(object.bays[j]))
            continue;
        dynamic* const unit = object.bays[j].craft;
        if (!rescue_needed(*unit) || rescue_under_way(object, *unit))
            continue;
        dynamic* const shuttle = launch_from_bays(object, nullptr, OBJTYPE_SHUTTLE, 0, 1);
        if (shuttle == nullptr)
            continue;
        unit->hold();
        if (unit->is_person())
            shuttle->order_recover(unit, 0);
        else
            shuttle->tow(unit, 0, &object, 0);
    }
}
