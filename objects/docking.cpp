#include <cstdint>
#include <cstdio>
#include <strings.h>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/nav_chart.h"
#include "core/object_types.h"
#include "mission/script_ids.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "objects/type_tables.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/markets.h"
#include "ship/person.h"
#include "world/contact_list.h"
#include "world/craft_transit.h"
#include "world/event_queue.h"
#include "world/relations.h"

namespace {

constexpr int dock_last_crew_id = 236;
constexpr int dock_first_shuttle_slot = 17;
constexpr int dock_first_vehicle_slot = 33;
constexpr int dock_shuttle_seats = 20;
constexpr int dock_vehicle_seats = 4;
constexpr int dock_no_occupant = 255;
// A bay craft being serviced until its available-again minute.
constexpr int16_t dock_bay_servicing = 3;
// Order-word bits of a pending supply order.
constexpr uint32_t dock_resupply_bits = RESUPPLY_MISSILES | RESUPPLY_FIGHTERS | RESUPPLY_REPAIR;
constexpr uint32_t dock_unload_bit = 0x10;
constexpr int dock_resupply_delay_minutes = 5;
constexpr int32_t dock_stay_for_good = -1;

bool dock_is_live(const dynamic* object)
{
    return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
}

int dock_type_code(const dynamic& object)
{
    return object.objdef != nullptr ? object.objdef->type : -1;
}

// Sides whose ships carry supplies to stations.
bool dock_supply_side(uint8_t side)
{
    return side == 1 || side == 2 || side == 9 || side == 13 || side == 15 || side == 18;
}

// The two order parameters as the one word a supply order keeps, the first in the low half.
uint32_t dock_order_word(const dynamic& object)
{
    return static_cast<uint32_t>(static_cast<uint16_t>(object.order_param)) |
           static_cast<uint32_t>(static_cast<uint16_t>(object.order_param2)) << 16;
}

// A shuttle has 20 seats, a ground vehicle 4; occupants are counted in order, so the craft has
// room while its last seat has nobody.
bool dock_seat_free(GAMER_CLASS& record, bool shuttle, int number)
{
    const int last_seat = shuttle ? record.shuttleOccupant(number, dock_shuttle_seats - 1)
                                  : record.vehicleOccupant(number, dock_vehicle_seats - 1);
    return last_seat == dock_no_occupant;
}

enum class dock_boarding { none, seated, no_room };

// A crew member on foot takes a seat in the fleet shuttle or vehicle it reached.
dock_boarding dock_board(const dynamic& member, const dynamic& craft)
{
    const bool shuttle = craft.is_shuttle_slot();
    if (gamer == nullptr || member.crew_index < 0 || member.crew_index > dock_last_crew_id ||
        !craft.in_player_fleet() || (!shuttle && !craft.in_atv_slots()))
        return dock_boarding::none;
    PERSON_CLASS* const person = gamer->crewMember(member.crew_index);
    if (person == nullptr)
        return dock_boarding::none;
    const int number = craft.slot - (shuttle ? dock_first_shuttle_slot : dock_first_vehicle_slot);
    if (!dock_seat_free(*gamer, shuttle, number))
        return dock_boarding::no_room;
    gamer->movePerson(person, number + (shuttle ? room_first_shuttle : room_first_vehicle));
    person->setAssignment(static_cast<int16_t>(number + (shuttle ? ASSIGN_SC : ASSIGN_OC)));
    return dock_boarding::seated;
}

// Frees the bay entry of a fighter back at its carrier; false when the goal keeps no entry of it.
bool dock_return_to_bay(dynamic& craft)
{
    dynamic* const carrier = craft.get_goal();
    if (!dock_is_live(carrier) || carrier->bays == nullptr)
        return false;
    for (int i = 0; i < carrier->n_fighters; ++i) {
        bay_entry& bay = carrier->bays[i];
        if (bay.craft != &craft)
            continue;
        const int32_t service_base = craft.objdef != nullptr ? craft.objdef->service_base : 0;
        // A wreck is serviced six times as long as a whole craft.
        const int32_t minutes = muldiv(service_base, 120 - craft.integrity, 120000);
        bay.craft = nullptr;
        bay.word = game_minute + minutes;
        bay.state = dock_bay_servicing;
        if (debug_log != nullptr)
            std::fprintf(debug_log, "%s fighter %d docked (ready in %d minutes)\n",
                         object_display_name(craft.launcher), i, minutes);
        return true;
    }
    return false;
}

// A supply ship of a supplying side restocks the market of the base the station stands for.
void dock_resupply_station(const dynamic& ship, const dynamic& station)
{
    if (ship.objdef == nullptr || !objdef_can_resupply(*ship.objdef) || !dock_supply_side(ship.side) ||
        !station.is_station())
        return;
    for (size_t i = 0; station.label_name != nullptr && i < nav_bases.size(); ++i) {
        if (strcasecmp(nav_bases[i].name.c_str(), station.label_name) == 0) {
            market_restock(static_cast<int>(i));
            if (debug_log != nullptr)
                std::fprintf(debug_log, "%s resupplied by %s\n", object_display_name(&station),
                             object_display_name(&ship));
            return;
        }
    }
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Resupply failed to find planet for %s\n", object_display_name(&station));
}

// The ship's cargo goes into the station's; kinds the station's list cannot hold stay aboard.
void dock_unload(dynamic& ship, dynamic& station)
{
    station.transfer_cargo(&ship, 0, 0);
}

// Carries out a pending supply order, which the order word holds, and clears it.
void dock_supply_order(dynamic& ship, dynamic& station)
{
    const uint32_t word = dock_order_word(ship);
    if (word == 0)
        return;
    if (debug_log != nullptr)
        std::fprintf(debug_log, "resupply of %s in progress\n", object_display_name(&station));
    if ((word & dock_resupply_bits) != 0) {
        const int32_t now = gamer != nullptr ? static_cast<int32_t>(gamer->getClock()) : game_minute;
        event_add(EVENT_RESUPPLY, &station, now + dock_resupply_delay_minutes, &minute_events, 0, 0,
                  static_cast<int32_t>(word));
    }
    if ((word & dock_unload_bit) != 0)
        dock_unload(ship, station);
    ship.order_param = 0;
    ship.order_param2 = 0;
}

// An object outside the fleet waits out its stay stowed, or leaves the world without one.
void dock_settle(dynamic& object)
{
    if (object.in_player_fleet()) {
        object.docked_stay_ms = 0;
        return;
    }
    if (object.docked_stay_ms == 0) {
        object.vanish();
        return;
    }
    object.dormant_ms = object.docked_stay_ms == dock_stay_for_good ? INT32_MAX : object.docked_stay_ms;
    object.status = STATUS_STOWED;
    contact_count = -1;
    object.docked_stay_ms = dock_stay_for_good;
}

}  // namespace

