#include "computers/tacops.h"

#include "computers/map_palette.h"
#include "computers/perscan.h"
#include "computers/tacops_camera.h"
#include "computers/tacops_flag_bits.h"
#include "computers/tacops_draw.h"
#include "computers/tacops_keys.h"
#include "computers/tacops_mouse.h"
#include "computers/tacops_overlay.h"
#include "computers/tacops_planet_map.h"
#include "computers/tacops_static.h"
#include "computers/tacops_strike_flare.h"
#include "computers/tacops_waypoints.h"
#include "core/dv_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/g2d_frame.h"
#include "draw/hud_layout.h"
#include "hud/hud_draw.h"
#include "menus/menu_hints.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/weapon_guidance.h"
#include "render/gfx.h"
#include "render/host_services.h"
#include "render/shader_mgr.h"
#include "scene/frame_drawing.h"
#include "scene/object_drawing.h"
#include "scene/region_scene.h"
#include "scene/starfield.h"
#include "scene/weather.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/start_services.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/tacops_state.h"

namespace {

constexpr int no_object_class = -128;
constexpr float surface_exposure = 2.6f;
constexpr float space_exposure = 1.2f;
constexpr int32_t map_cull_mode = 3;
// The state cache takes the lowest blue bit for "unknown", so the ambient leaves it out.
constexpr int32_t map_ambient = -2;

bool on_surface()
{
    return map_region->surface_kind != 0;
}

// The map's lines go straight to the device, past the renderer's state cache: the cache is
// applied before them, or a device left lit by the last model draws them black.
void apply_line_states()
{
    renderer->setState(RS_FOGENABLE, 0);
    renderer->setState(RS_LIGHTING, 0);
    renderer->applyRenderStates();
}

void set_map_states()
{
    renderer->setState(RS_ZENABLE, 0);
    renderer->setState(RS_ZWRITEENABLE, 1);
    renderer->setState(RS_CULLMODE, map_cull_mode);
    renderer->setState(RS_AMBIENT, map_ambient);
    apply_line_states();
    texture_mode_on();
}

void draw_personnel_screen()
{
    clear_screen();
    if (renderer != nullptr)
        set_map_states();
    perscan_draw();
}

// The planet levels follow the zoom; a planet that is not loaded leaves the region drawn as space.
bool take_surface_level()
{
    if (!on_surface() || !tacops_take_planet())
        return false;
    const tacops_level level = tacops_surface_level(tacops_zoom, pte_planet_radius());
    if (level.mode != tacops_mode)
        tacops_mode_ms = 0;
    tacops_mode = level.mode;
    tacops_zoom = level.zoom;
    return true;
}

// Planet and zone maps look straight down; the planet map also centres the planet.
void constrain_camera()
{
    if (tacops_mode == tacops_planet_map || tacops_mode == tacops_zone_map) {
        tacops_object = nullptr;
        view_yaw = 0;
        view_pitch = tacops_straight_down;
        view_roll = 0;
        if (tacops_mode == tacops_planet_map)
            tacops_cursor = {-tacops_zoom * 0.01, 0.0, 0.0};
    } else if (tacops_object != nullptr) {
        tacops_cursor = tacops_object->pos;
    }
    if (tacops_pick_state == tacops_pick_transport || tacops_pick_state == tacops_pick_strike ||
        tacops_pick_state == tacops_pick_move_waypoint)
        view_pitch = tacops_straight_down;
    // Rain and wind belong to the ground around the eye: only the local map's scene shows them.
    if (tacops_mode != tacops_local_map)
        hold_weather();
}

void begin_frame()
{
    set_viewport(0, 0, screen_width - 1, screen_height - 1);
    const int half_width = screen_width >> 1;
    const int half_height = screen_height >> 1;
    viewport_half[0] = half_height;
    viewport_half[1] = half_width;
    viewport_half[2] = half_height;
    viewport_half[3] = half_width;
    if (renderer != nullptr && shader_mgr != nullptr)
        shader_mgr->beginHdrTarget();
    clear_screen();
    tacops_set_view(on_surface());
    if (renderer == nullptr)
        return;
    // Map lines come already turned into the camera's view.
    const dvMatrix identity;
    renderer->setViewMatrix(identity);
    renderer->setWorldMatrix(identity);
    set_map_states();
}

// Effects go on while the map shows: the particles see the map camera's view, the lines after
// them the view they are already turned into.
void draw_particles()
{
    dvMatrix view;
    renderer->setViewMatrix(frame3d_to_matrix(view, camera));
    run_particle_systems();
    renderer->setViewMatrix(dvMatrix());
    apply_line_states();
}

void draw_world_layer(bool surface_level)
{
    const bool space_like = !surface_level;
    // The stars set up the shown region's palette; the flight frame keeps it while it shows the
    // same region and starts from the base palette for another.
    map_palette_region = map_region;
    if (renderer != nullptr && (space_like || tacops_mode == tacops_planet_map))
        draw_stars(map_region, camera, 0);
    if (map_region->entry_item != nullptr)
        pte_set_planet_clock(map_region->entry_item);
    map_region->step_objects();
    draw_object_class = no_object_class;
    tacops_label_count = 0;
    contacts_rebuild(map_region);
    if (renderer != nullptr)
        apply_line_states();
    if (space_like && !on_surface() && (tacops_flags & tacops_show_grid) != 0)
        tacops_draw_grid(tacops_mode_ms);
    if (surface_level && tacops_mode == tacops_planet_map)
        tacops_draw_planet_map(tacops_mode_ms);
    else if (surface_level)
        tacops_draw_zone_map(tacops_mode_ms);
    const bool scene = space_like || tacops_mode == tacops_local_map;
    if (renderer != nullptr && scene && (tacops_flags & tacops_show_objects) != 0)
        draw_region_scene(map_region);
    if (renderer == nullptr) {
        if (scene)
            run_particle_systems();
        return;
    }
    renderer->setState(RS_ZENABLE, 0);
    if (scene)
        draw_particles();
    if (shader_mgr != nullptr)
        shader_mgr->renderHdr(on_surface() ? surface_exposure : space_exposure);
    texture_mode_off();
    apply_line_states();
}

// Only a guided weapon can strike a map point: another choice, or none, ends the strike.
void drop_unguided_strike()
{
    if (weapon_slot_is_guided(tacops_selected_line))
        return;
    tacops_selected_line = -1;
    tacops_ots_state = 0;
    if (tacops_pick_state == tacops_pick_strike)
        tacops_pick_state = tacops_pick_ordinary;
}

void draw_menus()
{
    tacops_keep_mouse();
    hud_layout = view_mode_tactical_map;
    const int toggle = view_toggle;
    view_toggle = 0;
    hud_draw_menus();
    view_toggle = toggle;
    menu_hint_draw();
}

}  // namespace

