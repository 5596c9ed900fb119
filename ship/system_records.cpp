/*
 * Maps one flat system id to its record in the ship, a fighter, a shuttle or a vehicle, with null
 * for an id out of range.
 */
#include "ship/gamer.h"
#include "ship/ship_damage.h"

ship_system* GAMER_CLASS::systemRecord(int id)
{
    if (id < 0 || id >= system_id_end)
        return nullptr;
    if (id < system_id_first_fighter)
        return &systems[id];
    if (id < system_id_first_shuttle) {
        // Ids run craft by craft: the quotient picks the fighter, the remainder its system.
        const int n = id - system_id_first_fighter;
        return &fighters[n / fighter_system_count].systems[n % fighter_system_count];
    }
    if (id < system_id_first_vehicle) {
        const int n = id - system_id_first_shuttle;
        return &shuttles[n / shuttle_system_count].systems[n % shuttle_system_count];
    }
    const int n = id - system_id_first_vehicle;
    return &vehicles[n / vehicle_system_count].systems[n % vehicle_system_count];
}