bool dynamic::is_station() const
{
    return dock_type_code(*this) == OBJTYPE_STATION;
}

void dynamic::dock(dynamic* other)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%s attempting dock with %s\n", object_display_name(this), object_display_name(other));
    if (other == nullptr)
        return;
    if (status != STATUS_ACTIVE) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "dock rejected because %s is not operational \n", object_display_name(this));
        return;
    }
    if (slot >= 1 && slot <= 48) {
        if (is_shuttle_slot() && !check_tow_docking(other))
            return;
        effects_stop();
        transit_stow_craft(other, this);
        return;
    }
    if (dock_board(*this, *other) == dock_boarding::no_room) {
        hold();
        return;
    }
    script_fire_docked(this, static_cast<int16_t>(script_id_of(region, other)));
    if (is_towing())
        towing->dock(other);
    towed_by = nullptr;
    towing = nullptr;
    if (!dock_return_to_bay(*this))
        dock_resupply_station(*this, *other);
    dock_supply_order(*this, *other);
    dock_settle(*this);
}

bool dynamic::check_tow_docking(dynamic* goal)
{
    if (!is_shuttle_slot() || goal == nullptr)
        return true;
    if (!goal->is_command_craft() || !is_towing() || towing->slot > 0)
        return true;
    dynamic* const towed = towing;
    status_text_format("SC-%d Cannot dock while towing %s", slot - 16, object_short_name(towed));
    comm_message(0, status_text, "BEEP01.WAV", 1000, 15, 0, "BEEP02.WAV");
    if (goal == towed)
        hold();
    else
        escort(goal);
    return false;
}

bool dynamic::tow_is_recovery(const dynamic* towed, const dynamic* goal) const
{
    return towed != nullptr && goal != nullptr && towed != goal && is_towing() && dock_is_live(towed) &&
           dock_type_code(*towed) != OBJTYPE_CARGO && dock_is_live(goal) && !towed->in_player_fleet() &&
           towed->status == STATUS_ACTIVE && !is_hostile(this, goal, false);
}
