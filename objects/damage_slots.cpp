/*
 * Takes hits on the player's own people and craft. The four craft methods differ only in the
 * slots_kind and asset class they hand to slots_damage_craft(); slots_take() splits the hit
 * between shield, hull and rest for craft and people alike. The craft path then brings the hull
 * armour into line with the hull, sends the rest to one picked system, works out integrity anew
 * and sounds the alarms against the values remembered from before. Each damage method returns true
 * when the hit was fatal and leaves the killing to its caller.
 */
#include <algorithm>
#include <cstdint>

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/text_table.h"
#include "objects/display_levels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/craft_systems.h"
#include "objects/damage_split.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/pilot_chatter.h"
#include "ship/ship_systems.h"
#include "sound/frame_sound.h"

namespace {

// How a kind of the player's vehicles takes damage.
struct slots_kind {
    int hull_system;     // the hull armour, whose health follows the hull
    int reactor_system;  // -1: the craft ends only with its hull armour
    int hull_share;      // percent of what passed the shield that the hull takes
    bool scrambles_displays;
    bool fighter;
};

constexpr slots_kind slots_command_craft{63, -1, 30, true, false};
constexpr slots_kind slots_fighter{15, 6, 25, true, true};
constexpr slots_kind slots_shuttle{11, 3, 25, false, false};
constexpr slots_kind slots_vehicle{13, 5, 10, false, false};
constexpr int slots_person_hull_share = 90;
// The most one hit can take from a body or from a picked system.
constexpr int slots_part_max = 100;
constexpr int slots_hit_flash_ms = 500;
constexpr int slots_critical_integrity = 35;
constexpr int slots_shield_reserve_scale = 50000;

struct slots_parts {
    int passed = 0;  // what passed the shield
    int rest = 0;    // what the hull left for the body or the systems
};

bool slots_invulnerable(const dynamic& object)
{
    return object.invulnerable != 0 || invulnerable != 0;
}

// Shield, then the hull's share of what passed it; the parts are applied as 16-bit values.
slots_parts slots_take(dynamic& object, int amount, bool bypass_shield, int hull_share)
{
    const shield_split split = split_at_shield(amount, object.shield, bypass_shield);
    slots_parts parts{split.passed, 0};
    int hull_part = 0;
    if (!slots_invulnerable(object)) {
        // A hit of 100 on a fighter with a shield of 40 passes 60: 25 percent, 15, goes to the
        // hull if it has that much and 45 to the systems. An invulnerable target keeps rest at 0
        // but passed still holds the 60, so its displays are scrambled all the same.
        hull_part = std::min(muldiv(split.passed, hull_share, 100), object.hull);
        parts.rest = split.passed - hull_part;
    }
    object.shield -= static_cast<int16_t>(split.shield_part);
    object.hull = std::max(object.hull - static_cast<int16_t>(hull_part), 0);
    return parts;
}

bool slots_damage_craft(dynamic& object, const slots_kind& kind, const AssetClass* craft_class, int amount,
                        bool bypass_shield)
{
    int count = 0;
    ship_system* const systems = craft_systems_of(object.slot, count);
    craft_control* const control = craft_control_of(&object);
    // Without both records the hit is dropped whole, before even the shield is touched.
    if (systems == nullptr || control == nullptr)
        return false;
    // Fighters remember their lowest integrity, the others the present one; both have to be read
    // before the hit changes them.
    const int remembered = kind.fighter ? object.integrity_low : object.integrity;
    const int old_shield = object.shield;
    const slots_parts parts = slots_take(object, amount, bypass_shield, kind.hull_share);
    if (kind.scrambles_displays && parts.passed > 0)
        randomize_display_levels(object.slot, parts.passed);
    // Picked before the hull armour is damaged below, and even when nothing is left for a system.
    const int picked = craft_pick_damaged_system(craft_class, count);

    const ship_system& hull_system = systems[kind.hull_system];
    const int old_hull_level = ship_system_health(hull_system);
    // The armour loses the gap between its health and the hull's percentage: hull 150 of 200 is
    // 75, so armour at 90 is given 15. A hull_max of 0 would divide by zero.
    if (object.hull_max != 0)
        craft_system_damage(object.slot, kind.hull_system, old_hull_level - object.hull * 100 / object.hull_max);
    const int system_part = std::min(parts.rest, slots_part_max);
    if (system_part > 0 && picked >= 0) {
        craft_system_damage(object.slot, picked, system_part);
        control->hit_system = picked;
        control->hit_flash_ms = slots_hit_flash_ms;
    }
    const int new_hull_level = ship_system_health(hull_system);
    object.integrity = static_cast<int16_t>(object.systems_health());
    object.integrity_low = std::min(object.integrity_low, object.integrity);

    // integrity_low does not rise here, so the pilot speaks on the hit that takes it from 35 or
    // more to below 35, not on those after it.
    if (kind.fighter && remembered >= slots_critical_integrity && object.integrity_low < slots_critical_integrity)
        pilot_chatter(object.slot, text_lookup("PILOT_CRITICAL_SYSTEMS"));
    object.damage_alarms(old_hull_level, remembered, old_shield, new_hull_level);

    // A negative reactor index must not be used on the systems array, so this returns first.
    if (kind.reactor_system < 0)
        return new_hull_level == 0;
    const int16_t* const state = craft_record_state(object.slot);
    const bool lost = state != nullptr && *state == CRAFT_DESTROYED;
    if (lost && !kind.fighter)
        control->deploy_state = 0;
    return new_hull_level <= 0 || ship_system_health(systems[kind.reactor_system]) <= 0 || lost;
}

const AssetClass* slots_class_of(const dynamic& object)
{
    return object.asset_class();
}

// A voice pair of the alarm table, queued with its expiry in game minutes.
struct slots_alarm {
    const char* first;
    int first_expiry;
    const char* second;
    int second_expiry;
};

constexpr slots_alarm slots_hull_low{"DVV15.WAV", 1000, "DVV18.WAV", 10000};
constexpr slots_alarm slots_integrity_fell{"KLAXXON.WAV", 2000, "DVV4.WAV", 2000};
constexpr slots_alarm slots_integrity_critical{"KLAXXON.WAV", 2000, "DVV18.WAV", 2000};
constexpr slots_alarm slots_shield_low{"DVV15.WAV", 1000, "DVV20.WAV", 10000};
constexpr slots_alarm slots_shield_gone{"DVV15.WAV", 1000, "DVV29.WAV", 10000};
constexpr slots_alarm slots_command_craft_lost{"KLAXXON.WAV", 2000, "DVV31.WAV", 10000};
constexpr slots_alarm slots_fighter_lost{"KLAXXON.WAV", 2000, "DVV9.WAV", 10000};

void slots_sound(const slots_alarm& alarm)
{
    queue_sound(alarm.first, alarm.first_expiry);
    queue_sound(alarm.second, alarm.second_expiry);
}

}  // namespace

