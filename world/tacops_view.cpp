/*
 * Moves the tactical map between its levels and distances, keeping earlier views on a stack. A
 * zoom in or a jump to a scene saves the current view first, and zooming out pops views until one
 * lies farther out. The live view sits in shared globals, so saving has to come before the first
 * write or the old view is lost. Map positions are centred on the planet, with x running against
 * its v axis and y along its u axis.
 */
#include "world/tacops_view.h"

#include "core/region_table.h"
#include "draw/camera_view.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/zone_queries.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

std::vector<tacops_view_frame> tacops_view_stack;

namespace {

constexpr double view_zone_size = 204800.0;
constexpr float view_zone_zoom = 204800.0f;
constexpr float view_local_zoom = 25600.0f;
constexpr float view_local_entry_zoom = 12800.0f;
constexpr float view_scene_zoom = 1600.0f;
// The first push reserves room for this many views, so later pushes find it there.
constexpr std::size_t view_stack_reserve = 64;

bool view_on_planet()
{
    return map_region != nullptr && map_region->surface_kind != 0 && pte_planet != nullptr;
}

void view_look_down()
{
    view_yaw = 0;
    view_pitch = tacops_straight_down;
}

void view_clear_zone()
{
    tacops_zone = nullptr;
    tacops_zone_shown = 0;
}

// The pointer and drag points go along, so a zoom in right after this starts from the new centre;
// the cursor's z stays as it was.
void view_cursor_to(double x, double y)
{
    tacops_cursor.x = x;
    tacops_cursor.y = y;
    tacops_view_center = tacops_cursor;
    tacops_drag_point = tacops_cursor;
}

void view_restore(const tacops_view_frame& frame)
{
    tacops_cursor = frame.cursor;
    view_yaw = frame.yaw;
    view_pitch = frame.pitch;
    view_roll = frame.roll;
    tacops_mode = frame.mode;
    tacops_zoom = frame.zoom;
    tacops_object = frame.object;
    tacops_zone = frame.zone;
    tacops_zone_shown = frame.zone_shown;
    if (tacops_mode == tacops_space_map || tacops_mode == tacops_planet_map) {
        tacops_mode_ms = 0;
        view_clear_zone();
    }
    if (tacops_mode == tacops_planet_map || tacops_mode == tacops_zone_map)
        tacops_object = nullptr;
}

// The planet and zone maps show the planet within these bounds (the planet map at half scale
// along x); the edges are off it.
bool view_point_on_planet_map(const vec3d& point)
{
    const double half = tacops_planet_half();
    const double half_x = tacops_mode == tacops_planet_map ? half / 2 : half;
    return -half_x < point.x && point.x < half_x && -half < point.y && point.y < half;
}

// The planet and zone maps step one level closer around the pointer.
void view_zoom_in_planet()
{
    if (!view_point_on_planet_map(tacops_view_center))
        return;
    // Saved before the zone is cleared, so that going back to a zone map finds its zone again.
    tacops_push_view();
    // Undoes the planet map's half scale along x: with a half width of 409600, pointer x 100000
    // lies inside the limit of 204800 and becomes cursor x 200000.
    const double x = tacops_mode == tacops_planet_map ? tacops_view_center.x * 2 : tacops_view_center.x;
    tacops_cursor.x = x;
    tacops_cursor.y = tacops_view_center.y;
    view_clear_zone();
    if (tacops_mode == tacops_planet_map) {
        tacops_zoom = view_zone_zoom;
        tacops_mode = tacops_zone_map;
    } else {
        tacops_zoom = view_local_entry_zoom;
        tacops_mode = tacops_local_map;
    }
}

// The local map goes back out to the zone that holds the cursor.
void view_local_to_zone()
{
    const vec3d kept = tacops_cursor;
    // Each pass removes at least one view, so this ends at a level other than local or with an
    // empty stack.
    while (!tacops_view_stack.empty() && tacops_mode == tacops_local_map)
        tacops_pop_view();
    if (tacops_mode != tacops_zone_map) {
        view_clear_zone();
        tacops_cursor = kept;
        if (tacops_view_stack.empty())
            tacops_push_view();
        tacops_mode = tacops_zone_map;
        tacops_zoom = view_zone_zoom;
    }
    tacops_zone_shown = 0;
    tacops_zone = pte_find_mzone_at(tacops_cursor, pte_planet);
    if (tacops_zone != nullptr) {
        tacops_zone_shown = 1;
        tacops_zoom_to_zone(tacops_zone, true);
    }
}

}  // namespace

double tacops_planet_half()
{
    // One map block is 800 * 256 = 204800 units, the size of a zone, so 4 blocks give a half width
    // of 409600.
    return pte_planet != nullptr ? pte_planet->map_blocks * 800.0 * 256.0 / 2 : 0.0;
}

