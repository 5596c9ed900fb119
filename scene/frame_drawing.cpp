#include "scene/frame_drawing.h"

#include "core/region_table.h"
#include "effects/particle_system_list.h"
#include "menus/command_state.h"

// TODO(stand-in): the frame loop does not set the pass switches each frame yet; they stay on.
uint8_t redraw_pass_flags[redraw_pass_count] = {1, 1, 1, 1, 1};

// TODO(stand-in): the camera, sky, objects, effects, terrain and HUD are not drawn yet; the frame
// steps the dying objects of the region it shows and runs the particle systems.
void draw_all()
{
    region* const shown = shown_region();
    if (shown != nullptr)
        shown->step_objects();
    particle_systems.preUpdateAll();
    particle_systems.updateTransforms();
    particle_systems.updateAll();
    particle_systems.buildAll();
    particle_systems.drawAll();
}
