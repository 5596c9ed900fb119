/*
 * Sends units out of an object's bays, against a threat or to search and destroy when there is
 * none. launch_from_bays does the launching: it first looks whether units already out can deal
 * with the threat, then launches from free entries, with one unit leading and the others escorting
 * it. launch_against works from counts per kind: it takes off the units already on the threat,
 * redirects untargeted ones, and asks launch_from_bays for the rest one at a time. Both rely on
 * the bay entries, whose state and craft tell which units are out.
 */
#include "ai/bay_launches.h"

#include <algorithm>
#include <cstdio>

#include "ai/ai_links.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/random.h"
#include "core/text_table.h"
#include "objects/launch_kinds.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "terrain/pte_planet_load.h"
#include "terrain/zone_queries.h"
#include "world/probes.h"
#include "world/relations.h"

namespace {

// Bay entry states.
constexpr int16_t bay_free = 0;
// State 2, which break_off sets on a recalled unit's entry, is neither free nor out in these
// tests, so such an entry is passed over.
constexpr int16_t bay_out = 1;
constexpr int16_t bay_serviced = 3;
constexpr int16_t bay_lost = 4;
// A unit already on the threat; beyond this many nothing more goes out.
constexpr int bay_units_on_threat = 2;
// Launches wait while the body level is below this.
constexpr uint8_t bay_least_health = 15;
// region.flags: crowded with persons or craft.
constexpr int16_t bay_region_crowded = 0x1800;
// Friendly persons one terrain scene holds before no more marines go out.
constexpr int bay_marines_per_scene = 8;
// The person type codes marines go out as: in space, and the two of a planet surface.
constexpr int bay_marine_space = 7;
// bay_marine_type draws one of these two at random on a surface: an odd draw gives 9, an even one
// 8.
constexpr int bay_marine_ground = 8;
constexpr int bay_marine_ground_alt = 9;

// Health 14 stops launches and 15 still allows them; the script bit stops them at any health.
bool bay_launches_off(const dynamic& from)
{
    return (from.script_flag_c & 1) != 0 || from.health < bay_least_health;
}

// A null threat matches the units that are out with no target, which is how launch_against finds
// those it can redirect.
bool bay_entry_out_on(const bay_entry& entry, const dynamic* threat)
{
    return entry.state == bay_out && entry.craft != nullptr && entry.craft->order_target == threat;
}

// Frees waiting entries whose time is up, and finds the units already on the threat: the last of
// them leads. True when enough are on it.
bool bay_threat_covered(dynamic& from, const dynamic* threat, dynamic*& lead)
{
    int on = 0;
    for (int j = 0; j < from.n_fighters; ++j) {
        bay_entry& entry = from.bays[j];
        // The comparison is strict: an entry whose word is 100 stays closed during minute 100 and
        // is freed from minute 101.
        if ((entry.state == bay_serviced || entry.state == bay_lost) && entry.word < game_minute) {
            entry.state = bay_free;
            entry.word = 0;
        }
        if (bay_entry_out_on(entry, threat)) {
            // The lead is set even when too few units are on the threat, so a unit launched
            // afterwards escorts the one already there.
            lead = entry.craft;
            ++on;
        }
    }
    return on >= bay_units_on_threat;
}

// An idle unit already out takes the threat instead of a new launch.
bool bay_retask_idle(dynamic& from, dynamic* threat)
{
    for (int j = 0; j < from.n_fighters; ++j) {
        bay_entry& entry = from.bays[j];
        if (entry.state == bay_out && entry.craft != nullptr && entry.craft->order_target == nullptr) {
            entry.craft->order_target = threat;
            return true;
        }
    }
    return false;
}

// Zero means no restriction for either filter; an index and a code that are both given must both
// match.
bool bay_entry_fits(const bay_entry& entry, int type_code, int type_index)
{
    if (entry.state != bay_free || (type_index != 0 && entry.craft_type != type_index))
        return false;
    if (type_code == 0)
        return true;
    // The index is checked against the table before it is used, so an entry with a craft type
    // outside it fits no specific type code.
    return entry.craft_type >= 0 && entry.craft_type < object_type_count &&
        object_types[entry.craft_type].type == type_code;
}

// The lead is passed by reference: the first unit without one fills it in, and the next units of
// the same launch then find it and become its escorts. If a unit was already on the threat, all
// the new ones escort that unit.
void bay_give_orders(dynamic& unit, dynamic*& lead, dynamic* threat)
{
    if (lead == nullptr) {
        lead = &unit;
        unit.order = threat != nullptr ? ORDER_STRIKE : ORDER_SAD;
        if (threat != nullptr)
            alliance_link(&unit, threat, true);
    } else {
        unit.order = ORDER_ESCORT;
        unit.leader = lead;
    }
    // Leader and escorts alike take as order target what set_target returns, not the threat
    // pointer itself.
    unit.order_target = unit.set_target(threat);
}

void bay_log_launch(const dynamic& from, const dynamic& unit, int j)
{
    if (debug_log == nullptr)
        return;
    std::fprintf(debug_log, unit.is_person() ? "%s marine %d launched\n" : "%s craft %d launched\n",
                 object_display_name(&from), j);
}

void bay_report(dynamic& from, const dynamic* threat)
{
    if (threat != nullptr)
        status_text_format("%s %s %s %s", object_display_name(&from), text_lookup("DYN_AI_LAUNCH"), text_lookup("AT"),
                           object_display_name(threat));
    else
        status_text_format("%s %s", object_display_name(&from), text_lookup("DYN_AI_LAUNCH"));
    probe_report_region(0, from.region);
}

// The type code a marine goes out as here.
int bay_marine_type(const dynamic& from)
{
    if (!ai_on_surface(from))
        return bay_marine_space;
    return (game_rand() & 1) != 0 ? bay_marine_ground_alt : bay_marine_ground;
}

// Indexed by launch_kind, so the order must follow that enum. The 0 stands in the persons' place
// and is not looked up, since marines get their code from bay_marine_type.
constexpr int bay_kind_codes[launch_kind_count] = {0, 18, 19, 22, 23, 24, 21, 20};

// Each unit of the kind that goes out escorts the launcher; the combat kinds search and destroy
// and strike the threat, the carriers search and destroy, the transports and shuttles only escort.
void bay_send_kind(dynamic& from, dynamic* threat, int kind, int count)
{
    for (int i = 0; i < count; ++i) {
        const int code = kind == LAUNCH_KIND_PERSONS ? bay_marine_type(from) : bay_kind_codes[kind];
        dynamic* const unit = launch_from_bays(from, threat, code, 0, 1);
        // Null ends this kind early: launches are off, nothing fitted, enough units are on the
        // threat, or an idle one took it.
        if (unit == nullptr)
            return;
        unit->escort(&from);
        if (kind == LAUNCH_KIND_21 || kind == LAUNCH_KIND_20)
            continue;
        unit->order_sad(-1, -1);
        if (threat != nullptr && kind != LAUNCH_KIND_24)
            unit->order_strike(threat);
    }
}

int bay_friendly_persons_in_scene(const dynamic& object, const pte_scene_placement* scene)
{
    int count = 0;
    for (dynamic* p = object.region->objects; p != nullptr; p = p->next) {
        if (p->is_person() && ai_is_live(p) && is_friendly(&object, p) && pte_find_scene_at(p->pos, pte_planet) == scene)
            ++count;
    }
    return count;
}

}  // namespace

