/*
 * Brings craft and persons back aboard a carrier. recover_craft is the way in: it first settles
 * the player docking at, and a defector arriving at, a place that has no craft control of its own.
 * Otherwise recovery_take_aboard books the object into the gamer's records, and only when that
 * gives no refusal does recovery_leave_world take it out of the region. The records come first
 * because they can still say no; a refused craft stays outside and escorts the carrier. When the
 * recovered craft was the player's, his equipment and control move to the carrier last.
 */
#include <cstdint>

#include "core/region_table.h"
#include "core/text_table.h"
#include "mission/script_ids.h"
#include "mission/script_triggers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "ship/comm_messages.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "world/contact_list.h"
#include "world/craft_transit.h"
#include "world/transit_answers.h"
#include "world/transit_control.h"
#include "world/transit_craft.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int recovery_first_shuttle = 17;
constexpr int recovery_first_atv = 33;
constexpr int recovery_last_craft = 48;
constexpr int recovery_pod_speaker = 6;
constexpr int recovery_colour = 15;
constexpr int32_t recovery_charge_unit = 1000000;

// Where a person taken aboard sits and what he does there, by the carrier's slot kind.
struct recovery_seat {
    int16_t room;
    int16_t assignment;
};

constexpr int16_t recovery_bridge = 3;
constexpr int16_t recovery_first_cockpit = 59;
constexpr int16_t recovery_first_cabin = 75;
constexpr int16_t recovery_first_vehicle_cabin = 91;

// Rooms and assignments run in parallel within a kind, so the index in the kind is added to both
// bases: index 3 of kind 1 gives room 62 and ASSIGN_FC_PILOT + 3. Slot 0 is the bridge, and slots
// above 48 have no seat and give -1 twice.
recovery_seat recovery_seat_of(int slot)
{
    if (slot == 0)
        return {recovery_bridge, ASSIGN_ON_STATION};
    if (slot > recovery_last_craft)
        return {-1, -1};
    const int16_t n = static_cast<int16_t>(craft_slot_index_in_kind(slot));
    switch (craft_slot_kind(slot)) {
    case 1:
        return {static_cast<int16_t>(recovery_first_cockpit + n), static_cast<int16_t>(ASSIGN_FC_PILOT + n)};
    case 2:
        return {static_cast<int16_t>(recovery_first_cabin + n), static_cast<int16_t>(ASSIGN_SC + n)};
    default:
        return {static_cast<int16_t>(recovery_first_vehicle_cabin + n), static_cast<int16_t>(ASSIGN_OC + n)};
    }
}

bool recovery_player_in_room(int room)
{
    const PERSON_CLASS* const me = gamer->crewMember(0);
    return me != nullptr && me->getCurrentLocationId() == room;
}

// The player record now places the player's person in the craft of that slot.
void recovery_player_in_slot(int slot)
{
    gamer->craftType = craft_slot_kind(slot);
    gamer->craftIndex = static_cast<int16_t>(craft_slot_index_in_kind(slot));
}

int16_t recovery_charge(const craft_control& control)
{
    // The fraction is cut off, not rounded: a control charge of 99,999,999 is recorded as 99.
    return static_cast<int16_t>(control.charge_micro / recovery_charge_unit);
}

void recovery_docked_trigger(dynamic& craft, dynamic& carrier)
{
    script_fire_docked(&craft, static_cast<int16_t>(script_id_of(carrier.region, &carrier)));
}

// A defector reaches its new side: gone from the player's fleet for good.
void recovery_defector_arrives(dynamic& craft, craft_control& control)
{
    waypoint_set_reset(craft.slot);
    // No longer DEPLOY_DEFECTED, so a second recovery of the same craft stops at the stowed check
    // and the loss is not reported twice.
    control.deploy_state = DEPLOY_STOWED;
    if (craft.region != nullptr)
        craft.region->remove_object(&craft, true);
    craft.race = player_craft != nullptr ? player_craft->race : craft.race;
    craft.side = player_craft != nullptr ? player_craft->side : craft.side;
    // The gamer counts each kind from 0: slot 1 is fighter 0, slot 20 is shuttle 3.
    if (control.is_fighter != 0)
        gamer->fighterLost(craft.slot - 1);
    else if (control.is_shuttle != 0)
        gamer->shuttleLost(craft.slot - recovery_first_shuttle);
    craft.free_parts(false);
}

