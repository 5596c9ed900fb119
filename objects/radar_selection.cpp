/*
 * Steps the player's target through the contact list. A request rebuilds the list, walks it once
 * to note candidate indices round the current target, lets the mode pick one, then stores that
 * object in the player craft's control record and, outside the tactical map, as the viewed object.
 * The indices hold only for the list as just rebuilt, so rebuild, walk and pick must stay together
 * in that order.
 */
#include "objects/radar_selection.h"

#include <cstdint>

#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/command_state.h"
#include "world/contact_list.h"

namespace {

constexpr uint32_t selection_listed_class = 0x2;

// Indices of the contact list found in one pass round the current target; -1 for none.
struct selection_scan {
    int first = -1;
    int last = -1;
    int current = -1;
    int before = -1;
    int after = -1;
    int before_other = -1;  // of another model than the target's
    int after_other = -1;
};

selection_scan selection_walk(const dynamic* target, uint8_t focus)
{
    selection_scan scan;
    for (int k = 0; k < contact_count; ++k) {
        const dynamic* const object = contact_list[k].object;
        if (!radar_class_takes(focus, object_display_flags(object)))
            continue;
        if (scan.first < 0)
            scan.first = k;
        scan.last = k;
        if (target != nullptr && object == target && scan.current < 0) {
            scan.current = k;
            continue;
        }
        const bool other = target == nullptr || object->objdef_index != target->objdef_index;
        // Entries before the target overwrite one another and entries after it are kept once, so
        // both end nearest to it. With accepted entries 0, 2 and 5 and the target at 2, before is
        // 0 and after is 5. If the filter rejects the target, current stays -1 and no after is
        // found, so next starts at first and previous at last.
        if (scan.current < 0) {
            scan.before = k;
            if (other)
                scan.before_other = k;
        } else {
            if (scan.after < 0)
                scan.after = k;
            if (other && scan.after_other < 0)
                scan.after_other = k;
        }
    }
    return scan;
}

int selection_previous(const selection_scan& scan)
{
    return scan.before >= 0 ? scan.before : scan.last;
}

int selection_next(const selection_scan& scan)
{
    return scan.after >= 0 ? scan.after : scan.first;
}

// The entry the mode picks; -1 for none.
int selection_pick(const selection_scan& scan, int mode)
{
    switch (mode) {
    case 1:
        return selection_previous(scan);
    case 2:
        return selection_next(scan);
    case 3:
        // The search for another model does not wrap; without one on this side, the plain step
        // applies and may give the same model.
        return scan.before_other >= 0 ? scan.before_other : selection_previous(scan);
    case 4:
        return scan.after_other >= 0 ? scan.after_other : selection_next(scan);
    default:
        return -1;
    }
}

}  // namespace

bool radar_class_takes(uint8_t focus, uint32_t display_flags)
{
    const bool listed = (display_flags & selection_listed_class) != 0;
    switch (focus) {
    case 0:
        return !listed;
    case 1:
        return listed;
    default:
        return true;
    }
}

void radar_choose(dynamic* object)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control != nullptr)
        control->target = object;
    if (view_mode != view_mode_tactical_map)
        viewed_object = object;
}

void radar_select_target(int mode)
{
    craft_control* const control = player_craft != nullptr ? craft_control_of(player_craft) : nullptr;
    if (control == nullptr)
        return;
    contacts_rebuild(hud_region());
    const selection_scan scan = selection_walk(control->target, control->mfd_focus);
    if (mode == 0 && scan.current >= 0)
        return;
    const int chosen = selection_pick(scan, mode);
    // Cleared before choosing, so when nothing is picked the old target survives only if
    // target_hold is set.
    if (control->target_hold == 0)
        control->target = nullptr;
    if (chosen >= 0)
        radar_choose(contact_list[chosen].object);
}