// Persons are told apart before any type code is compared, so every person counts as one kind
// whatever its type.
launch_kind launch_kind_of(const dynamic& unit)
{
    if (unit.is_person())
        return LAUNCH_KIND_PERSONS;
    const int code = ai_type_code(unit);
    for (int k = LAUNCH_KIND_18; k < launch_kind_count; ++k) {
        if (bay_kind_codes[k] == code)
            return static_cast<launch_kind>(k);
    }
    return LAUNCH_KIND_NONE;
}

dynamic* launch_from_bays(dynamic& from, dynamic* threat, int type_code, int type_index, int count)
{
    // Munitions are refused as threats, so no unit is sent out after one.
    if (from.bays == nullptr || from.region == nullptr || bay_launches_off(from) ||
        (threat != nullptr && ai_type_has(*threat, OBJDEF_FLAG_MUNITION)))
        return nullptr;
    dynamic* lead = nullptr;
    // Only asked with a threat, since a null one would match every untargeted unit. Coverage is
    // tested first, so an idle unit is redirected only while fewer than two are on the threat.
    if (threat != nullptr && (bay_threat_covered(from, threat, lead) || bay_retask_idle(from, threat)))
        return nullptr;
    int launched = 0;
    for (int j = 0; j < from.n_fighters && launched < count; ++j) {
        if (!bay_entry_fits(from.bays[j], type_code, type_index))
            continue;
        dynamic* const unit = from.launch(from.region, LAUNCH_BAY, j, threat, 0, nullptr, 1.0f, -1);
        // A failed launch leaves the entry free and does not use up the count; the next entry is
        // tried.
        if (unit == nullptr)
            continue;
        // Once marked as out with its craft, the entry cannot be picked again and later calls
        // count the unit as on its threat.
        from.bays[j].craft = unit;
        from.bays[j].state = bay_out;
        bay_log_launch(from, *unit, j);
        bay_give_orders(*unit, lead, threat);
        ++launched;
    }
    if (launched > 0)
        bay_report(from, threat);
    // Can be non-null with nothing launched, when one unit was already on the threat.
    return lead;
}

