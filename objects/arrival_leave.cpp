// LEAVE: an object reached the exit of its region and goes on to the region it travels to.
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "mission/script_triggers.h"
#include "objects/arrival_steps.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/status_text.h"
#include "world/command_state.h"
#include "world/probes.h"
#include "world/region_load.h"

namespace {

constexpr int leave_white_flash = 1;
constexpr int leave_probe_report = 4;
// pick_exit: region items of link kinds 1-3, without its second option.
constexpr int leave_exit_kinds = 1;

void leave_announce(const dynamic& object)
{
    if (player_craft != nullptr && player_craft->region == map_region)
        screen_flash(leave_white_flash);
    status_text_format("%s %s %s", object_display_name(&object), text_lookup("DYN_TAC_LEFT"),
                       region_name(object.region));
    probe_report_region(leave_probe_report, object.region);
}

// Into the region it travels to, at one of that region's exits when there is one.
void leave_to_next_region(dynamic& object, ::region* next)
{
    vec3d nose;
    frame3d_get_column(nose, object.orient, 0);
    vec3d look;
    vec3d_add(look, object.pos, nose);
    object.change_region(object.pos, look, object.region, next);
    if (const dynamic* const exit = object.pick_exit(leave_exit_kinds, 0)) {
        object.pos = exit->pos;
        object.prev_pos = exit->pos;
    }
    object.nav_region = -1;
    if (object.move_pc != nullptr)
        script_next_movement(&object);
    else
        object.ai_state = AI_STATE_TARGET_SEARCH;
}

}  // namespace

void arrival_leave(dynamic& object)
{
    leave_announce(object);
    if (object.nav_region >= 0 && object.nav_region < region_count) {
        leave_to_next_region(object, &regions[object.nav_region]);
        return;
    }
    if (object.target == nullptr)
        object.flee(nullptr);
    else
        object.vanish();
}
