/*
 * Drives the terrain engine from the game's regions and camera. pte_update_camera is the main
 * path: it starts the engine when needed, follows the region's planet, applies destruction and
 * craters, turns the camera into a terrain position, moves the window there and lifts the eye off
 * the ground. The dirty flags and the last eye and window values carry over between calls, so a
 * camera that has not moved skips the window step. The queries have fallback results while no
 * planet is loaded.
 */
#include "terrain/pte_interface.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <strings.h>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_images.h"
#include "render/gfx.h"
#include "terrain/ground_probe.h"
#include "terrain/map_zones.h"
#include "terrain/planet_damage.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_place_texts.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/start_services.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"

int pte_visibility = 20;
uint8_t pte_running = 0;
uint8_t pte_window_dirty = 1;
uint8_t pte_objects_dirty = 1;
double pte_last_eye[3] = {};
int pte_last_window[4] = {-1, -1, -1, -1};
Bitmap planet_map_image;

namespace {

constexpr int interface_map_image_side = 256;
constexpr int16_t interface_region_destroyed = 0x20;
constexpr float interface_near_eye = 25600.0f;
constexpr float interface_least_clearance = 0.5f;
constexpr int interface_minutes_per_day = 1440;
// At one texel per pixel, 127 on each side of the centre spans 254, which fits the 256-texel
// image.
constexpr int interface_map_reach = 127;

// A planet item without a day is taken to turn once in 1440 minutes.
int interface_spin_minutes(const region_item* item)
{
    // A null item and a zero or negative day all yield 1440, so callers can divide by the result.
    return item != nullptr && item->day_length > 0 ? item->day_length : interface_minutes_per_day;
}

bool interface_planet_loaded()
{
    return pte_planet != nullptr && terrain.planet_ready;
}

// The planet follows the region being drawn, by name.
void interface_follow_region(const region& where)
{
    const char* const name = where.name != nullptr ? where.name : "";
    if (interface_planet_loaded() && strcasecmp(pte_planet->name, name) == 0)
        return;
    pte2LoadPlanet(terrain, name, pte_full_load);
    if (pte_planet == nullptr)
        return;
    pte_set_planet_clock(where.entry_item);
    terrain.rebuild = 1;
    pte_window_dirty = 1;
}

void interface_destroy_if_marked(const region& where)
{
    // pte_planet is read without a null test, so this call has to stay behind the null return in
    // pte_update_camera.
    if ((where.flags & interface_region_destroyed) == 0 || pte_planet->destroyed)
        return;
    char lower[64];
    std::snprintf(lower, sizeof lower, "%s", where.name != nullptr ? where.name : "");
    for (char* c = lower; *c != '\0'; ++c)
        *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    pte2DestroyPlanet(lower);
}

// The eye of a far, high camera is not followed: the terrain then stays under the viewed object.
vec3d interface_eye_offset(const frame3d& viewer)
{
    // Zero is returned only when eye_position is at least 25600 long and its turned z is at least
    // 25600 too; pte_update_camera then uses camera_base alone as the position.
    vec3d turned;
    if (vec3d_shorter_than(eye_position, interface_near_eye) ||
        frame3d_rotate(turned, viewer, eye_position).z < interface_near_eye)
        return eye_position;
    return vec3d{};
}

void interface_move_window(region& where, double u, double height, double v, pte_place_objects_fn place_objects)
{
    const bool moved = pte_window_dirty || u != pte_last_eye[0] || height != pte_last_eye[1] || v != pte_last_eye[2];
    if (!moved)
        return;
    pte_last_eye[0] = u;
    pte_last_eye[1] = height;
    pte_last_eye[2] = v;
    pte_window_dirty = 0;
    pte2SetViewPosition(u, height, v);
    // A change of the eye updates the view position, but objects are placed again only when the
    // window origin or the view's cell differs; small steps within a cell return here.
    const int now[4] = {window_origin[0], window_origin[1], view_abs_cell_u, view_abs_cell_v};
    if (now[0] == pte_last_window[0] && now[1] == pte_last_window[1] && now[2] == pte_last_window[2] &&
        now[3] == pte_last_window[3])
        return;
    if (place_objects != nullptr && (where.flags & interface_region_destroyed) == 0) {
        pte_objects_dirty = 1;
        place_objects(&where, u, v);
    }
    for (int k = 0; k < 4; ++k)
        pte_last_window[k] = now[k];
}

void interface_lift_eye(double height, uint8_t no_lift)
{
    const double ground = view_ground + interface_least_clearance;
    // Makes the test below return, so with no_lift set the camera stays where it is.
    if (no_lift)
        height = ground;
    if (ground <= height)
        return;
    // With view_ground 10 and height 8, ground is 10.5 and both points rise by 2.5, which keeps
    // the difference between them.
    camera_base.z += ground - height;
    view_origin.z += ground - height;
    vec3d offset;
    vec3d_sub(offset, eye_position, camera_base);
    vec3d_add(offset, offset, view_origin);
    frame3d_rotate(camera.origin, camera, offset);
}

}  // namespace

void pte_init()
{
    planet_map_image.width = interface_map_image_side;
    planet_map_image.height = interface_map_image_side;
    if (!pte_running && renderer != nullptr) {
        pte2Init();
        pte_running = 1;
        for (int& value : pte_last_window)
            value = -1;
    }
    pte_window_dirty = 1;
    pte_objects_dirty = 1;
}

