/*
 * Handles the player's wish to dock with the object his craft has targeted. transit_dock_player
 * puts the target in dock_target, dock_request_valid decides whether it may be docked with at all,
 * and dock_by_kind chooses the route: a base with its questions and screens, a landing request, or
 * boarding at once. The range and cloak checks announce their own refusals, so a failed check
 * counts as handled and only a false result brings the general invalid message. dock_kind_of sets
 * dock_station on the way, and the station route relies on it.
 */
#include "world/dock_request.h"

#include <cmath>
#include <cstdio>
#include <strings.h>

#include "core/class_registry.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/status_text.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "sound/frame_sound.h"
#include "world/dock_target.h"
#include "world/landing_holds.h"
#include "world/relations.h"

// Not cleared when a later object turns out to be no station, so it can still name an earlier one.
// It belongs to dock_target only after dock_kind_of has returned DOCK_KIND_STATION for that
// target.
dynamic* dock_station = nullptr;

namespace {

constexpr int dock_class_var_station = 24;
constexpr int dock_person_slot = 66;
constexpr int dock_first_shuttle = 17;
constexpr int dock_first_atv = 33;
constexpr int dock_last_craft = 48;
constexpr int dock_no_pilot = 255;
constexpr int dock_ship_computer = 0;
constexpr int dock_flight_officer = 2;
constexpr int dock_colour = 15;
constexpr int dock_check_delay_ms = 1100;
constexpr int dock_person_margin = 1;
constexpr int dock_craft_margin = 500;
constexpr const char* dock_beep = "BEEP12.WAV";
// The station types, in the order they are tried.
constexpr int16_t dock_station_types[] = {OBJTYPE_STATION, OBJTYPE_BASE, OBJTYPE_CARRIER, 28};

bool dock_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

int dock_object_type(const dynamic& object)
{
    const objdef* const def = object.type_record();
    return def != nullptr ? def->type : -1;
}

bool dock_labelled(const dynamic& object, const char* label)
{
    const char* const text = object.label_text(false);
    return text != nullptr && strcasecmp(text, label) == 0;
}

// Slot 0 is the command craft, 1 to 16 are fighters, 17 to 32 shuttles and 33 to 48 vehicles. Any
// other slot gives DOCK_KIND_NONE, which lets dock_kind_of go on to its label and type tests.
int dock_player_craft_kind(int slot)
{
    if (slot == 0)
        return DOCK_KIND_COMMAND_CRAFT;
    if (slot >= 1 && slot < dock_first_shuttle)
        return DOCK_KIND_FIGHTER;
    if (slot >= dock_first_shuttle && slot < dock_first_atv)
        return DOCK_KIND_SHUTTLE;
    if (slot >= dock_first_atv && slot <= dock_last_craft)
        return DOCK_KIND_ATV;
    return DOCK_KIND_NONE;
}

bool dock_is_person(const dynamic* craft)
{
    return craft != nullptr && craft->slot == dock_person_slot;
}

void dock_refuse(const char* key)
{
    comm_message(dock_ship_computer, text_lookup(key), dock_beep, dock_check_delay_ms, dock_colour, 0);
}

void dock_invalid()
{
    comm_message(dock_ship_computer, text_lookup("TRANSIT_INVALID_DOCK_TARGET"), dock_beep, 500, dock_colour, 0);
}

// The craft boards its target as a passenger: no landing clearance, taken aboard at once.
void dock_board(dynamic& craft)
{
    craft.launcher = dock_target;
    if (craft_control* const control = craft_control_of(&craft))
        control->landing_hold_ms = 0;
    transit_begin_recovery(craft.slot, dock_target);
}

bool dock_checks_pass()
{
    // Stops at the first failure, so the player hears one reason: range before cloak.
    return transit_dock_range_ok() && transit_dock_cloak_ok();
}

void dock_greet_base(const dynamic& craft, const char* command_craft_key)
{
    if (craft.slot == 0)
        comm_message(dock_ship_computer, text_lookup(command_craft_key), nullptr, 1250, dock_colour, 0);
    else
        queue_sound("DVV14.WAV", 1250);
}

// What every base dock shares once it is accepted: the dock location, a quiet panel, the craft the
// player arrives in; then the questions, or the base screens when there are none.
void dock_at_base(const dynamic& craft, const char* location, void (*arrive)())
{
    // Stored before any question is put, because the base screen may open only after the answer
    // and reads its location from here.
    std::snprintf(gamer->dockLocation, sizeof gamer->dockLocation, "%s", location);
    comm_messages_flush();
    gamer->craftType = craft_slot_kind(craft.slot);
    gamer->craftIndex = static_cast<int16_t>(craft_slot_index_in_kind(craft.slot));
    // At most one question is open at a time; after a capture question, transit_capture_answer
    // sees to the delivery. Once a question is asked, its answer handler opens the screens, so
    // arrive must not run as well.
    if (!transit_ask_capture() && !transit_ask_deliver())
        arrive();
}

// False when the request is invalid; true when it was handled (or stopped by a check that said so).
bool dock_by_kind(dynamic& craft)
{
    const bool person = dock_is_person(&craft);
    switch (dock_kind_of(dock_target)) {
    case DOCK_KIND_HQ:
        if (person)
            return false;
        if (dock_checks_pass()) {
            dock_greet_base(craft, "TRANSIT_GHQ_DOCK_DV");
            dock_at_base(craft, "GALCOMHQ", transit_dock_at_hq);
        }
        return true;
    case DOCK_KIND_STATION: {
        if (person)
            return false;
        if (!dock_checks_pass())
            return true;
        const int station_type = dock_object_type(*dock_station);
        // The command craft cannot dock at a base or carrier that smaller craft may use. This
        // comes after the range check, so from afar the player is told about the range first.
        if (craft.slot == 0 && (station_type == OBJTYPE_BASE || station_type == OBJTYPE_CARRIER))
            return false;
        dock_greet_base(craft, "TRANSIT_GHQ_DOCK_OTHER");
        if (const char* const name = station_name_of(dock_station))
            dock_at_base(craft, name, transit_dock_at_station);
        return true;
    }
    case DOCK_KIND_COMMAND_CRAFT:
        if (craft.slot == 0)
            return false;
        // A person boards the command craft without the range and cloak checks made in the other
        // boarding cases; a craft needs them and then asks for a landing.
        if (person)
            dock_board(craft);
        else if (dock_checks_pass())
            transit_request_landing(craft.slot);
        return true;
    case DOCK_KIND_SHUTTLE: {
        const bool atv = craft.slot >= dock_first_atv && craft.slot <= dock_last_craft;
        if (!atv && !person)
            return false;
        if (!dock_checks_pass())
            return true;
        const int shuttle = dock_target->slot - dock_first_shuttle;
        // A shuttle holds one vehicle, so a second is turned away, while a person may still board.
        // Slot 19 is shuttle 2 and is shown as SC-3. The result is true because the player has
        // been told why.
        if (atv && gamer->shuttles[shuttle].vehicle != carried_none) {
            status_text_format("SC-%d %s", shuttle + 1, text_lookup("TRANSIT_ATV_DOCK_CONFLICT"));
            comm_message(dock_ship_computer, status_text, nullptr, 1000, dock_colour, 0);
            return true;
        }
        dock_board(craft);
        return true;
    }
    case DOCK_KIND_ATV:
        if (!person)
            return false;
        if (dock_checks_pass())
            dock_board(craft);
        return true;
    case DOCK_KIND_FIGHTER:
        // A person may board only a fighter that has no pilot; fighter 0 is slot 1.
        if (!person || gamer->fcPilot(dock_target->slot - 1) != dock_no_pilot)
            return false;
        if (dock_checks_pass())
            dock_board(craft);
        return true;
    default:
        // From the command craft the player may call one of his own craft home.
        if (craft.slot == 0 && dock_target->slot >= 1 && dock_target->slot < craft_slot_count) {
            dock_target->break_off();
            return true;
        }
        return false;
    }
}

bool dock_request_valid(const dynamic& craft, const dynamic& target)
{
    if (target.status != STATUS_ACTIVE)
        return false;
    if (!is_hostile(&craft, &target, true))
        return true;
    const bool derelict = (target.derelict & 1) != 0;
    // A hostile target can still be docked with when it is derelict and its capture timer is not
    // running, the same terms on which transit_ask_capture puts its question. The debug log lifts
    // the timer.
    return derelict && (target.capture_timer == 0 || debug_log != nullptr);
}

}  // namespace

