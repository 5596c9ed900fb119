/*
 * Carries a hit through to its effects on the object struck. hit() sends live objects on to
 * take_damage() and wears down the hit points of the others unless they are flagged
 * indestructible. take_damage() first settles who gets the credit, then follows one of three
 * paths: units in the ATV list are charged to their team record, slots 0 to 66 go to the slot
 * methods of dynamic, and other objects lose shield, hull and levels here. Destruction ends in
 * kill(); a world object that survives goes through damage_reactions(), which needs its lowest
 * integrity from before the hit.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "effects/effects_manager.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/damage_split.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/type_tables.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/team_record.h"
#include "sound/frame_sound.h"
#include "world/contact_list.h"
#include "world/relations.h"

namespace {

constexpr uint32_t damage_indestructible = 0x1000000;
// objdef.flags of a weapon munition, for crediting its launcher.
constexpr int32_t damage_munition_flags = 0x6800;
constexpr const char* damage_reason = "Excessive Damage";
// A hull below this still spreads damage as if it had this much.
constexpr int damage_hull_reference = 200;
constexpr int damage_pain_sounds = 3;
constexpr float damage_pulse_strength = 250.0f;
constexpr int damage_flash_ms = 500;
// Counted from the start of a flash: 500 ms of red leave at least 1000 ms before the next.
constexpr int damage_flash_spacing_ms = 1500;
constexpr uint32_t damage_flash_red = 0xFF0000FF;
constexpr int damage_external_view = 31;
constexpr int damage_last_player_slot = 66;
// An index into atv_units serves as the index into gamer->teams too, so both need this many
// entries.
constexpr int damage_atv_units = 16;

struct damage_credit {
    dynamic* object = nullptr;     // who the kill and the grudge count for
    const char* culprit = nullptr; // the name in the log line
};

bool damage_in_play(const dynamic* object)
{
    return object != nullptr && object->status == STATUS_ACTIVE;
}

// A round or a mine counts for whoever fired it; a live attacker for itself.
damage_credit damage_credit_for(dynamic* attacker, const char* culprit)
{
    damage_credit credit{nullptr, culprit != nullptr ? culprit : ""};
    if (attacker == nullptr)
        return credit;
    credit.culprit = object_display_name(attacker);
    const objdef* const own = attacker->motion_def;
    // Either bit of the munition flags is enough. With no launcher recorded the credit stays null
    // here, and the next test gives it to the munition itself if it is live.
    if ((attacker->flags & DYN_FLAG_LIGHT) != 0 && own != nullptr &&
        ((own->flags & damage_munition_flags) != 0 || objdef_is_mine(*own)))
        credit.object = attacker->launcher;
    if (credit.object == nullptr && (attacker->flags & DYN_FLAG_LIVE) != 0)
        credit.object = attacker;
    return credit;
}

int damage_atv_unit_of(const dynamic& object)
{
    const craft_control* const control = craft_control_of(&craft_slots[0]);
    for (int i = 0; control != nullptr && i < damage_atv_units; ++i) {
        if (control->atv_units[i] == &object)
            return i;
    }
    return -1;
}

bool damage_is_player_slot(const dynamic& object)
{
    return object.slot >= 0 && object.slot <= damage_last_player_slot;
}

void damage_grudge(dynamic& object, int amount, const dynamic* credited)
{
    if (amount == 0 || credited == nullptr || credited != player_craft || is_hostile(&object, player_craft, false))
        return;
    if (relation_node* const node = alliance_link(&object, player_craft, false))
        node->tally += amount;
}

// What passed the shield goes mostly to the hull; a worn or small hull lets more reach the levels.
void damage_split_hull(int passed, int hull, int& hull_part, int& sub_part)
{
    hull_part = 0;
    sub_part = 0;
    // A hit the shield took whole leaves nothing to divide (and nothing to draw a share of).
    if (passed <= 0)
        return;
    const int hull_ref = std::max(hull, damage_hull_reference);
    // With 50 passed and a hull of 400, a draw of 40 gives 40 * 200 / 400 = 20 for the levels and
    // 30 for the hull; with a hull of 200 or less the whole draw of 40 counts.
    sub_part = game_rand() % passed * damage_hull_reference / hull_ref;
    hull_part = std::min(passed - sub_part, hull);
    // What the hull cannot hold spills over to the levels, so the parts add up to what passed: 50
    // passed, a draw of 10 and a hull of 15 give 15 and 35.
    sub_part = passed - hull_part;
}

// The hull and the levels of a world object; true when the hit destroys it.
bool damage_hull_and_levels(dynamic& object, int hull_part, int sub_part)
{
    object.hull = std::max(object.hull - hull_part, 0);
    const objdef* const type = object.type_record();
    // For a person health alone decides; the other levels and is_wrecked() are not consulted.
    if (type != nullptr && objdef_is_person(*type)) {
        object.health = static_cast<uint8_t>(std::max(object.health - sub_part, 0));
        return object.health == 0;
    }
    // A step may draw an empty level and change nothing; the loop goes on until the harm is used
    // up or all four levels are empty, which means destruction.
    while (sub_part > 0) {
        if (!object.damage_subsystem_step(sub_part))
            return true;
    }
    // The object is in play here, so only the type's levels (or its hull) decide.
    return object.is_wrecked();
}

bool damage_world_object(dynamic& object, int amount, bool bypass_shield)
{
    const shield_split split = split_at_shield(amount, object.shield, bypass_shield);
    bool destroyed = false;
    // An invulnerable object still loses shield, since only the hull and levels are guarded.
    if (object.invulnerable == 0) {
        int hull_part = 0;
        int sub_part = 0;
        damage_split_hull(split.passed, object.hull, hull_part, sub_part);
        destroyed = damage_hull_and_levels(object, hull_part, sub_part);
    }
    object.shield = std::max(object.shield - split.shield_part, 0);
    const int16_t before = object.integrity;
    object.update_integrity();
    if (object.integrity != before)
        contact_refresh_colour(&object);
    return destroyed;
}

// When the last damage flash began, in game_ms; a new game's clock starting again allows the next.
int damage_flash_started_ms = -damage_flash_spacing_ms;

void damage_flash_screen(const dynamic& object)
{
    if (&object != player_craft || (object.region != nullptr && object.region->surface_kind != 0) ||
        view_mode == damage_external_view)
        return;
    // A raider's volley lands hit after hit: flashing on each, the screen would stay red while a
    // fight lasts, so a hit flashes only once the last damage flash is well over.
    if (game_ms >= damage_flash_started_ms && game_ms - damage_flash_started_ms < damage_flash_spacing_ms)
        return;
    damage_flash_started_ms = game_ms;
    screen_flash_ms = damage_flash_ms;
    screen_flash_colour = damage_flash_red;
}

// The first matching kind takes the hit; a slot that matches none is left undamaged and counts as
// surviving.
bool damage_slot(dynamic& object, int amount, bool bypass_shield)
{
    if (object.is_person())
        return object.damage_person_slot(amount, bypass_shield);
    if (object.is_fighter_slot())
        return object.damage_fighter_slot(amount, bypass_shield);
    if (object.is_shuttle_slot())
        return object.damage_shuttle_slot(amount, bypass_shield);
    if (object.slot >= 33 && object.slot <= 48)
        return object.damage_vehicle_slot(amount, bypass_shield);
    if (object.is_command_craft())
        return object.damage_command_craft(amount, bypass_shield);
    return false;
}

void damage_pain(dynamic& object, bool from_player)
{
    if (!object.is_person() || (object.items != nullptr && object.items->isDead()))
        return;
    char pain[24];
    std::snprintf(pain, sizeof pain, "player_pain%d.wav", game_rand() % damage_pain_sounds + 1);
    // The player's own body hit plays at once; other pain sounds are skipped while pain_ms is not
    // zero.
    if (from_player && &object == player_craft)
        play_sound("PLAYER_BODYHIT.WAV", pain, nullptr, 0, 1.0f, 0);
    else if (object.pain_ms == 0)
        play_sound(pain, nullptr, &object, 0, 1.0f, 0);
    object.hit_reaction(0);
    if (&object == player_craft)
        effects_manager.startDamagePulse(damage_pulse_strength);
}

}  // namespace

// The two parts add up to the amount. A hit of 50 on a shield of 20 gives 20 and 30, a hit equal
// to the shield takes it all and passes nothing, and a bypassing hit gives 0 and 50.
shield_split split_at_shield(int amount, int shield, bool bypass_shield)
{
    if (bypass_shield)
        return {0, amount};
    if (amount < shield)
        return {amount, 0};
    return {shield, amount - shield};
}

void dynamic::hit(int amount, dynamic* attacker, const char* culprit, bool bypass_shield, bool from_player)
{
    // Every caller means harm; a negative amount from bad data would charge shields and mend hulls.
    amount = std::max(amount, 0);
    if (!damage_in_play(attacker))
        attacker = nullptr;
    if (status != STATUS_ACTIVE)
        return;
    if ((flags & DYN_FLAG_LIVE) != 0) {
        take_damage(amount, attacker, culprit, bypass_shield, from_player);
        if (is_person())
            return;
    } else if ((object_display_flags(this) & damage_indestructible) == 0) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%d unit hit on %s by %s\n", amount, object_display_name(this),
                         attacker != nullptr ? object_display_name(attacker) : (culprit != nullptr ? culprit : ""));
        // Only a result below zero kills: 10 points hit by 10 leave 0 and the object stands, and
        // the next hit of 1 destroys it.
        const int left = hit_points - amount;
        if (left < 0) {
            hit_points = 0;
            if (attacker != nullptr && debug_log != nullptr)
                std::fprintf(debug_log, "exploding culprit %s %d\n", object_display_name(attacker), attacker->status);
            kill(attacker, true, damage_reason);
        } else {
            hit_points = static_cast<uint8_t>(left);
        }
    }
    if (this == player_craft)
        play_sound("HIT_NO_SHIELD1.WAV", nullptr, this, 0, 1.0f, 0);
}

void dynamic::take_damage(int amount, dynamic* attacker, const char* culprit, bool bypass_shield, bool from_player)
{
    // As for a hit: no negative harm.
    amount = std::max(amount, 0);
    if (!damage_in_play(attacker))
        attacker = nullptr;
    if (status != STATUS_ACTIVE)
        return;
    const damage_credit credit = damage_credit_for(attacker, culprit);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%d unit hit on %s by %s\n", amount, object_display_name(this), credit.culprit);

    if (const int unit = damage_atv_unit_of(*this); unit >= 0) {
        // A unit already destroyed takes no more, which keeps kill() from running again for it.
        if (gamer == nullptr || gamer->teams[unit].state == CRAFT_DESTROYED)
            return;
        if (amount > 0)
            gamer->damageTeam(unit, amount);
        // damageTeam() may have changed the state, so it is read again. Clearing the entry after
        // the kill keeps a later lookup from finding this object as a unit.
        if (gamer->teams[unit].state == CRAFT_DESTROYED) {
            kill(credit.object, true, damage_reason);
            craft_control_of(&craft_slots[0])->atv_units[unit] = nullptr;
        }
        return;
    }
    cloak_disturbed();
    damage_grudge(*this, amount, credit.object);

    const bool player_slot = damage_is_player_slot(*this);
    bool destroyed = false;
    if (!player_slot) {
        // Taken before the hit changes it, because the reactions look for thresholds crossed
        // between the old and new values. A hit of 0 does no damage but still runs them.
        const int old_low = integrity_low;
        if (amount != 0)
            destroyed = damage_world_object(*this, amount, bypass_shield);
        if (!destroyed)
            damage_reactions(*this, credit.object, old_low);
    } else {
        damage_flash_screen(*this);
        destroyed = damage_slot(*this, amount, bypass_shield);
    }

    if (destroyed) {
        hull = 0;
        kill(credit.object, !player_slot, damage_reason);
    } else {
        damage_pain(*this, from_player);
    }
    // Runs after kill() too, so the object must stay readable through that call.
    if (crew_index >= 0) {
        if (PERSON_CLASS* const member = crew_member(crew_index))
            member->setHealth(static_cast<int8_t>(integrity & 0xFF));
    }
}

bool dynamic::damage_subsystem_step(int& remaining)
{
    // False tells the caller that harm is left with nothing to take it.
    if (level_b == 0 && level_c == 0 && level_a == 0 && health == 0)
        return false;
    uint8_t* const levels[] = {&level_b, &level_c, &level_a, &health};
    uint8_t& level = *levels[game_rand() % 4];
    // A level of 30 against 50 drops to 0 and leaves 20 for the next step; against 30 it drops to
    // 0 and ends the hit. The harm must be positive.
    if (level < remaining) {
        remaining -= level;
        level = 0;
    } else {
        level = static_cast<uint8_t>(level - remaining);
        remaining = 0;
    }
    return true;
}
