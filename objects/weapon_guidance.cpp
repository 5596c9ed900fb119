/*
 * Follows a weapon slot to its item, object type and flags, answering false as soon as a step
 * finds nothing.
 */
#include "objects/weapon_guidance.h"

#include <cstdint>

#include "core/item_defs.h"
#include "core/object_types.h"
#include "objects/craft_slots.h"
#include "world/item_models.h"

namespace {

constexpr uint32_t guidance_type_flags = 0x400 | 0x1000;

}  // namespace

bool weapon_slot_is_guided(int weapon_slot)
{
    if (weapon_slot < 0)
        return false;
    const int item = craft_slots[0].weapon_item(weapon_slot);
    if (item < 0 || item == no_item)
        return false;
    const int type = item_model_index(item);
    // Type 0 counts as no model; one flag alone is not enough.
    return type > 0 && type < object_type_count &&
           (object_type_files[type].type_flags & guidance_type_flags) == guidance_type_flags;
}
