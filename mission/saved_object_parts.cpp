/*
 * Settles what the object record's writer and reader must work out alike: how many entries a
 * type-sized list has, how long a craft record is, and how flags pack into the switch byte. The
 * three list counts share one lookup through a member pointer. Packing and restoring use the same
 * bits, so a change to one needs the matching change in the other; restoring also drops states
 * that a load starts without.
 */
#include "mission/saved_object_parts.h"

#include "core/object_types.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"

namespace {

// The collision states a loaded object starts without: towed, cloak fade, orbital strike,
// countermeasures.
constexpr uint8_t saved_parts_cleared_collision = COLL_TOWED | COLL_CLOAK_FADE | COLL_ORBITAL_STRUCK |
    COLL_COUNTERMEASURES;
constexpr uint8_t saved_parts_map_flag_mask = 0x03;

int saved_parts_type_count(const dynamic& object, int16_t objdef::*count, const void* array)
{
    const objdef* const def = object.type_record();
    // A missing type record, a missing array or a count below 1 gives 0, so a loop over the list
    // touches nothing.
    return def != nullptr && array != nullptr && def->*count > 0 ? def->*count : 0;
}

}  // namespace

int saved_bay_launch_points(const dynamic& object)
{
    return saved_parts_type_count(object, &objdef::bay_count, object.bay_craft);
}

int saved_tube_count(const dynamic& object)
{
    return saved_parts_type_count(object, &objdef::tube_count, object.tubes);
}

int saved_turret_count(const dynamic& object)
{
    return saved_parts_type_count(object, &objdef::turret_count, object.turrets);
}

size_t saved_craft_record_size(int kind)
{
    switch (kind) {
    case SAVED_RECORD_SHUTTLE:
        return shuttle_record_size;
    case SAVED_RECORD_FIGHTER:
        return fighter_record_size;
    case SAVED_RECORD_VEHICLE:
        return vehicle_record_size;
    default:
        return 0;
    }
}

uint8_t saved_switch_byte(const dynamic& object)
{
    uint8_t bits = 0;
    if ((object.coll_flags & COLL_INIT_CLEARED) != 0)
        bits |= saved_switch_init_cleared;
    if (object.items != nullptr)
        bits |= saved_switch_items;
    if ((object.coll_flags & COLL_FIRST_ACTIVATION) != 0)
        bits |= saved_switch_first_activation;
    // Map flags 3 become 0x18 here; with items present and no other flag the byte is 0x1A.
    bits |= static_cast<uint8_t>((object.map_flags & saved_parts_map_flag_mask) << saved_switch_map_flags_shift);
    return bits;
}

void saved_switch_restore(dynamic& object, uint8_t switch_byte)
{
    // The bits are cleared first, so a 0 in the byte switches a flag off.
    uint8_t coll = object.coll_flags & ~(COLL_INIT_CLEARED | COLL_FIRST_ACTIVATION | saved_parts_cleared_collision);
    if ((switch_byte & saved_switch_init_cleared) != 0)
        coll |= COLL_INIT_CLEARED;
    if ((switch_byte & saved_switch_first_activation) != 0)
        coll |= COLL_FIRST_ACTIVATION;
    object.coll_flags = coll;
    const int map_bits = (switch_byte >> saved_switch_map_flags_shift) & saved_parts_map_flag_mask;
    object.map_flags = static_cast<uint8_t>((object.map_flags & ~saved_parts_map_flag_mask) | map_bits);
}
