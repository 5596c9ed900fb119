/*
 * Sorts a crew slot id into its group by comparing it with the group's first and last id, both
 * included. The ranges run on from 0 to 236 without gap or overlap, so an id in that span passes
 * one group test and an id outside it passes none. The marine queries go on to the person in the
 * slot and ask for his type.
 */
#include "ship/crew_slots.h"

#include "ship/crew_classes.h"
#include "ship/gamer.h"

namespace {

constexpr int crew_slots_space_force_type = 3;

bool crew_slots_between(int id, int first, int last)
{
    return id >= first && id <= last;
}

}  // namespace

bool is_officer_slot(int id)
{
    return crew_slots_between(id, 0, crew_slot_officers_last);
}

bool is_pilot_slot(int id)
{
    return crew_slots_between(id, crew_slot_pilots_first, crew_slot_pilots_last);
}

bool is_system_engineer_slot(int id)
{
    return crew_slots_between(id, crew_slot_system_engineers_first, crew_slot_system_engineers_last);
}

bool is_flight_engineer_slot(int id)
{
    return crew_slots_between(id, crew_slot_flight_engineers_first, crew_slot_flight_engineers_last);
}

bool is_medic_slot(int id)
{
    return crew_slots_between(id, crew_slot_medics_first, crew_slot_medics_last);
}

bool is_marine_slot(int id)
{
    return crew_slots_between(id, crew_slot_marines_first, crew_slot_marines_last);
}

bool is_guest_slot(int id)
{
    return crew_slots_between(id, crew_slot_guests_first, crew_slot_guests_last);
}

bool is_prisoner_slot(int id)
{
    return crew_slots_between(id, crew_slot_prisoners_first, crew_slot_prisoners_last);
}

bool is_intruder_slot(int id)
{
    return crew_slots_between(id, crew_slot_intruders_first, crew_slot_intruders_last);
}

int crew_marine_type(int id)
{
    // Ids outside 77-116 stop here, before the crew lookup.
    if (!is_marine_slot(id))
        return 0;
    // The cast yields null for a missing person and for one of another class, so both end as type
    // 0, which never equals the space force type 3.
    const auto* const marine = dynamic_cast<const MARINE_CLASS*>(crew_member(id));
    return marine != nullptr ? marine->marineType() : 0;
}

bool is_space_force_marine(int id)
{
    return crew_marine_type(id) == crew_slots_space_force_type;
}
