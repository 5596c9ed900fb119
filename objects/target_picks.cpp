/*
 * Chooses the player's target from the radar contact list, either by the smallest angle off the
 * nose or by the smallest distance among contacts that pass a filter. Both picks need a control
 * record for player_craft, rebuild the list for hud_region() and then scan it once. The ahead pick
 * hands each improvement to radar_choose while it scans; the nearest pick hands over its winner
 * after the scan.
 */
#include "objects/target_picks.h"

#include <climits>
#include <cstdint>

#include "core/object_types.h"
#include "core/vec3d.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/radar_selection.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/relations.h"

namespace {

constexpr uint8_t picks_marked_fx = 0x4;

// How nearly the direction from the viewer to the point lies along its forward axis, -1 to 1.
float picks_forward_cosine(const dynamic& viewer, const vec3d& point)
{
    // Both vectors have unit length, so their dot product is the cosine of the angle between them
    // and distance plays no part.
    vec3d offset;
    vec3d_sub(offset, point, viewer.pos);
    vec3d direction;
    vec3d_normalize(direction, offset);
    vec3d forward;
    frame3d_get_column(forward, viewer.orient, 0);
    return vec3d_dot(direction, forward);
}

// An ATV takes a new target into its first lock record at once.
void picks_track_on_atv(craft_control& control, dynamic* target)
{
    if (control.is_atv == 0 || control.mtd_states == nullptr)
        return;
    control.mtd_states[0].state = 1;
    control.mtd_states[0].target = target;
}

// Without a type record the code is -1, which is no installation type, so such an object passes
// the not_installation test.
int16_t picks_type_code(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return type != nullptr ? type->type : -1;
}

bool picks_is_munition(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return type != nullptr && (type->flags & OBJDEF_FLAG_MUNITION) != 0;
}

bool picks_aims_at_reference(const dynamic& object, int filter, const dynamic* reference)
{
    // The marked bit counts only together with the aiming bit, because this return comes first.
    // With 0x22 a hostile craft targeting the reference passes if its fx_flags hold 0x4 and fails
    // if they are 0.
    if ((filter & contact_filter_aiming) == 0)
        return true;
    if (object.get_target() != reference)
        return false;
    if ((filter & contact_filter_munition) != 0)
        return true;
    switch (picks_type_code(object)) {
    case OBJTYPE_CIVIL:
    case OBJTYPE_MILIT:
    case OBJTYPE_CARGO:
    case OBJTYPE_BASE:
    case OBJTYPE_STATION:
        return false;
    default:
        return (filter & contact_filter_marked) == 0 || (object.fx_flags & picks_marked_fx) != 0;
    }
}

bool picks_qualifies(const dynamic& object, int filter, const dynamic* reference)
{
    if ((object.flags & DYN_FLAG_LIVE) == 0 || object.status != STATUS_ACTIVE || object.disabled != 0)
        return false;
    const int16_t type = picks_type_code(object);
    if ((filter & contact_filter_not_installation) != 0 && (type == OBJTYPE_CIVIL || type == OBJTYPE_MILIT))
        return false;
    // Munitions are left out unless a munition bit is set, and then nothing else passes.
    const bool wants_munition = (filter & (contact_filter_munition | contact_filter_own_munition)) != 0;
    if (picks_is_munition(object) != wants_munition)
        return false;
    // Own munitions are told by their launcher, so this bit skips the hostility test and wins if
    // both munition bits are set.
    if ((filter & contact_filter_own_munition) != 0) {
        if (object.launcher != player_craft)
            return false;
    } else if (!is_hostile(player_craft, &object, false)) {
        return false;
    }
    return picks_aims_at_reference(object, filter, reference);
}

}  // namespace

dynamic* radar_get_ahead_target()
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return nullptr;
    contacts_rebuild(hud_region());
    dynamic* chosen = nullptr;
    // Starting from 0 rejects contacts at 90 degrees or more off the nose, whose cosine is 0 or
    // negative.
    float best = 0.0f;
    for (int k = 0; k < contact_count; ++k) {
        const contact_record& entry = contact_list[k];
        if (!radar_class_takes(control->mfd_focus, object_display_flags(entry.object)))
            continue;
        const float cosine = picks_forward_cosine(*player_craft, entry.position);
        if (cosine <= best)
            continue;
        best = cosine;
        chosen = entry.object;
        radar_choose(chosen);
        picks_track_on_atv(*control, chosen);
    }
    return chosen;
}

dynamic* radar_get_nearest_target(int filter)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return nullptr;
    contacts_rebuild(hud_region());
    const dynamic* const reference = (filter & contact_filter_from_target) != 0 ? control->target : player_craft;
    if (reference == nullptr)
        return nullptr;
    dynamic* chosen = nullptr;
    // The best distance is kept as a whole number, and a contact must be below it to take over:
    // after 1200.7 is stored as 1200, one at 1200.3 changes nothing.
    int nearest = INT_MAX;
    for (int k = 0; k < contact_count; ++k) {
        const contact_record& entry = contact_list[k];
        if (!picks_qualifies(*entry.object, filter, reference))
            continue;
        vec3d offset;
        vec3d_sub(offset, entry.position, reference->pos);
        const float distance = vec3d_length(offset);
        if (distance >= static_cast<float>(nearest))
            continue;
        nearest = static_cast<int>(distance);
        chosen = entry.object;
    }
    if (chosen != nullptr)
        radar_choose(chosen);
    return chosen;
}
