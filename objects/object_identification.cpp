/*
 * Works out the class word an object displays and how far it is identified, in percent. Region
 * items take their word from their item type, other objects from the type table. The percentage
 * checks that word for the known-on-sight bit before it falls back on the object's counter.
 */
#include "objects/object_identification.h"

#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_items.h"
#include "objects/object_names.h"

namespace {

// None of these three words holds display_flag_known, so live region items are rated by their
// ident counter.
constexpr uint32_t identification_planet_flags = 0x1082;
constexpr uint32_t identification_gate_flags = 0x100A;
constexpr uint32_t identification_phenomenon_flags = 0x1003;

uint32_t identification_item_flags(int type)
{
    if (is_planet_type(type))
        return identification_planet_flags;
    if (type >= REGION_ITEM_JUMPGATE && type <= REGION_ITEM_WORMHOLE)
        return identification_gate_flags;
    // Type 11 has no display class.
    const bool phenomenon = (type >= REGION_ITEM_BLACKHOLE && type <= REGION_ITEM_DEBRIS) || type == REGION_ITEM_GAS;
    return phenomenon ? identification_phenomenon_flags : 0;
}

}  // namespace

uint32_t object_display_flags(const dynamic* object)
{
    if (object == nullptr)
        return 0;
    if (object->region_item() != nullptr)
        return identification_item_flags(object->region_item_type());
    if (object_type_files == nullptr || object->objdef_index < 0 || object->objdef_index >= object_type_count)
        return 0;
    return object_type_files[object->objdef_index].type_flags;
}

int object_identified_percent(dynamic* object)
{
    if (object == nullptr)
        return 0;
    constexpr int whole = 100;
    if ((object->flags & DYN_FLAG_LIVE) == 0)
        return whole;
    // A counter of 0x400000 gives 50, one just short of the threshold gives 99, and a negative one
    // gives 0.
    if ((object_display_flags(object) & display_flag_known) == 0 && object->ident < ident_identified)
        return object->ident > 0 ? static_cast<int>(int64_t{object->ident} * whole / ident_identified) : 0;
    object->ident = ident_complete;
    return whole;
}
