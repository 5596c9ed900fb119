#include "ai/craft_exit.h"

#include <cstdio>

#include "ai/item_manager.h"
#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/player_gear.h"
#include "world/craft_transit.h"

namespace {

constexpr int exit_person_slot = 66;
constexpr int exit_career_commander = 0;
constexpr int exit_career_space_marine = 9;
// The body type that belongs off a planet surface.
constexpr int exit_space_body = 2;
// objdef.flags of craft launched from a carrier.
constexpr int32_t exit_carried_craft = 0x20;

// Refusals are silent on screen; the debug log tells why the player stayed in the vehicle.
void exit_refused(const char* why)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Exit from craft refused: %s\n", why);
}

int exit_career()
{
    return gamer != nullptr ? gamer->career : -1;
}

bool exit_on_surface(const region* where)
{
    return where != nullptr && where->surface_kind != 0;
}

// The kit kept in the vehicle goes when its body does not fit the place; the person is equipped
// afresh on the way out.
void exit_drop_unfit_kit(dynamic& vehicle, bool surface)
{
    dvItemMgr* const items = vehicle.items;
    if ((items->bodyType() == exit_space_body) != surface)
        return;
    dvModel* const body = items->bodyModel();
    delete items;
    vehicle.items = nullptr;
    if (body != vehicle.model_instance)
        delete body;
}

bool exit_flying(const dynamic& vehicle)
{
    const objdef* const type = vehicle.type_record();
    const bool carried = type != nullptr && (type->flags & exit_carried_craft) != 0;
    return vehicle.on_ground == 0 && carried && !vehicle.is_afloat() && !vehicle.is_stranded();
}

// Whether the career lets the player step out of this vehicle here; a commander gets the gear of
// the place first.
bool exit_allowed(const dynamic& vehicle, bool surface, bool forced)
{
    const int career = exit_career();
    if (surface) {
        if (career == exit_career_commander && vehicle.items == nullptr)
            player_gear_apply(exit_career_commander, false);
        if (forced || !exit_flying(vehicle))
            return true;
        exit_refused("the craft is in the air");
        return false;
    }
    if (career == exit_career_commander)
        player_gear_apply(exit_career_space_marine, false);
    if (career != exit_career_commander && career != exit_career_space_marine) {
        exit_refused("the career has no space suit");
        return false;
    }
    if (vehicle.is_command_craft() || vehicle.is_shuttle_slot() ||
        (vehicle.is_fighter_slot() && career == exit_career_space_marine))
        return true;
    exit_refused("no hatch to space in this craft");
    return false;
}

void exit_set_up_person(craft_slot& person, dynamic& vehicle, bool surface)
{
    vehicle.items = nullptr;
    if (person.launcher != nullptr) {
        static_cast<craft_control&>(person).target = person.launcher;
        if (!person.launcher->is_command_craft())
            person.launcher->hold();
    }
    person.fp_flying = surface ? 0 : 1;
    person.last_collider = nullptr;
    person.grace_ms = 0;
    const PERSON_CLASS* const me = crew_member(0);
    person.fp_byte_c = static_cast<uint8_t>(me != nullptr ? me->getAilment() : 0);
    if (person.items == nullptr)
        return;
    person.items->setGait(GAIT_STOP);
    person.items->setGait(GAIT_WALK);
    if (person.items->getWeapon() == -1)
        person.fp_best_weapon(0);
    else
        person.fp_reset_weapon_pose();
}

// Team members holding position while they follow the player take up following him again.
void exit_rejoin_followers(dynamic& person)
{
    for (dynamic* other = person.region != nullptr ? person.region->objects : nullptr; other != nullptr;
         other = other->next) {
        if (other->leader_crew_ref == person.crew_index + 1 && other->order == ORDER_HOLD)
            other->escort(&person);
    }
}

}  // namespace

void player_exit_craft(::region* where, int forced)
{
    dynamic* const vehicle = player_craft;
    if (vehicle == nullptr || vehicle->is_player_person())
        return;
    const bool surface = exit_on_surface(where);
    if (vehicle->items != nullptr) {
        if (surface && vehicle->items->bodyType() == exit_space_body && exit_career() == exit_career_space_marine) {
            comm_message(0, text_lookup("SYS_CANNOT_EXIT_CRAFT"), "BEEP01.WAV", 1000, 15, 4);
            return;
        }
        exit_drop_unfit_kit(*vehicle, surface);
    }
    if (!exit_allowed(*vehicle, surface, forced != 0))
        return;
    craft_slot& person = craft_slots[exit_person_slot];
    if (!transit_launch(person, vehicle, where)) {
        exit_refused("the person could not be put outside");
        return;
    }
    exit_set_up_person(person, *vehicle, surface);
    exit_rejoin_followers(person);
}
