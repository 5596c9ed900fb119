/*
 * Equips persons on foot, restocks them and decides which weapon kind they hold. fp_equip creates
 * the item manager once, over a crew member's own inventory or over a cargo array filled from the
 * object class, and later calls only complete what is missing. The armour carried caps hull, both
 * when equipping and when restocking. fp_best_weapon asks fp_best_kind for a usable kind and hands
 * it to fp_select_item, which changes the weapon and resets the gait.
 */
#include "ai/person_setup.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "ai/item_manager.h"
#include "ai/person_loadout.h"
#include "core/diagnostics.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int setup_flying_kind = 23;
constexpr int setup_first_restocked = 1;
constexpr int setup_last_restocked = 23;
// Searched from the front, and the first usable kind wins, so the order of the numbers is the
// preference.
constexpr int setup_best_order[] = {5, 6, 7, 10, 11, 8, 9, 12, 13, 14, 15, 16, 17};
constexpr int setup_heavy_order[] = {18, 19, 20, 21, 22};
constexpr int setup_side_arm_order[] = {1, 2, 3, 4};

struct armor_limit {
    const char* code;
    int limit;
};

// Heaviest first: the heaviest armour carried sets the limit.
constexpr armor_limit armor_limits[] = {
    {"ITM_FPI_ARMOR_HVY", 100},
    {"ITM_FPI_ARMOR_MED", 75},
    {"ITM_FPI_ARMOR_LGT", 50},
    {"ITM_FPI_ARMOR_KEV", 25},
};

// Type 7 gives body 2, types 8, 9 and 34 to 37 give body 1, and the rest, including a missing type
// record, give body 0.
int setup_body_type(int type)
{
    if (type == 7)
        return 2;
    return type == 8 || type == 9 || (type >= 34 && type <= 37) ? 1 : 0;
}

bool setup_swimming(const dynamic& person)
{
    return person.move_mode == MOVE_SUNK || person.move_mode == MOVE_FLOATING;
}

// Writes to debug_log and reads item_defs without testing either, so callers must check first.
void setup_inventory_dump(const int16_t* inventory)
{
    for (int id = 0; id < item_def_count; ++id)
        if (inventory[id] != 0)
            std::fprintf(debug_log, "%5d:%.21s\n", inventory[id], item_defs[id].name);
    std::fprintf(debug_log, "-----------------------------------------\n");
}

}  // namespace

int person_armor_limit(const int16_t* inventory)
{
    // The first match ends the search: an inventory with both ITM_FPI_ARMOR_LGT and
    // ITM_FPI_ARMOR_KEV gives 50, not 75.
    for (const armor_limit& armor : armor_limits) {
        const int id = item_id_by_code(armor.code);
        // An unknown code reads as item 0, which is no armour.
        if (inventory != nullptr && id > 0 && id < item_def_count && inventory[id] > 0)
            return armor.limit;
    }
    return 0;
}

int fp_shots_missing(const dvItemMgr& items, int kind, int mode)
{
    const WeaponDef* const def = item_mgr_weapon(kind);
    if (def == nullptr || mode < 0 || mode >= def->mode_count || mode >= weapon_mode_max)
        return 0;
    const int packs = items.shotsAvailable(kind, mode);
    const int loaded = items.loadedShots(kind, mode);
    if (packs < 0 || loaded == ITEM_UNLIMITED)
        return 0;
    // Packs are converted to shots before comparing: 2 packs of 30 and 15 loaded make 75, so a
    // max_load of 120 leaves 45 missing. A total above the most gives 0, never a negative count.
    const int total = packs * def->modes[mode].value2 + loaded;
    return std::max(def->modes[mode].max_load - total, 0);
}

void fp_full_restock(dynamic& person)
{
    int16_t* const inventory = person.items != nullptr ? person.items->inventory() : nullptr;
    person.hull = person_armor_limit(inventory);
    // Index 0, the player's crew record, is left out here, although fp_equip accepts it.
    PERSON_CLASS* const crew = person.crew_index > 0 ? crew_member(person.crew_index) : nullptr;
    if (crew != nullptr) {
        crew->clearFlags(PERSON_RADIATED | PERSON_INFECTED);
        crew->setHealth(100);
        crew->setAilment(0);
    }
    person.integrity = 100;
    person.integrity_low = 100;
    person.health = 100;
    person.fp_word_a = 0;
    person.choke_timer = 0;
    person.set_disabled(false);
    if (person.items == nullptr)
        return;
    for (int kind = setup_first_restocked; kind <= setup_last_restocked; ++kind) {
        const WeaponDef* const def = item_mgr_weapon(kind);
        for (int mode = 0; def != nullptr && person.items->has(kind) && mode < def->mode_count; ++mode)
            if (!(kind == 1 && mode == 1))
                person.items->addShots(kind, mode, fp_shots_missing(*person.items, kind, mode));
    }
    person.medkit_half = 0;
    person.fp_byte_i = 0;
    person.fp_medkits_used = 0;
    for (const auto& [code, count] : {std::pair{"ITM_MEDPAK", 2}, std::pair{"ITM_ARMOR_REPAIR_UNIT", 1}}) {
        const int id = item_id_by_code(code);
        if (inventory != nullptr && id > 0 && id < item_def_count)
            inventory[id] = static_cast<int16_t>(count);
    }
}

