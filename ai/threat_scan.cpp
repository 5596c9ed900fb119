// The threat scan at the start of each think step: the contact list, and the reactions to hostile
// contacts (reports and shields of the player's craft, launches of bases, cover of soldiers).
#include <initializer_list>
#include <strings.h>

#include "ai/ai_links.h"
#include "ai/bay_launches.h"
#include "ai/item_manager.h"
#include "ai/target_choice.h"
#include "core/class_registry.h"
#include "mission/script_triggers.h"
#include "objects/craft_control.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/pilot_chatter.h"
#include "world/relations.h"

namespace {

// The last slot is included, so slots 0 to 16, seventeen in all, take the player fleet's path
// through the scan.
constexpr int scan_last_fighter_slot = 16;
// The tactical officer's crew position.
constexpr int scan_tactical_officer = 8;
constexpr uint8_t scan_least_health = 15;
// Two bits in one mask. The test compares the masked flags with zero, so either bit alone is
// enough to keep a station from sending persons out.
constexpr int16_t scan_region_crowded = 0x1800;
// Stances a person takes under threat; the heavy weapon kinds that are fired lying down.
constexpr int scan_crouch = 1;
constexpr int scan_prone = 2;
constexpr int scan_heavy_first = 12;
constexpr int scan_heavy_last = 14;
// Defenders a station keeps out.
constexpr int scan_station_defenders = 2;
constexpr int scan_marine_type = 7;
// Full shields.
constexpr int scan_shields_full = 2;

// These flags record presence, not numbers: ten hostile craft and one hostile craft give the same
// result.
struct scan_hostiles {
    bool craft = false;
    bool persons = false;
};

// The lower bound matters because slot is negative for objects that hold no slot; without it they
// would count as fleet craft.
bool scan_is_fleet_craft(const dynamic& o)
{
    return o.slot >= 0 && o.slot <= scan_last_fighter_slot;
}

// Entries of the contact list may be null, so every loop over contacts passes through this test
// before it dereferences one.
bool scan_hostile(const dynamic& o, const dynamic* c)
{
    return c != nullptr && is_hostile(&o, c, false);
}

// Must run before update_contacts, while the list still holds the previous scan's contacts.
// Hostile persons do not count here, only craft.
bool scan_had_hostile_craft(const dynamic& o)
{
    for (int i = 0; o.contacts != nullptr && i < o.n_contacts; ++i) {
        if (scan_hostile(o, o.contacts[i]) && !o.contacts[i]->is_person())
            return true;
    }
    return false;
}

scan_hostiles scan_contacts(const dynamic& o)
{
    scan_hostiles found;
    for (int i = 0; o.contacts != nullptr && i < o.n_contacts; ++i) {
        const dynamic* const c = o.contacts[i];
        if (!scan_hostile(o, c))
            continue;
        (c->is_person() ? found.persons : found.craft) = true;
    }
    return found;
}

// A missing gamer, an empty crew position, an inactive officer or one with another assignment all
// give false, and the command craft then neither raises shields nor arms by itself.
bool scan_tactical_officer_on_station()
{
    const PERSON_CLASS* const officer = gamer != nullptr ? gamer->crewMember(scan_tactical_officer) : nullptr;
    return officer != nullptr && officer->isActive() && officer->getAssignment() == ASSIGN_ON_STATION;
}

// Writes the setting straight into the craft's control block. A craft that is towing keeps its
// present setting, as does one without a control block.
void scan_raise_shields(dynamic& o)
{
    craft_control* const control = craft_control_of(&o);
    if (control != nullptr && !o.is_towing())
        control->shield_setting = static_cast<int16_t>(o.shield_max);
}

// The player's craft and person: the search report and a slower rhythm while nothing is seen, the
// alert when the first hostile craft shows up.
void scan_player_fleet(dynamic& o, bool had_hostile_craft)
{
    const scan_hostiles found = scan_contacts(o);
    if (!found.craft && !found.persons) {
        if (o.is_fighter_slot() && ai_on_mission_order(o))
            pilot_chatter(o.slot, "PILOT_SEARCHING");
        // The period has to grow before think_ms is tripled, because it adds twice the old value.
        // With both at 500, the period becomes 500 + 1000 = 1500 and think_ms 1500; in the other
        // order the period would reach 3500.
        o.think_period += 2 * o.think_ms;
        o.think_ms *= 3;
        return;
    }
    // A hostile craft in the previous list means the alert has already been given, so shields,
    // weapons and chatter are left as they are while the contact lasts.
    if (had_hostile_craft)
        return;
    if (o.is_command_craft() && scan_tactical_officer_on_station()) {
        scan_raise_shields(o);
        o.arm_weapons();
    } else if (o.is_fighter_slot()) {
        scan_raise_shields(o);
        o.arm_weapons();
        pilot_chatter(o.slot, found.craft ? "PILOT_ONE_HOSTILE" : "PILOT_MULTIPLE_HOSTILES");
    }
}

// Besides having bays, the object needs bit 0 of script_flag_c clear and a health of at least 15.
// The null test on bays also protects scan_units_out, which indexes the array without checking it.
bool scan_launches_units(const dynamic& o)
{
    return o.objdef->bay_count > 0 && o.bays != nullptr && (o.script_flag_c & 1) == 0 && o.health >= scan_least_health;
}

// Both radii are added to the distance, so large bodies must come closer to count. With a
// max_range of 10000 and radii of 200 and 50, the centres may be at most 9750 apart.
bool scan_in_reach(const dynamic& o, const dynamic& c)
{
    return ai_distance(o, c) + o.radius + c.radius <= o.objdef->max_range;
}

// Stops as soon as both kinds have been seen, since further contacts could not change the result.
scan_hostiles scan_threats_in_reach(const dynamic& o)
{
    scan_hostiles found;
    for (int i = 0; o.contacts != nullptr && i < o.n_contacts && !(found.craft && found.persons); ++i) {
        const dynamic* const c = o.contacts[i];
        if (!scan_hostile(o, c) || !scan_in_reach(o, *c))
            continue;
        (c->is_person() ? found.persons : found.craft) = true;
    }
    return found;
}

// A soldier under threat gets down: prone with a heavy weapon or when disabled, else crouched
// with its best weapon drawn.
void scan_take_cover(dynamic& p)
{
    // Someone afloat, on the seabed or steering round an obstacle keeps the present stance.
    if (p.is_afloat() || p.move_mode == MOVE_AVOID_COLLISION || p.move_mode == MOVE_ON_SEABED)
        return;
    // A person without items gets -1, the same path as having no weapon in hand: the best weapon
    // is drawn below before crouching.
    const int weapon = p.items != nullptr ? p.items->getWeapon() : -1;
    // This comes before the weapon draw, so a disabled person goes prone without changing weapons.
    // The heavy range includes both ends, 12 and 14.
    if (p.disabled != 0 || (weapon >= scan_heavy_first && weapon <= scan_heavy_last)) {
        p.fp_set_stance(scan_prone);
        return;
    }
    if (weapon < 0)
        p.fp_best_weapon(0);
    p.fp_set_stance(scan_crouch);
}

// Counts bay entries in state 1 that still point to an object. With persons false, every craft
// that is not a person counts, whatever its type, so other vehicles also use up the station's
// fighter allowance.
int scan_units_out(const dynamic& o, bool persons)
{
    int out = 0;
    for (int j = 0; j < o.n_fighters; ++j) {
        const bay_entry& entry = o.bays[j];
        if (entry.state == 1 && entry.craft != nullptr && entry.craft->is_person() == persons)
            ++out;
    }
    return out;
}

// Tops each kind up to two rather than launching two each time: with one craft already out it asks
// for one more, with two or more out for none.
void scan_station_guard(dynamic& o, const scan_hostiles& found)
{
    if (found.craft) {
        const int out = scan_units_out(o, false);
        if (out < scan_station_defenders)
            launch_from_bays(o, nullptr, OBJTYPE_FIGHTER, 0, scan_station_defenders - out);
    }
    if (found.persons && (o.region->flags & scan_region_crowded) == 0) {
        const int out = scan_units_out(o, true);
        if (out < scan_station_defenders)
            launch_from_bays(o, nullptr, scan_marine_type, 0, scan_station_defenders - out);
    }
}

// The list must end with a null pointer, which is what stops the loop. Case is ignored, and an
// object without a class or a class name matches nothing.
bool scan_class_named(const dynamic& o, const char* const* names)
{
    const char* const name = o.class_ref != nullptr ? o.class_ref->name : nullptr;
    for (int i = 0; name != nullptr && names[i] != nullptr; ++i) {
        if (strcasecmp(name, names[i]) == 0)
            return true;
    }
    return false;
}

// COMMS appears only in this list, so a building of that class sends persons against an attacker
// but not against a person busy elsewhere.
constexpr const char* scan_barracks_when_attacked[] = {"BARRACKS", "BUNKER", "BUNKER2", "CMD", "COMMS", nullptr};
constexpr const char* scan_barracks_when_busy[] = {"BARRACKS", "BUNKER", "BUNKER2", "CMD", nullptr};

bool scan_type_in(int type, std::initializer_list<int> types)
{
    for (const int t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// What the object sends against a contact that attacks it.
launch_counts scan_answer_attacker(dynamic& o, const dynamic& c)
{
    launch_counts n;
    const int own = ai_type_code(o);
    if (c.is_person()) {
        if ((scan_type_in(own, {25, 26, 27, 28}) || scan_class_named(o, scan_barracks_when_attacked)) &&
            can_deploy_marines(o))
            n.n[LAUNCH_KIND_PERSONS] = 2;
        return n;
    }
    // The answer depends on both types. A type 18 contact draws one unit of LAUNCH_KIND_19 from an
    // object of type 25 or 11, and a type 19 contact draws two fighters from type 11 alone.
    switch (ai_type_code(c)) {
    case 18: n.n[LAUNCH_KIND_19] = scan_type_in(own, {25, 11}) ? 1 : 0; break;
    case 19: n.n[LAUNCH_KIND_FIGHTERS] = own == 11 ? 2 : 0; break;
    case 22: n.n[LAUNCH_KIND_FIGHTERS] = scan_type_in(own, {11, 26}) ? 2 : 0; break;
    case 23:
        if (own == 26) {
            n.n[LAUNCH_KIND_FIGHTERS] = 2;
            n.n[LAUNCH_KIND_23] = 1;
        }
        break;
    case 24:
        if (own == 26)
            n.n[LAUNCH_KIND_24] = 1;
        else if (own == 24)
            n.n[LAUNCH_KIND_FIGHTERS] = 2;
        break;
    default: break;
    }
    return n;
}

// What the object sends against a contact busy with something else.
launch_counts scan_answer_busy(dynamic& o, const dynamic& c)
{
    launch_counts n;
    const int own = ai_type_code(o);
    if (c.is_person()) {
        // Compared with the answer to an attacker, type 11 joins the types that send persons and
        // type 27 drops out.
        if ((scan_type_in(own, {25, 26, 28, 11}) || scan_class_named(o, scan_barracks_when_busy)) &&
            can_deploy_marines(o))
            n.n[LAUNCH_KIND_PERSONS] = 2;
        return n;
    }
    const int type = ai_type_code(c);
    // Contact types 14, 28 and 26 get an answer only in this function; scan_answer_attacker has no
    // case for them.
    if (scan_type_in(type, {14, 18, 28}))
        n.n[LAUNCH_KIND_19] = own == 11 ? 1 : 0;
    else if (scan_type_in(type, {19, 22}))
        n.n[LAUNCH_KIND_FIGHTERS] = own == 11 ? 2 : 0;
    else if (scan_type_in(type, {23, 24}))
        n.n[LAUNCH_KIND_FIGHTERS] = scan_type_in(own, {24, 11}) ? 2 : 0;
    else if (type == 26)
        n.n[LAUNCH_KIND_FIGHTERS] = own == 24 ? 2 : 0;
    return n;
}

void scan_answer_contacts(dynamic& o)
{
    for (int i = 0; o.contacts != nullptr && i < o.n_contacts; ++i) {
        dynamic* const c = o.contacts[i];
        if (!scan_hostile(o, c) || !scan_in_reach(o, *c))
            continue;
        // Either pointer is enough: a contact that has this object as its order target counts as
        // attacking even while its current target is something else.
        const bool attacks = c->order_target == &o || c->target == &o;
        launch_against(o, c, attacks ? scan_answer_attacker(o, *c) : scan_answer_busy(o, *c));
    }
}

// Bases and the like launch against what comes into reach; persons take cover.
void scan_react(dynamic& o)
{
    // Persons skip the bay conditions, since their reaction is to take cover and needs no bays.
    if (!o.is_person() && !scan_launches_units(o))
        return;
    const scan_hostiles found = scan_threats_in_reach(o);
    if (!found.craft && !found.persons)
        return;
    if (o.is_person()) {
        scan_take_cover(o);
        return;
    }
    if (ai_type_code(o) == OBJTYPE_STATION)
        scan_station_guard(o, found);
    // A station comes here as well after topping up its guard, so the launches against single
    // contacts are requested on top of the standing defenders.
    scan_answer_contacts(o);
}

}  // namespace

// The order is fixed: the old contact list is examined first, update_contacts then refreshes it,
// and the reactions work on the new one. Munitions and objects with display flag bit 0 set leave
// before any of this, so their contacts are not refreshed here and script_fire_detect is not
// called.
void dynamic::scan_threats()
{
    if (objdef == nullptr || ai_type_has(*this, OBJDEF_FLAG_MUNITION) || (object_display_flags(this) & 1) != 0)
        return;
    const bool fleet_craft = scan_is_fleet_craft(*this);
    const bool had_hostile_craft = fleet_craft && scan_had_hostile_craft(*this);
    update_contacts();
    if (fleet_craft || slot == player_person_slot)
        scan_player_fleet(*this, had_hostile_craft);
    else
        scan_react(*this);
    script_fire_detect(this);
}
