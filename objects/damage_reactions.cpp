/*
 * Decides how an object outside the player's slots behaves after a hit it survived, and holds the
 * disabling and abandon timer of dynamic. damage_reactions() runs its steps in turn: break off or
 * treat itself, report the attack, fire the damage-level trigger, disable, abandon. The limits are
 * compared with integrity_low, and disabling also with its value before the hit. Disabling comes
 * before abandoning because set_disabled() clears derelict, which the abandon step may then set
 * again.
 */
#include "ai/item_manager.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "mission/script_triggers.h"
#include "objects/damage_split.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "objects/type_tables.h"
#include "world/probes.h"
#include "world/relations.h"

namespace {

// Integrity below which an AI craft gives up its attack; one near its launcher holds on longer.
constexpr int reactions_break_off = 35;
constexpr int reactions_break_off_near_launcher = 25;
constexpr int reactions_disabled = 15;
constexpr int reactions_abandon = 15;
constexpr int reactions_abandon_station = 25;
// Five minutes.
constexpr int reactions_abandon_ms = 300000;
// fp_action codes: the medkit's two steps and the step after them.
constexpr int reactions_medkit_action = 13;
constexpr int reactions_medkit_last_action = 15;
constexpr int reactions_medkit_item = 25;
constexpr int reactions_probe_report_kind = 2;
constexpr uint8_t reactions_never_abandon = 0x02;
constexpr uint8_t reactions_fx_weapons = 0x04 | 0x08;

int reactions_type_code(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return type != nullptr ? type->type : -1;
}

bool reactions_is_munition(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return type != nullptr && objdef_is_munition(*type);
}

bool reactions_has_medkit(dynamic& person)
{
    return person.medkit_half == 1 || person.cargo_count(reactions_medkit_item) >= 1;
}

void reactions_break_off_if_weak(dynamic& object)
{
    if (object.order == 0)
        return;
    const bool near_launcher = object.launcher != nullptr && object.launcher->region == object.region;
    // The limit itself holds: at 30 a lone craft breaks off, while one in its launcher's region
    // fights on until it is below 25.
    if (object.integrity_low >= (near_launcher ? reactions_break_off_near_launcher : reactions_break_off))
        return;
    if (object.is_person()) {
        // Treatment already under way is left to go on.
        if (object.fp_action >= reactions_medkit_action && object.fp_action <= reactions_medkit_last_action)
            return;
        // A hurt person with a medkit at hand treats itself rather than run.
        if (object.fp_action == 0 && reactions_has_medkit(object)) {
            object.fp_gesture(reactions_medkit_action, 0);
            return;
        }
    }
    object.break_off();
}

void reactions_report_attack(dynamic& object, dynamic* credited)
{
    if (credited == nullptr || object.attack_reported != 0 || !is_hostile(&object, credited, false))
        return;
    const int attacker_type = reactions_type_code(*credited);
    // These attackers return before attack_reported is set, so a later attack by another kind is
    // still reported.
    if (attacker_type == OBJTYPE_PROBE || attacker_type == OBJTYPE_SHUTTLE)
        return;
    object.attack_reported = 1;
    script_fire_under_attack(&object);
    status_text_format("%s %s %s %s", object_display_name(&object), text_lookup("DYNAMIC_UNDER_ATTACK"),
                       text_lookup("BY"), object_display_name(credited));
    probe_report_region(reactions_probe_report_kind, object.region);
}

void reactions_disable_if_crippled(dynamic& object, int old_low)
{
    // Acts only on the hit that crosses the limit: 20 to 12 disables, 12 to 5 does nothing more.
    if (old_low <= reactions_disabled || object.integrity_low > reactions_disabled)
        return;
    const objdef* const type = object.type_record();
    // Of the munitions only mines can be disabled.
    if (type != nullptr && objdef_is_munition(*type) && !objdef_is_mine(*type))
        return;
    object.set_disabled(true);
    object.effects_stop();
    object.start_abandon_countdown();
    script_fire_disabled(&object);
}

bool reactions_crew_may_leave(const dynamic& object)
{
    switch (reactions_type_code(object)) {
    case OBJTYPE_CARGO:
    case OBJTYPE_MINE:
    case OBJTYPE_PROBE:
    case OBJTYPE_ASTEROID:
        return false;
    default:
        return !reactions_is_munition(object) && object.group_member == nullptr;
    }
}

void reactions_abandon_if_crippled(dynamic& object)
{
    if (object.capture_timer != 0 || (object.derelict & reactions_never_abandon) != 0)
        return;
    // A station at 20 is abandoned while still working, since disabling waits for 15. There is no
    // crossing test, so a further hit below the limit starts the countdown afresh.
    const int limit = reactions_type_code(object) == OBJTYPE_STATION ? reactions_abandon_station : reactions_abandon;
    if (object.integrity_low > limit || !reactions_crew_may_leave(object))
        return;
    object.start_abandon_countdown();
    // A person gets the countdown but is not marked derelict.
    if (!object.is_person())
        object.derelict = 1;
}

bool reactions_abandon_exempt(const dynamic& object)
{
    return object.in_player_fleet() || object.has_script_id();
}

}  // namespace

void damage_reactions(dynamic& object, dynamic* credited, int old_low)
{
    reactions_break_off_if_weak(object);
    reactions_report_attack(object, credited);
    if (object.integrity_low != old_low)
        script_fire_damage_level(&object, old_low, object.integrity_low);
    reactions_disable_if_crippled(object, old_low);
    reactions_abandon_if_crippled(object);
}

// Disabling cuts the object's ties: target, tow, relations, contacts and weapon targets. Enabling
// brings none of them back and only stands a person up.
void dynamic::set_disabled(bool on)
{
    disabled = on ? 1 : 0;
    if (!on) {
        if (is_person())
            fp_set_stance(STANCE_STAND);
        return;
    }
    if (is_person())
        fp_set_stance(STANCE_PRONE);
    fx_flags = static_cast<uint8_t>(fx_flags & ~reactions_fx_weapons);
    set_target(nullptr);
    towing = nullptr;
    derelict = 0;
    while (relations != nullptr) {
        // The next link is read before its node is deleted; the list belongs to the object and
        // ends up empty.
        relation_node* const next = relations->next;
        delete relations;
        relations = next;
    }
    for (int i = 0; contacts != nullptr && i < n_contacts; ++i)
        contacts[i] = nullptr;
    // The leading :: names the type, as plain objdef here means the member.
    const ::objdef* const type = type_record();
    // The count comes from the type record, so the array must be at least that long.
    for (int i = 0; type != nullptr && turrets != nullptr && i < type->turret_count; ++i)
        turrets[i].target = nullptr;
    for (int i = 0; type != nullptr && tubes != nullptr && i < type->tube_count; ++i)
        tubes[i].target = nullptr;
}

void dynamic::start_abandon_countdown()
{
    if (!reactions_abandon_exempt(*this))
        abandon_ms = reactions_abandon_ms;
}

void dynamic::renew_abandon_countdown()
{
    // Zero means no countdown is running, and renewing does not start one.
    if (abandon_ms != 0 && disabled != 0 && derelict != 0 && !reactions_abandon_exempt(*this))
        abandon_ms = reactions_abandon_ms;
}