bool within_reach(const dynamic& a, const dynamic& b, double margin)
{
    const double dx = a.pos.x - b.pos.x;
    const double dy = a.pos.y - b.pos.y;
    const double dz = a.pos.z - b.pos.z;
    // The margin is the gap between the two spheres, not between the centres: radii of 40 and 300
    // with a margin of 500 allow centres up to 840 apart, that limit included.
    return std::sqrt(dx * dx + dy * dy + dz * dz) <= margin + double{a.radius} + double{b.radius};
}

const char* station_name_of(const dynamic* object)
{
    if (object == nullptr || object->class_ref == nullptr)
        return nullptr;
    const class_var* const var = class_find_var(object->class_ref, dock_class_var_station);
    if (var == nullptr || var->value.type != CLASS_VALUE_TEXT || var->value.payload.text == nullptr ||
        var->value.payload.text[0] == '\0')
        return nullptr;
    // Points into the class data; dock_at_base copies it before the questions and screens need it.
    return var->value.payload.text;
}

int dock_kind_of(const dynamic* object)
{
    if (object == nullptr)
        return DOCK_KIND_NONE;
    const bool live = dock_live(object);
    // The slot counts only for a live object; a dead one goes on to the tests below.
    if (live && object->slot >= 0 && object->slot < craft_slot_count) {
        if (const int kind = dock_player_craft_kind(object->slot); kind != DOCK_KIND_NONE)
            return kind;
    }
    const int item_type = object->region_item_type();
    if (item_type >= REGION_ITEM_PLANET && item_type <= REGION_ITEM_BODY3)
        return DOCK_KIND_PLANET;
    // The labels are compared without regard to case and before the live test, so these two kinds
    // are found on objects that are not live as well.
    if (dock_labelled(*object, "GALCOMHQ"))
        return DOCK_KIND_HQ;
    if (dock_labelled(*object, "COMMAND CRAFT"))
        return DOCK_KIND_COMMAND_CRAFT;
    if (!live)
        return DOCK_KIND_NONE;
    const int type = dock_object_type(*object);
    for (const int16_t station_type : dock_station_types) {
        if (type == station_type && station_name_of(object) != nullptr) {
            // A side effect for any caller: asking about another station replaces the one
            // remembered here.
            dock_station = const_cast<dynamic*>(object);
            return DOCK_KIND_STATION;
        }
    }
    return DOCK_KIND_NONE;
}