void tacops_run(int frame_ms)
{
    view_fov = 60.0f;
    if (perscan_open != 0) {
        draw_personnel_screen();
        return;
    }
    if (map_region == nullptr)
        return;
    tacops_mode_ms += static_cast<uint32_t>(frame_ms);
    if (!tacops_region_allowed()) {
        tacops_fall_back();
        tacops_draw_static();
        draw_menus();
        return;
    }
    tacops_held_keys(frame_ms);
    tacops_zoom = tacops_clamp_zoom(tacops_zoom);
    const bool surface_level = take_surface_level();
    constrain_camera();
    tacops_build_camera();
    begin_frame();
    draw_world_layer(surface_level);
    const bool planet_map = surface_level && tacops_mode == tacops_planet_map;
    drop_unguided_strike();
    if (!planet_map)
        tacops_draw_strike_flare(frame_ms);
    tacops_draw_contacts(on_surface(), planet_map);
    if (!planet_map) {
        tacops_draw_pick_marks();
        tacops_draw_contact_markers(on_surface());
        if ((tacops_flags & tacops_show_waypoints) != 0)
            tacops_draw_waypoints();
    }
    tacops_draw_overlay(frame_ms);
    draw_menus();
}

void tacops_center_on_cursor()
{
    tacops_view_center = tacops_cursor;
    planet_texture_cache_reset();
}