// The record takes the craft back; null when it docked, else why not.
const char* recovery_take_aboard(dynamic& carrier, dynamic& craft, const craft_control& control)
{
    const char* const failed = text_lookup("TRANSIT_DOCK_FAILED");
    const int slot = craft.slot;
    // Vehicles can only go into a shuttle. Slot 33 is vehicle 0 and carrier slot 17 is shuttle 0;
    // the command craft in slot 0 would give s = -17 and is refused.
    if (slot >= recovery_first_atv && slot <= recovery_last_craft) {
        const int v = slot - recovery_first_atv;
        const int s = carrier.slot - recovery_first_shuttle;
        if (s < 0 || s >= craft_records_per_kind)
            return failed;
        // Written before loadVehicle is asked, so the new charge stays in the record even when the
        // load is refused. Fighters and shuttles below keep the same order.
        gamer->vehicles[v].charge = recovery_charge(control);
        if (gamer->loadVehicle(v, s) != 0)
            return failed;
        recovery_docked_trigger(craft, carrier);
        // A player sitting in the vehicle now counts as being in the shuttle that holds it.
        if (recovery_player_in_room(recovery_first_vehicle_cabin + v))
            recovery_player_in_slot(s + recovery_first_shuttle);
        return nullptr;
    }
    if (control.is_fighter != 0) {
        const int f = slot - 1;
        // Only the pod comes back here: no charge is written and recoverFighter is not called, so
        // this branch cannot be refused.
        if (control.deploy_state == DEPLOY_POD) {
            comm_message(recovery_pod_speaker, text_lookup("DVV92AMO"), "DVV92AMO.WAV", 500, recovery_colour, 0);
            gamer->evacPodsRecovered(f);
        } else {
            gamer->fighters[f].charge = recovery_charge(control);
            if (const char* const refusal = gamer->recoverFighter(f))
                return refusal;
        }
        recovery_docked_trigger(craft, carrier);
        if (recovery_player_in_room(recovery_first_cockpit + f))
            recovery_player_in_slot(0);
        return nullptr;
    }
    if (control.is_shuttle != 0) {
        const int s = slot - recovery_first_shuttle;
        gamer->shuttles[s].charge = recovery_charge(control);
        if (const char* const refusal = gamer->recoverShuttle(s))
            return refusal;
        // A shuttle reports slot 0 as the place it docked, whichever carrier was passed in.
        recovery_docked_trigger(craft, craft_slots[0]);
        const uint8_t vehicle = gamer->shuttles[s].vehicle;
        // The player may ride in the shuttle or in the vehicle it carries. carried_none has to be
        // ruled out first because it is no vehicle number to build a room from.
        if (recovery_player_in_room(recovery_first_cabin + s) ||
            (vehicle != carried_none && recovery_player_in_room(recovery_first_vehicle_cabin + vehicle)))
            recovery_player_in_slot(0);
        return nullptr;
    }
    if (!craft.is_person())
        return failed;
    // A carrier without a craft slot has a negative one and is treated as slot 0, which seats the
    // person on the bridge.
    const int k = carrier.slot >= 0 ? carrier.slot : 0;
    const recovery_seat seat = recovery_seat_of(k);
    if (PERSON_CLASS* const person = gamer->crewMember(craft.crew_index)) {
        gamer->movePerson(person, seat.room);
        person->setAssignment(seat.assignment);
        person->setMission(0);
    }
    recovery_player_in_slot(k > recovery_last_craft ? 0 : k);
    return nullptr;
}

// Runs only after the records accepted the craft. DEPLOY_STOWED makes a later recover_craft return
// false, and the contact list is marked stale because it may still point at the removed object.
void recovery_leave_world(dynamic& craft, craft_control& control)
{
    waypoint_set_reset(craft.slot);
    control.deploy_state = DEPLOY_STOWED;
    if (craft.region != nullptr)
        craft.region->remove_object(&craft, true);
    craft.tow(nullptr, 0, nullptr, 0);
    craft.free_parts(true);
    contact_count = -1;
    radar_select_target(0);
}

// The player came aboard: his equipment and his control go to the carrier.
void recovery_player_to_carrier(dynamic& craft, dynamic& carrier)
{
    // The items change owner rather than being copied; clearing the craft's pointer keeps the two
    // from sharing one list.
    carrier.items = craft.items;
    craft.items = nullptr;
    transit_take_control_slot(carrier.slot);
    player_craft = &carrier;
}

}  // namespace

// True means the object has left the world: a defector that arrived or a craft taken aboard. The
// player's docking returns false although transit_dock_player may have accepted it, since that
// goes on by its own route.
bool dynamic::recover_craft(dynamic* craft)
{
    craft_control* const control = craft_control_of(craft);
    if (control == nullptr || gamer == nullptr)
        return false;
    if (craft_control_of(this) == nullptr) {
        if (craft == player_craft) {
            // transit_dock_player takes its target from the craft's control, so this must be set
            // before the call.
            control->target = this;
            transit_dock_player();
            return false;
        }
        if (control->deploy_state == DEPLOY_DEFECTED) {
            recovery_defector_arrives(*craft, *control);
            return true;
        }
    }
    if (control->deploy_state == DEPLOY_STOWED)
        return false;
    // The text doubles as the result: null means aboard, anything else is the reason shown to the
    // player.
    if (const char* const refusal = recovery_take_aboard(*this, *craft, *control)) {
        craft->order = ORDER_ESCORT;
        craft->ai_state = AI_STATE_PURSUE;
        craft->leader = this;
        comm_message(0, refusal, nullptr, 1000, recovery_colour, 0);
        return false;
    }
    // Noted before the removal, so the answer does not depend on what those calls do to
    // player_craft.
    const bool was_player = craft == player_craft;
    recovery_leave_world(*craft, *control);
    if (was_player)
        recovery_player_to_carrier(*craft, *this);
    return true;
}

void transit_stow_craft(dynamic* carrier, dynamic* craft)
{
    // The result is dropped; a refusal by the records has already been shown by recover_craft.
    carrier->recover_craft(craft);
}

void transit_recover_towed()
{
    dynamic* const towed = player_craft != nullptr ? player_craft->towing : nullptr;
    // The carrier is the command craft in slot 0, whichever craft does the towing, so slot 0
    // itself cannot be the towed one. When recover_craft returns false, the general failure
    // message follows any reason it gave.
    if (towed != nullptr && towed->slot > 0 && towed->slot < craft_slot_count && towed->status == STATUS_ACTIVE &&
        craft_slots[0].recover_craft(towed))
        return;
    comm_message(0, text_lookup("TRANSIT_RECOVERY_FAILED"), nullptr, 500, recovery_colour, 0);
}
