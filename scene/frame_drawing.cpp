#include "scene/frame_drawing.h"

#include <cstdlib>

#include "computers/map_palette.h"
#include "computers/perscan.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/palette.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_shapes.h"
#include "draw/hud_layout.h"
#include "draw/scene_view.h"
#include "effects/effects_manager.h"
#include "effects/particle_system_list.h"
#include "frontend/ui_host.h"
#include "hud/cockpit_view.h"
#include "hud/cockpit_zoom.h"
#include "hud/hud_draw.h"
#include "hud/hud_helpers.h"
#include "menus/menu_hints.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "render/shader_mgr.h"
#include "scene/debug_overlay.h"
#include "scene/frame_statistics.h"
#include "scene/frame_view.h"
#include "scene/object_drawing.h"
#include "scene/picture_viewer.h"
#include "scene/region_scene.h"
#include "scene/scene_switches.h"
#include "scene/sky_box.h"
#include "scene/starfield.h"
#include "scene/view_camera.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_terrain.h"
#include "world/command_state.h"

int viewport_half[4] = {};

namespace {

constexpr int command_forward_view = 0;
constexpr int no_object_class = -128;
constexpr uint32_t frame_cull_mode = 3;
// Opaque white without the lowest blue bit, which the state cache would take for "unknown".
constexpr uint32_t frame_ambient = 0xFFFFFFFE;
constexpr float surface_exposure = 2.6f;
constexpr float space_exposure = 1.2f;
constexpr int minutes_per_day = 1440;
// The visor's infrared mode stops the terrain's clock.
constexpr int infrared_visor = 3;
constexpr float overlay_row = 12.0f;
constexpr float layout_height = 480.0f;
constexpr int both_mouse_buttons = 3;
constexpr int grey_levels = 64;

[[noreturn]] void no_region_fatal()
{
    report_fatal_error("NULL region in draw_all()");
    shutdown_and_exit(1);
}

void set_viewport_half()
{
    const int half_width = (viewport.right + 1 - viewport.left) >> 1;
    const int half_height = (viewport.bottom + 1 - viewport.top) >> 1;
    viewport_half[0] = half_height;
    viewport_half[1] = half_width;
    viewport_half[2] = half_height;
    viewport_half[3] = half_width;
}

bool player_on_foot()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && control->is_person != 0;
}

bool view_blanked()
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && control->view_blanked != 0;
}

// The time of day in minutes of a day of the given length, held at 0 while the on-foot view
// looks through the infrared visor.
int time_of_day(int day)
{
    const dynamic* const person = player_craft;
    if (view_mode == view_mode_on_foot && person != nullptr && person->fp_scope_raised != 0 &&
        person->fp_vision_mode == infrared_visor)
        return 0;
    return (game_minute + time_of_day_offset) % day;
}

// The terrain keeps the time of day in ticks of its own day.
void set_planet_clock(const region_item& entry)
{
    // A day length of 0 in the data would divide by zero: a standard day stands in.
    const int day = entry.day_length > 0 ? entry.day_length : minutes_per_day;
    pte2SetClock(terrain, muldiv(time_of_day(day), terrain.day_length, day));
}

void draw_sky(region& r)
{
    if (r.surface_kind == 0) {
        draw_skybox(camera, &r);
        return;
    }
    palette_update_daylight();
    if (r.entry_item != nullptr)
        set_planet_clock(*r.entry_item);
}

void draw_viewed_object_overlay()
{
    if (external_view_on == 0 || view_toggle != 0 || viewed_object == nullptr)
        return;
    object_debug_overlay(viewed_object, fmuldiv(overlay_row, static_cast<float>(screen_height), layout_height),
                         "SHIP");
}

// Both mouse buttons held grey the scene, lighter towards the right edge, to judge its contrast.
void draw_contrast_grey()
{
    if (ui_host.window_state == nullptr)
        return;
    const UiWindowState window = ui_host.window_state();
    if ((window.mouse_buttons & both_mouse_buttons) != both_mouse_buttons)
        return;
    fill_screen_grey(muldiv(window.mouse_x, grey_levels, screen_width));
}