// The game's minute of the planet's day is scaled into the terrain's own day, so the time the HUD
// shows and the darkness agree whatever the two day lengths are.
void pte_set_planet_clock(const region_item* entry)
{
    const int spin = interface_spin_minutes(entry);
    // With spin 600, a sum of 1500 leaves 300. A sum of -100 leaves -100, as % keeps the sign, and
    // becomes 500 below. If terrain.day_length is 1200, minute 300 sets the clock to 600.
    const int minute = (game_minute + time_of_day_offset) % spin;
    pte2SetClock(terrain, muldiv(minute < 0 ? minute + spin : minute, terrain.day_length, spin));
}

void pte_read_definitions()
{
    pte2LoadDefinitions();
}

void pte_shutdown()
{
    // An engine that was not started can still hold definitions from pte_read_definitions. The
    // other path frees them too, inside pte2Shutdown.
    if (!pte_running) {
        pte2FreeDefinitions();
        return;
    }
    pte2Shutdown();
    pte_running = 0;
    pte_clear_zone_caches();
}

void pte_reset()
{
    if (!pte_running)
        return;
    pte_invalidate();
    pte_shutdown();
}

void pte_invalidate()
{
    pte_window_dirty = 1;
    pte_objects_dirty = 1;
}

int pte_update_camera(region* where, const frame3d& viewer, uint8_t no_lift, pte_place_objects_fn place_objects)
{
    if (!pte_running) {
        pte_init();
        pte_window_dirty = 1;
    }
    if (where == nullptr)
        return 0;
    interface_follow_region(*where);
    if (pte_planet == nullptr)
        return 0;
    // Years into a campaign the milliseconds pass 2^31: they wrap as the weather drift expects.
    pte2SetGameTime(static_cast<int>(static_cast<uint32_t>(game_minute) * 1000u));
    interface_destroy_if_marked(*where);
    pte_restamp_craters(*where);
    const double half = terrain.map_blocks * 256.0 * 800.0 * 0.5;
    pte_half_map = half;
    const vec3d e = interface_eye_offset(viewer);
    // The camera's origin lies at the middle of the map; u grows with y, and v falls as x grows.
    // For 4 map blocks half is 409600, so with e zero, y = 1000 gives u = 410600 and x = 1000
    // gives v = 408600.
    const double u = half + (camera_base.y - e.y);
    const double v = half - (camera_base.x - e.x);
    const double height = camera_base.z - e.z;
    interface_move_window(*where, u, height, v, place_objects);
    interface_lift_eye(height, no_lift);
    return 1;
}

bool pte_local_time(const region* where, double x, double y, int& minutes)
{
    if (where == nullptr || where->entry_item == nullptr || !interface_planet_loaded())
        return false;
    const double half = static_cast<float>(terrain.map_blocks * 800 * 256 * 0.5);
    if (y > half || y < -half || x > half || x < -half)
        return false;
    // y from -half to half gives -720 to 720 minutes; x matters only for the range test. With
    // clock_minutes 600, y = half / 2 adds 360 and gives 960. At -half the sum is -120, and the
    // added 1440 makes it 1320.
    const int offset = static_cast<int>(y * interface_minutes_per_day / (2.0 * half));
    const int clock_minutes = muldiv(terrain.clock, interface_minutes_per_day, interface_spin_minutes(where->entry_item));
    minutes = (offset + clock_minutes + interface_minutes_per_day) % interface_minutes_per_day;
    return true;
}

float pte_planet_radius()
{
    if (!interface_planet_loaded())
        return 33554432.0f;
    return static_cast<float>(terrain.map_blocks * 256 * 800) * 0.75f;
}

int pte_view_x_km()
{
    return interface_planet_loaded() ? static_cast<int>(view_u * 0.001) : 0;
}

int pte_view_z_km()
{
    return interface_planet_loaded() ? static_cast<int>(view_v * 0.001) : 0;
}

pte_map_window pte_map_window_at(int x0, int y0, int x1, int y1)
{
    const float cx = (x0 + x1) / 2.0f;
    const float cy = (y0 + y1) / 2.0f;
    pte_map_window w{x0, y0, x1, y1, 0.0f, 0.0f, 255.0f, 255.0f};
    if (cx - w.x0 > interface_map_reach)
        w.x0 = static_cast<int>(cx - interface_map_reach);
    if (w.x1 - cx > interface_map_reach)
        w.x1 = static_cast<int>(cx + interface_map_reach);
    if (cy - w.y0 > interface_map_reach)
        w.y0 = static_cast<int>(cy - interface_map_reach);
    if (w.y1 - cy > interface_map_reach)
        w.y1 = static_cast<int>(cy + interface_map_reach);
    // Texel edges are measured from the clipped rectangle, so this follows the clipping. A 400 by
    // 200 rectangle at (0, 0) has its centre at (200, 100): x is cut to 73..327 and keeps texels
    // 0..255, while y is not cut and shows texels 28..228.
    if (cx - w.x0 < interface_map_reach)
        w.tu0 = std::trunc(128.0f - (cx - w.x0));
    if (w.x1 - cx < interface_map_reach)
        w.tu1 = std::trunc(w.x1 - cx + 128.0f);
    if (cy - w.y0 < interface_map_reach)
        w.tv0 = std::trunc(128.0f - (cy - w.y0));
    if (w.y1 - cy < interface_map_reach)
        w.tv1 = std::trunc(w.y1 - cy + 128.0f);
    return w;
}

void pte_draw_map_window(int x0, int y0, int x1, int y1)
{
    const pte_map_window w = pte_map_window_at(x0, y0, x1, y1);
    // pte_init sets only the image's size, so the texture is taken afresh at each draw.
    planet_map_image.texture = planet_map_texture;
    draw_bitmap(static_cast<float>(w.y0), static_cast<float>(w.y1), static_cast<float>(w.x0), static_cast<float>(w.x1),
        &planet_map_image, w.tv0, w.tv1, w.tu0, w.tu1, 4, 0xFFFFFFFFu);
    texture_mode_off();
}
