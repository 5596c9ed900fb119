/*
 * Settles how a craft in slots 0 to 16 moves once it has entered orbit, going by its order, and
 * reports the outcome when the craft is the player's own.
 */
#include "world/craft_transit.h"

#include "core/text_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"

namespace {

constexpr int orbit_last_slot = 16;
constexpr int orbit_flight_officer = 2;
constexpr int orbit_report_ms = 1000;
constexpr int orbit_report_colour = 15;
constexpr int orbit_report_mode = 4;

}  // namespace

void craft_orbit_entered(dynamic* object)
{
    // Slot 16 is the last fighter; shuttles and vehicles from 17 on keep their move mode.
    if (object == nullptr || object->slot < 0 || object->slot > orbit_last_slot)
        return;
    const bool standard = object->order == ORDER_STANDARD_ORBIT;
    if (standard) {
        object->move_mode = MOVE_FIXED_ORBIT;
    } else {
        object->move_mode = MOVE_FOLLOW;
        object->orbit_body = nullptr;
    }
    // The move mode is already set by now, so other craft change silently.
    if (object != player_craft)
        return;
    const char* const key = standard ? "DVV81LFO" : "DVV81MFO";
    comm_message(orbit_flight_officer, text_lookup(key), standard ? "DVV26.WAV" : "DVV81MFO.WAV", orbit_report_ms,
                 orbit_report_colour, orbit_report_mode);
}