// The counts come by value, so the caller's copy is untouched by the subtractions. Nonzero
// ai_flags without bit 4 prevent any action: 1 returns at once, while 0 and 5 go on.
void launch_against(dynamic& from, dynamic* threat, launch_counts counts)
{
    if (from.bays == nullptr || (from.ai_flags != 0 && (from.ai_flags & 4) == 0))
        return;
    for (int j = 0; j < from.n_fighters; ++j) {
        const bay_entry& entry = from.bays[j];
        const launch_kind kind = entry.craft != nullptr ? launch_kind_of(*entry.craft) : LAUNCH_KIND_NONE;
        // Asking for three fighters with one already on the threat leaves two; the floor of 0
        // keeps a surplus from turning negative.
        if (kind != LAUNCH_KIND_NONE && bay_entry_out_on(entry, threat))
            counts.n[kind] = std::max(counts.n[kind] - 1, 0);
    }
    // Untargeted units already out are used up before anything new is launched, each lowering the
    // count of its kind.
    for (int j = 0; j < from.n_fighters; ++j) {
        const bay_entry& entry = from.bays[j];
        const launch_kind kind = entry.craft != nullptr ? launch_kind_of(*entry.craft) : LAUNCH_KIND_NONE;
        if (kind == LAUNCH_KIND_NONE || !bay_entry_out_on(entry, nullptr) || counts.n[kind] == 0)
            continue;
        entry.craft->order_strike(threat);
        --counts.n[kind];
    }
    for (int kind = 0; kind < launch_kind_count; ++kind)
        bay_send_kind(from, threat, kind, counts.n[kind]);
}

bool can_deploy_marines(const dynamic& object)
{
    // The mask covers two bits, and either one is enough to refuse.
    if (object.region == nullptr || (object.region->flags & bay_region_crowded) != 0)
        return false;
    if (!ai_on_surface(object))
        return true;
    if (pte_planet == nullptr)
        return false;
    const pte_scene_placement* const scene = pte_find_scene_at(object.pos, pte_planet);
    // Seven friendly persons in the scene still allow another marine, eight do not.
    return scene != nullptr && bay_friendly_persons_in_scene(object, scene) < bay_marines_per_scene;
}