void tacops_push_view()
{
    // Zooming repeatedly while following one object saves just the first of those views, so a
    // single step out skips the distances in between.
    if (tacops_object != nullptr && !tacops_view_stack.empty() && tacops_view_stack.back().object == tacops_object)
        return;
    if (tacops_view_stack.capacity() == 0)
        tacops_view_stack.reserve(view_stack_reserve);
    tacops_view_stack.push_back({tacops_cursor, view_yaw, view_pitch, view_roll, tacops_mode, tacops_zoom,
                                 tacops_object, tacops_zone, tacops_zone_shown});
}

void tacops_pop_view()
{
    const float start = tacops_zoom;
    // Views no farther out than the starting distance are discarded on the way: from 12800, with
    // 204800 and then 12800 saved, the 12800 is dropped and 204800 taken. If none is farther out,
    // the oldest view stays in force and the stack ends empty.
    while (!tacops_view_stack.empty()) {
        tacops_object = nullptr;
        view_restore(tacops_view_stack.back());
        tacops_view_stack.pop_back();
        if (tacops_zoom > start)
            break;
    }
    if (tacops_mode == tacops_zone_map && tacops_zone_shown != 0)
        tacops_zoom_to_zone(tacops_zone, true);
}

void tacops_clear_view_stack()
{
    tacops_view_stack.clear();
}

void tacops_set_zoom(float distance)
{
    tacops_push_view();
    if (tacops_mode != tacops_space_map) {
        // From a planet level, 1600 picks the local map and 204800 the zone map; a larger distance
        // keeps the current level. The space map keeps its level at any distance.
        if (distance <= view_zone_zoom)
            tacops_mode = distance <= view_local_zoom ? tacops_local_map : tacops_zone_map;
        if (tacops_mode == tacops_planet_map || tacops_mode == tacops_zone_map)
            view_look_down();
        if (tacops_mode == tacops_planet_map)
            view_clear_zone();
    }
    tacops_zoom = distance;
}

void tacops_zoom_to_zone(const pte_mzone* zone, bool keep_zoom)
{
    if (zone == nullptr || pte_planet == nullptr)
        return;
    tacops_zone = zone;
    if (!keep_zoom)
        tacops_set_zoom(view_zone_zoom);
    const double half = tacops_planet_half();
    // The added half zone leads from the zone's edge to its middle: with a half width of 409600,
    // block u 0 and block v 0 give x 307200 and y -307200.
    view_cursor_to(half - zone->block_v * view_zone_size - view_zone_size / 2,
                   zone->block_u * view_zone_size - half + view_zone_size / 2);
}

void tacops_zoom_to_scene(const pte_scene_placement* scene)
{
    if (scene == nullptr || scene->scene == nullptr || pte_planet == nullptr)
        return;
    tacops_set_zoom(view_scene_zoom);
    const pte_scene_def& box = *scene->scene;
    const double u = scene->u + (box.extent_min_u + box.extent_max_u) / 2;
    const double v = scene->v + (box.extent_min_v + box.extent_max_v) / 2;
    const double half = tacops_planet_half();
    view_cursor_to(half - v, u - half);
}

void tacops_zoom_out()
{
    if (tacops_mode == tacops_planet_map)
        return;
    // Tested before the stack, so at the far limit saved views are dropped by the reset, not
    // restored. Below it, an empty stack makes the distance double, for example 1600 to 3200.
    if (tacops_zoom >= tacops_zoom_far)
        tacops_reset(1);
    else if (!tacops_view_stack.empty())
        tacops_pop_view();
    else
        tacops_zoom *= 2;
}

void tacops_zoom_in()
{
    if (tacops_mode == tacops_planet_map || tacops_mode == tacops_zone_map) {
        view_zoom_in_planet();
        return;
    }
    if (tacops_zoom <= tacops_zoom_near) {
        tacops_zoom = tacops_zoom_near;
        return;
    }
    tacops_push_view();
    tacops_cursor.x = tacops_view_center.x;
    tacops_cursor.y = tacops_view_center.y;
    tacops_zoom /= 2;
}

void tacops_zone_key()
{
    if (tacops_mode == tacops_space_map) {
        tacops_object = nullptr;
        view_look_down();
        view_roll = 0;
    }
    if (!view_on_planet()) {
        tacops_cursor = {};
        tacops_zoom = tacops_zoom_far;
        return;
    }
    if (tacops_mode == tacops_local_map) {
        view_local_to_zone();
        return;
    }
    // Reached from every level but the local one, and without saving the view that is left.
    tacops_zoom = pte_planet_radius();
    tacops_mode = tacops_planet_map;
    tacops_mode_ms = 0;
    tacops_cursor = {-tacops_zoom * 0.01, 0.0, 0.0};
}

void tacops_mode_descend()
{
    // Changes the level alone, not the distance or cursor, and stops at tacops_local_map.
    if (tacops_mode < tacops_local_map)
        tacops_mode += 1;
}
