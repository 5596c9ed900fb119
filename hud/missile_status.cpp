/*
 * Answers whether a munition suits a target and whether the player's craft is tracking with a
 * weapon at all. The first compares class bits from the object type table under the rules of the
 * target's region; the second scans the craft's tracking records.
 */
#include "hud/missile_status.h"

#include <cstdint>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

namespace {

constexpr uint32_t status_surface_class = 0x400;
constexpr uint32_t status_air_class = 0x800;
constexpr uint32_t status_space_class = 0x1000;

uint32_t status_class_bits(int type)
{
    // A type outside the table yields no bits, so it fails every class comparison.
    if (object_type_files == nullptr || type < 0 || type >= object_type_count)
        return 0;
    return object_type_files[type].type_flags;
}

bool status_both(uint32_t a, uint32_t b, uint32_t bit)
{
    return (a & bit) != 0 && (b & bit) != 0;
}

}  // namespace

int weapon_class_matches(int munition_type, const dynamic* target)
{
    if (munition_type == 0 || target == nullptr)
        return 0;
    const uint32_t target_bits = status_class_bits(target->objdef_index);
    const uint32_t munition_bits = status_class_bits(munition_type);
    // The target's region decides, not the player's; a target without a region is treated as being
    // in space.
    const bool surface = target->region != nullptr && target->region->surface_kind != 0;
    bool matches = false;
    if (surface)
        matches = status_both(target_bits, munition_bits, status_surface_class) ||
                  status_both(target_bits, munition_bits, status_air_class);
    else
        matches = status_both(target_bits, munition_bits, status_space_class) &&
                  (munition_bits & status_surface_class) == 0;
    // Callers use the result as an object type index, so 0 has to stay reserved for no match. In
    // space, munition bits 0x1000 match a space-class target, while 0x1400 fail because of the
    // surface bit.
    return matches ? munition_type : 0;
}

bool missile_tracking_active()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->weapons_armed == 0 || control->mtd_states == nullptr)
        return false;
    const int records = control->is_command_craft != 0 ? mtd_states_command_craft : 1;
    for (int k = 0; k < records; ++k) {
        // Only the slot is tested: a record counts even when it has no target, so users of the
        // target must check it themselves.
        if (static_cast<int8_t>(control->mtd_states[k].weapon_slot) >= 0)
            return true;
    }
    return false;
}