void draw_debug_overlay()
{
    if (debug_log == nullptr)
        return;
    draw_viewed_object_overlay();
    draw_contrast_grey();
}

// The particles and the full-screen pass see the camera's view and the fog the scene left.
void draw_effects(int32_t scene_fog)
{
    renderer->pushState(RS_FOGENABLE, scene_fog);
    renderer->pushView();
    renderer->identityView();
    dvMatrix view;
    renderer->setViewMatrix(frame3d_to_matrix(view, camera));
    run_particle_systems();
    effects_manager.postPass();
    renderer->popView();
    renderer->popState(RS_FOGENABLE);
}

void draw_world(region& r)
{
    draw_sky(r);
    draw_stars(&r, camera, 0);
    renderer->setState(RS_ZENABLE, 1);
    renderer->setState(RS_ZWRITEENABLE, 1);
    r.step_objects();
    draw_object_class = no_object_class;
    renderer->pushState(RS_FOGENABLE, 0);
    // The scene may move the floating origin; the rest of the frame keeps the camera's.
    const vec3d origin = view_origin;
    const dvMatrix identity;
    renderer->setViewMatrix(identity);
    renderer->setWorldMatrix(identity);
    draw_region_scene(&r);
    const int32_t scene_fog = renderer->getState(RS_FOGENABLE);
    renderer->popState(RS_FOGENABLE);
    texture_mode_off();
    draw_debug_overlay();
    draw_effects(scene_fog);
    view_origin = origin;
}

void set_frame_states()
{
    renderer->setState(RS_FOGENABLE, 0);
    renderer->setState(RS_LIGHTING, 0);
    renderer->setState(RS_ZENABLE, 0);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_AMBIENT, static_cast<int32_t>(frame_ambient));
    texture_mode_on();
}

void draw_overlays(region& r)
{
    cockpit_view_draw(&r, camera);
    dvMatrix view;
    effects_manager.drawSunFlares(frame3d_to_matrix(view, camera));
    if (shader_mgr != nullptr) {
        shader_mgr->renderHdr(r.surface_kind != 0 ? surface_exposure : space_exposure);
        shader_mgr->drawRenderQueue(false);
    }
    if (view_blanked())
        clear_screen();
    picture_viewer_draw();
    hud_layout = view_mode;
    hud_draw_menus();
    menu_hint_draw();
    renderer->flushText();
    if (stats_overlay_on != 0)
        draw_frame_statistics();
}

}  // namespace

void run_particle_systems()
{
    particle_systems.preUpdateAll();
    particle_systems.updateTransforms();
    particle_systems.updateAll();
    particle_systems.buildAll();
    particle_systems.drawAll();
}

region* frame_region()
{
    region* const r = map_region != nullptr ? map_region
                      : player_craft != nullptr ? player_craft->region
                                                : nullptr;
    if (r == nullptr)
        no_region_fatal();
    return r;
}

void draw_all()
{
    view_fov = 60.0f;
    if (external_view_mode != external_spectator)
        viewed_region = nullptr;
    region* r = frame_region();
    // An external camera whose object or spectator region has none keeps the frame's region.
    if (region* const seen = camera_update(r); seen != nullptr)
        r = seen;
    if (r != map_palette_region)
        palette_load(0);
    clip_rect_full_screen();
    set_viewport_half();
    // The personnel screen covers the command craft's forward view: no world behind it.
    const bool world = !(perscan_open != 0 && view_mode == command_forward_view);
    if (renderer == nullptr) {
        // Headless runs draw nothing but still step what the world drawing steps.
        if (world)
            r->step_objects();
        run_particle_systems();
        return;
    }
    renderer->setState(RS_CULLMODE, frame_cull_mode);
    set_frame_view(choose_frame_view(*r, view_mode, player_on_foot(), view_zoom));
    if (shader_mgr != nullptr)
        shader_mgr->beginHdrTarget();
    clear_screen();
    set_frame_states();
    if (world)
        draw_world(*r);
    draw_overlays(*r);
}
