#include "scene/frame_drawing.h"

#include <cstdio>

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_shapes.h"
#include "draw/g2d_text.h"
#include "draw/scene_view.h"
#include "effects/particle_system_list.h"
#include "hud/cockpit_view.h"
#include "hud/hud_draw.h"
#include "hud/hud_layout.h"
#include "menus/command_state.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "world/region_load.h"

// TODO(stand-in): the frame loop does not set the pass switches each frame yet; they stay on.
uint8_t redraw_pass_flags[redraw_pass_count] = {1, 1, 1, 1, 1};

namespace {

constexpr uint32_t placeholder_background = 0xFF101830;
constexpr int placeholder_text_colour = 15;
constexpr int placeholder_align_centre = 9;
constexpr int placeholder_font = 0;
constexpr int placeholder_line_gap = 24;

// The shown craft's region and position in the middle of a plain background.
void draw_placeholder_scene()
{
    fill_rect(0, screen_width, 0, screen_height, placeholder_background);
    const dynamic* const shown = viewed_object != nullptr ? viewed_object : player_craft;
    if (shown == nullptr)
        return;
    const int x = screen_width / 2;
    const int y = screen_height / 2;
    const char* const name = shown->region != nullptr ? region_name(shown->region) : nullptr;
    draw_text_palette(name != nullptr ? name : "", x, y, placeholder_align_centre, placeholder_font,
                      placeholder_text_colour, false);
    char position[96];
    std::snprintf(position, sizeof position, "%.0f  %.0f  %.0f", shown->pos.x, shown->pos.y, shown->pos.z);
    draw_text_palette(position, x, y + placeholder_line_gap, placeholder_align_centre, placeholder_font,
                      placeholder_text_colour, false);
}

}  // namespace

// TODO(stand-in): the camera, sky, objects, effects and terrain are not drawn yet; a plain frame
// names the shown craft's region and position, the frame steps the dying objects of the region it
// shows and runs the particle systems; the HUD and the menus follow.
void draw_all()
{
    draw_placeholder_scene();
    region* const shown = shown_region();
    if (shown != nullptr)
        shown->step_objects();
    particle_systems.preUpdateAll();
    particle_systems.updateTransforms();
    particle_systems.updateAll();
    particle_systems.buildAll();
    particle_systems.drawAll();
    cockpit_view_draw(shown, camera);
    hud_layout = view_mode;
    hud_draw_menus();
}
