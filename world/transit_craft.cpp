/*
 * Works out a craft's planet body, forward view and ceiling from its own records, with a fallback
 * value when a record is null.
 */
#include "world/transit_craft.h"

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

dynamic* transit_planet_body(dynamic& craft)
{
    const region_item* const item = craft.planet_item();
    return item != nullptr ? item->object : nullptr;
}

int transit_forward_view(const craft_control* control, bool person_view)
{
    if (control == nullptr)
        return 6;
    // The first flag set wins, so the order of these tests matters.
    if (control->is_command_craft != 0)
        return 0;
    if (control->is_shuttle != 0)
        return 12;
    if (control->is_atv != 0)
        return 18;
    if (person_view && control->is_person != 0)
        return 24;
    return 6;
}

float craft_type_ceiling(const dynamic& object)
{
    if (object.objdef == nullptr)
        return 0.0f;
    // A matching slot number is not enough; the object must be the slot's own craft. With a type
    // ceiling of 10000 and a factor of 1.5 that craft gets 15000, another object 10000.
    const bool is_slot = object.slot >= 0 && object.slot < craft_slot_count &&
                         static_cast<const dynamic*>(&craft_slots[object.slot]) == &object;
    return is_slot ? object.objdef->ceiling * craft_slots[object.slot].ceiling_factor : object.objdef->ceiling;
}