bool dynamic::damage_person_slot(int amount, bool bypass_shield)
{
    const slots_parts parts = slots_take(*this, amount, bypass_shield, slots_person_hull_share);
    const int body_part = std::min(parts.rest, slots_part_max);
    PERSON_CLASS* const member = crew_member(crew_index);
    // The shield and hull have already taken their part; without a crew record the person
    // survives.
    if (member == nullptr)
        return false;
    // A fatal blow leaves the crew record's last health as it was.
    if (member->getHealth() < body_part)
        return true;
    // Health 30 hit by 30 gets here, records 0 and is fatal too; 31 would have returned above.
    const int8_t left = static_cast<int8_t>(member->getHealth() - body_part);
    member->setHealth(left);
    integrity = left;
    integrity_low = std::min<int16_t>(integrity_low, left);
    return left < 1;
}

bool dynamic::damage_fighter_slot(int amount, bool bypass_shield)
{
    return slots_damage_craft(*this, slots_fighter, slots_class_of(*this), amount, bypass_shield);
}

bool dynamic::damage_shuttle_slot(int amount, bool bypass_shield)
{
    return slots_damage_craft(*this, slots_shuttle, slots_class_of(*this), amount, bypass_shield);
}

bool dynamic::damage_vehicle_slot(int amount, bool bypass_shield)
{
    return slots_damage_craft(*this, slots_vehicle, slots_class_of(*this), amount, bypass_shield);
}

bool dynamic::damage_command_craft(int amount, bool bypass_shield)
{
    return slots_damage_craft(*this, slots_command_craft, player_asset_class(), amount, bypass_shield);
}

void dynamic::damage_alarms(int old_hull_level, int old_integrity, int old_shield, int new_hull_level)
{
    if (this == player_craft) {
        // True when there was a shield before the hit, so the shield alarms fall silent once it is
        // down.
        const bool shield_fell = old_shield != 0;
        if (old_hull_level > 24 && new_hull_level < 25)
            slots_sound(slots_hull_low);
        if (integrity < old_integrity)
            slots_sound(slots_integrity_fell);
        // Not tied to a crossing: it sounds on each hit that leaves integrity at 10 or less.
        if (integrity <= 10)
            slots_sound(slots_integrity_critical);
        if (shield <= 10 && shield_fell)
            slots_sound(slots_shield_low);
        if (shield == 0 && shield_fell)
            slots_sound(slots_shield_gone);
        if (shield == 0 && shield_fell && new_hull_level == 0 && old_hull_level != 0) {
            if (is_command_craft())
                slots_sound(slots_command_craft_lost);
            else if (is_fighter_slot())
                slots_sound(slots_fighter_lost);
        }
    }
    // Done for any craft with a control record, not just the player's: a shield of 50 out of 200
    // gives a reserve of 12500, and a shield_max of 0 gives 0.
    if (craft_control* const control = craft_control_of(this))
        control->shield_reserve = shield_max != 0 ? std::max(muldiv(shield, slots_shield_reserve_scale, shield_max), 0) : 0;
}