bool fp_item_usable(const dvItemMgr& items, int kind, int mode)
{
    return items.has(kind) && mode != -1 &&
           (items.loadedShots(kind, mode) > 0 || items.shotsAvailable(kind, mode) != 0);
}

void dynamic::fp_equip()
{
    const ::objdef* const type = type_record();
    const int body_type = setup_body_type(type != nullptr ? type->type : 0);
    PERSON_CLASS* const crew = crew_index >= 0 ? crew_member(crew_index) : nullptr;
    // Without a region, or in one without a surface, the person flies, which makes fp_best_kind
    // consider kind 23 alone.
    if (region == nullptr || region->surface_kind == 0)
        fp_flying = 1;
    air_ms = air_capacity();
    const bool person = type != nullptr && objdef_is_person(*type);
    if (items == nullptr) {
        items = new dvItemMgr;
        if (crew != nullptr) {
            if (debug_log != nullptr && debug_level > 1) {
                std::fprintf(debug_log, "--------- Inventory for person id: %2d --\n", crew_index);
                setup_inventory_dump(crew->inventory);
            }
            items->setup(crew->inventory, crew_index == 0, body_type, this);
        } else {
            // The trailing () zeroes the new array; person_loadout_fill adds to the counts it
            // finds, so they must start defined.
            if (cargo_full == nullptr)
                cargo_full = new int16_t[item_def_count]();
            person_loadout_fill(cargo_full, class_ref);
            if (debug_log != nullptr && debug_level > 1 && item_defs != nullptr) {
                std::fprintf(debug_log, "--------- Inventory for NPC Person %s ------\n", object_display_name(this));
                setup_inventory_dump(cargo_full);
            }
            items->setup(cargo_full, false, body_type, this);
        }
        if (person)
            items->setBodyModel(get_model_instance());
    } else {
        // A person that already has a manager keeps its inventory; no second loadout is drawn on
        // top of the first.
        if (items->bodyModel() == nullptr)
            items->setBodyModel(get_model_instance());
        if (items->owner() == nullptr)
            items->setOwner(this);
    }
    // Armour is only lowered to the limit, never raised: with a limit of 50, a hull of 100 becomes
    // 50 and one of 30 stays 30.
    const int limit = person_armor_limit(items->inventory());
    if (hull > limit)
        hull = limit;
    if (person)
        items->attachGear();
}

int fp_best_kind(const dvItemMgr& items, bool flying, bool swimming)
{
    if (flying)
        return fp_item_usable(items, setup_flying_kind, 0) ? setup_flying_kind : -1;
    if (swimming)
        return -1;
    for (const int kind : setup_best_order)
        if (fp_item_usable(items, kind, 0))
            return kind;
    // These are the kinds fp_light_weapon calls heavy, which fp_set_stance puts away when a person
    // lies down; offering them to a prone person would undo that.
    if (items.stance() != STANCE_PRONE)
        for (const int kind : setup_heavy_order)
            if (fp_item_usable(items, kind, 0))
                return kind;
    for (const int kind : setup_side_arm_order)
        if (fp_item_usable(items, kind, 0))
            return kind;
    return -1;
}

void dynamic::fp_best_weapon(int flag)
{
    (void)flag;
    if (items == nullptr)
        return;
    const int kind = fp_best_kind(*items, fp_flying != 0, setup_swimming(*this));
    // With nothing usable the current weapon stays in hand, because a kind of -1 would put it
    // away.
    if (kind >= 0)
        fp_select_item(kind, 0);
}

int dynamic::fp_select_item(int kind, int mode)
{
    if (items == nullptr)
        return -1;
    if (is_afloat() || move_mode == MOVE_SUNK) {
        items->selectWeapon(-1);
        return -1;
    }
    // Set ahead of the early returns below, so a thrown kind is noted even when the held weapon
    // does not change.
    fp_selected = item_kind_thrown(kind) && items->has(kind) && fp_throw_ms == 0 ? kind : -1;
    const bool swimming = setup_swimming(*this);
    // A kind of -1 skips these refusals, so a swimmer can still put the weapon away. Asking for
    // the kind already held returns here, before its mode is looked at.
    if (kind != -1) {
        const bool commander_aloft = is_player_person() && gamer != nullptr && gamer->career == 0 &&
                                     on_ground == 0 && kind != setup_flying_kind;
        if (swimming || kind == items->heldKind() || commander_aloft)
            return items->getWeapon();
    }
    items->selectWeapon(kind < 0 ? -1 : kind);
    if (mode >= 0 && mode != items->currentMode())
        items->cycleMode();
    if (!swimming) {
        // 255 is the standing movement code of the gait functions; it goes with the stop gait so
        // that the two agree after a change of weapon.
        fp_move_state = 255;
        fp_anim = items->setGait(GAIT_STOP);
    }
    return items->getWeapon();
}
