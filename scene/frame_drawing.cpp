#include "scene/frame_drawing.h"

#include "core/region_table.h"
#include "menus/command_state.h"
#include "objects/craft_slots.h"

namespace {

// The tactical map's region when it is shown, else the player's.
region* frame_region()
{
    if (map_region != nullptr)
        return map_region;
    return player_craft != nullptr ? player_craft->region : nullptr;
}

} // namespace

// TODO(stand-in): the camera, sky, objects, effects, terrain and HUD are not drawn yet; the frame
// only steps the dying objects of the region it shows.
void draw_all()
{
    region* const shown = frame_region();
    if (shown != nullptr)
        shown->step_objects();
}
