/*
 * Draws the planet radar flat on the page, with world y to the right and world x upward, around
 * the craft at the centre. One entry point outlines the map zones and their scenes, the other
 * draws the sensor and the contacts; both take centre and scale from the same values, so the
 * layers line up. The ping timer moves the sweep line or the ring. A contact's mark is stored in
 * the object itself and lasts between frames, and its strength sets how bright the dot is.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/radar_geometry.h"
#include "hud/radar_parts.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/contact_list.h"

namespace {

constexpr int surface_zone_colour = 14;
constexpr int surface_scene_colour = 15;
constexpr int surface_scene_blink_colour = 0;
constexpr int surface_tag_colour = 14;
constexpr int surface_cycle_ms = 2000;
constexpr int surface_ring_ms = 500;
// Compared with the cosine of an angle, so a larger value narrows the arc; 0.95 is about 18
// degrees to either side.
constexpr double surface_sweep_width = 0.95;
constexpr uint32_t surface_listed_flag = 2;
constexpr uint32_t surface_ground_flag = 0x100;
constexpr int surface_zoom = 19;
constexpr int surface_mode_sweep = 1;
constexpr double surface_scale_pixels = 640.0;

// Screen pixels per world unit at the craft's map scale; a saved scale out of range counts as
// the nearest one the page draws.
double surface_scale(const craft_control& control)
{
    // Each step of the map scale halves the picture: scale 10 gives 640 / 1024 = 0.625 pixels per
    // unit.
    return surface_scale_pixels / std::ldexp(1.0, std::clamp(control.map_scale, 0, 30));
}

struct surface_box {
    int left;
    int top;
    int right;
    int bottom;
};

// Wholly beside, above or below the page.
bool surface_outside(const surface_box& box, int left, int right, int top, int bottom)
{
    // Both edges must lie beyond the same side, so a box larger than the page that covers it is
    // kept, as is one that just touches the border.
    return (box.left < left && box.right < left) || (box.left > right && box.right > right) ||
           (box.top < top && box.bottom < top) || (box.top > bottom && box.bottom > bottom);
}

void surface_outline(surface_box box, int colour)
{
    hud_target().rect(box.left, box.top, box.right, box.bottom, colour, true);
}

// The scenes of a drawn zone, at least three pixels across so that the smallest still shows.
void surface_scenes(const pte_mzone& zone, double k, int cx, int cy, double a, double b, int left, int right, int top,
                    int bottom)
{
    const int colour = blink_on != 0 ? surface_scene_blink_colour : surface_scene_colour;
    for (const pte_scene_placement* p = zone.placements; p != nullptr; p = p->next) {
        const pte_scene_def* const scene = p->scene;
        if (scene == nullptr)
            continue;
        // The placement's map position less the craft's, so that zero falls on the page's centre.
        const double du = p->u - a;
        const double dv = p->v - b;
        surface_box box{cx + static_cast<int>(k * (scene->extent_min_u + du)),
                        cy + static_cast<int>(k * (scene->extent_min_v + dv)),
                        cx + static_cast<int>(k * (scene->extent_max_u + du)),
                        cy + static_cast<int>(k * (scene->extent_max_v + dv))};
        // A small scene can have both edges cut to the same pixel; 100 to 100 then becomes 99 to
        // 101. Each axis is handled alone, so a long thin scene keeps its length.
        if (box.left == box.right) {
            --box.left;
            ++box.right;
        }
        if (box.top == box.bottom) {
            --box.top;
            ++box.bottom;
        }
        if (!surface_outside(box, left, right, top, bottom))
            surface_outline(box, colour);
    }
}

// The sweep line's direction on the page: one turn per ping cycle.
void surface_sweep_direction(double& nx, double& ny)
{
    // The timer becomes a 32-bit angle whose full range is one turn: 500 ms gives 16384, shifted
    // to 0x40000000, a quarter turn. At 2000 ms the shift overflows the unsigned value to 0, which
    // is the same direction.
    const auto angle = static_cast<uint32_t>(muldiv(65536, radar_ping_timer_ms, surface_cycle_ms)) << 16;
    int32_t c = 0;
    int32_t s = 0;
    fixed_sin_cos(c, s, angle);
    nx = c / 1073741824.0;
    // The results are divided by 2^30 to give parts of one; the sign flips because screen y grows
    // downward.
    ny = -s / 1073741824.0;
}

// The sensor's sweep line or ping ring; the ring's radius, 0 when none is drawn.
int surface_sensor(int mode, int cx, int cy, int left, double nx, double ny)
{
    const int reach = cx - left;
    hud_canvas& canvas = hud_target();
    if (mode == surface_mode_sweep) {
        const int w = reach + 2;
        canvas.line(hud_pen{.argb = hud_colour_argb()}, cx, cy, cx + static_cast<int>(w * nx),
                    cy + static_cast<int>(w * ny));
        return 0;
    }
    if (mode != 2 && mode != 3)
        return 0;
    // The ring grows as the timer falls from 2000. With a reach of 100 pixels, 1750 ms gives
    // radius 50, and from 1500 ms down the radius has met the page's edge and no ring is drawn
    // until the timer is high again.
    const int r = muldiv(reach, surface_cycle_ms - radar_ping_timer_ms, surface_ring_ms);
    if (r < 2 || r >= reach)
        return 0;
    canvas.circle(cx, cy, r, hud_colour(), 255);
    return r;
}

bool surface_listed(const dynamic* object, const craft_control& control)
{
    // Objects with just the ground flag are listed in one target display mode and left out in the
    // others.
    const uint32_t flags = object_display_flags(object);
    return (flags & surface_listed_flag) != 0 ||
           ((flags & surface_ground_flag) != 0 && control.target_display_mode == 1);
}

// The sweep line or the ping ring reaching the contact marks it; the mark then fades over the
// following frames.
void surface_mark(dynamic& object, int mode, const vec3d& d, double nx, double ny, int ring, int dx, int dy)
{
    // The sweep sets the mark afresh on each frame the contact is in its arc. The ring marks a
    // contact whose mark is back at 0, so one already inside the ring is not relit while it fades.
    if (mode == surface_mode_sweep) {
        const double length = std::hypot(d.x, d.y);
        // A contact exactly above or below the craft has no direction on the map; the length test
        // keeps it out of the division.
        if (length > 0.0 && (d.x * nx + d.y * ny) / length > surface_sweep_width)
            object.radar_mark = 1;
    } else if (ring != 0 && object.radar_mark == 0 && dx * dx + dy * dy < ring * ring) {
        object.radar_mark = 1;
    }
}

}  // namespace

// The frame is not used: the outlines keep to the world's axes and do not turn with the craft.
void radar_surface_blocks_draw(int left, int right, int top, int bottom, const frame3d&)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (pte_planet == nullptr || control == nullptr)
        return;
    const int cx = (left + right) >> 1;
    const int cy = (top + bottom) >> 1;
    const double k = surface_scale(*control);
    // Zone blocks count from a corner of the map while world positions count from its middle, so
    // half the map's size joins the two. With half 1000 and the craft at x 200, y 300, its map
    // place is a = 1300, b = 800.
    const double half = pte_planet->map_blocks * map_zone_cell_size * 0.5;
    const double a = half + player_craft->pos.y;
    const double b = half - player_craft->pos.x;
    for (const pte_mzone* zone = pte_planet->zones; zone != nullptr; zone = zone->next) {
        const double u = zone->block_u * map_zone_cell_size - a;
        const double v = zone->block_v * map_zone_cell_size - b;
        const surface_box box{cx + static_cast<int>(k * u), cy + static_cast<int>(k * v),
                              cx + static_cast<int>(k * (u + map_zone_cell_size)),
                              cy + static_cast<int>(k * (v + map_zone_cell_size))};
        // A zone off the page takes its scenes with it, even one that would reach onto the page.
        if (surface_outside(box, left, right, top, bottom))
            continue;
        surface_outline(box, surface_zone_colour);
        surface_scenes(*zone, k, cx, cy, a, b, left, right, top, bottom);
    }
}

void radar_surface_draw(int left, int right, int top, int bottom, const frame3d& frame)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    contacts_rebuild(hud_region());
    const double k = surface_scale(*control);
    const int cx = (left + right) >> 1;
    const int cy = (top + bottom) >> 1;
    const int mode = control->radar_range_mode;
    double nx = 0.0;
    double ny = 0.0;
    if (mode == surface_mode_sweep)
        surface_sweep_direction(nx, ny);
    // Drawn before the loop so that dots lie over the line or ring, and because the marks need
    // this frame's radius.
    const int ring = surface_sensor(mode, cx, cy, left, nx, ny);
    const int half = radar_dot_half();
    hud_canvas& canvas = hud_target();
    radar_spot target_spot;
    bool target_shown = false;
    for (int n = 0; n < contact_count; ++n) {
        contact_record& contact = contact_list[n];
        dynamic& object = *contact.object;
        const bool listed = surface_listed(&object, *control);
        const bool target = &object == control->target && &object != player_craft;
        // The selected object passes even when it is not listed. It can then have a dot, but the
        // page's top shows the idle texts.
        if (!listed && &object != control->target)
            continue;
        vec3d d;
        vec3d_sub(d, contact.position, player_craft->pos);
        const int dx = static_cast<int>(k * d.y);
        // Already turned to screen direction, so it is added to the centre below, not subtracted.
        const int dy = -static_cast<int>(k * d.x);
        if (target && listed) {
            radar_target_texts(contact, left, right, top, frame);
            target_shown = true;
        }
        const int sx = cx + dx;
        const int sy = cy + dy;
        if (sx <= left || sx >= right || sy <= top || sy >= bottom)
            continue;
        surface_mark(object, mode, d, nx, ny, ring, dx, dy);
        // Contacts stay hidden until the sensor has marked them; the selected target is drawn
        // regardless.
        if (object.radar_mark == 0 && !target)
            continue;
        const uint32_t argb = palette_fade_argb(contact.colour, object.radar_mark);
        canvas.fillRect(sx - half, sy - half, sx + half, sy + half, argb, false);
        // Frames a live, tagged object one pixel outside its dot.
        if ((object.flags & DYN_FLAG_LIVE) != 0 && object.tag_ms != 0)
            canvas.rect(sx - half - 1, sy - half - 1, sx + half + 1, sy + half + 1, surface_tag_colour, false);
        radar_hold_place(contact, sx, sy, left, right, top, bottom);
        if (target)
            target_spot = {true, sx, sy, argb};
    }
    if (!target_shown)
        radar_idle_texts(left, right, top);
    // The target's steady dot is already on the page, so the blinking one is a pixel larger on
    // each side to stand out around it.
    radar_spot_blink(target_spot, 1);
    // Scale 15 gives 19 - 15 = 4 and reads x16.
    radar_zoom_text(left, bottom, surface_zoom - control->map_scale);
}