bool transit_dock_range_ok()
{
    if (dock_target == nullptr || player_craft == nullptr)
        return false;
    if (debug_log != nullptr || cheats_enabled != 0)
        return true;
    const bool person = dock_is_person(player_craft);
    // A person has to be within 1 of touching the target, a craft within 500.
    if (within_reach(*player_craft, *dock_target, person ? dock_person_margin : dock_craft_margin))
        return true;
    dock_refuse(person ? "TRANSIT_FP_DOCK_RANGE_EXCEEDED" : "TRANSIT_DOCK_RANGE_EXCEEDED");
    return false;
}

bool transit_dock_cloak_ok()
{
    // A missing player craft passes here, but dock_checks_pass has already refused it in the range
    // check.
    if (player_craft == nullptr || player_craft->cloak == 0)
        return true;
    dock_refuse("TRANSIT_DOCK_CLOAKED");
    return false;
}

void transit_dock_player()
{
    dynamic* const craft = player_craft;
    craft_control* const control = craft_control_of(craft);
    if (control == nullptr || gamer == nullptr)
        return;
    dynamic* const target = control->target;
    if (target == nullptr) {
        comm_message(dock_flight_officer, text_lookup("DVV81KFO"), "DVV81KFO.WAV", 500, dock_colour, 0);
        return;
    }
    // A target that is no longer live ends the request without a message, and dock_target keeps
    // its old value.
    if (!dock_live(target))
        return;
    // Set before the checks below, since dock_by_kind and the range check read dock_target and not
    // the control.
    dock_target = target;
    if (!dock_request_valid(*craft, *target) || !dock_by_kind(*craft))
        dock_invalid();
}
