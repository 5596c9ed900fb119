/*
 * Draws each waypoint set that has entries in two passes over one array of places. The first pass
 * works out every point, draws its marker and the leg from the point before, and notes where it
 * falls on the screen. The second reads those notes to paint dots, numbers, box and call sign on
 * top and to queue the pick labels. The array is reused from set to set, so both passes must run
 * for one set before the next begins.
 */
#include "computers/tacops_waypoints.h"

#include <cstdint>
#include <cstdio>

#include "computers/tacops_camera.h"
#include "computers/tacops_draw.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_images.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "world/collision.h"
#include "world/command_state.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

constexpr float waypoint_marker_size = 8.0f;
constexpr int waypoint_hide_heights = 0x100;
constexpr int waypoint_hide_ranges = 0x200;
constexpr int waypoint_reference_width = 640;
constexpr int waypoint_align_centre = 9;
constexpr int waypoint_range_colour = 15;

// Where one waypoint of a set lies on the map and on the screen.
struct waypoint_place {
    vec3d point{};
    int sx = 0;
    int sy = 0;
    // Set once the marker is drawn; a leg needs it at both ends.
    bool drawn = false;
    // The second pass uses sx and sy only when this is set.
    bool on_screen = false;
};

int waypoint_scaled(int n)
{
    // Multiplying first loses the fraction only at the end: 3 becomes 6 at a width of 1280, and 3
    // at 800.
    return n * screen_width / waypoint_reference_width;
}

bool waypoint_surface()
{
    return map_region != nullptr && map_region->surface_kind != 0;
}

vec3d waypoint_point(const waypoint_set& set, int n)
{
    // An object tied to the waypoint overrides the stored position, so the point follows the
    // object as it moves.
    const dynamic* const object = set.object_at(n);
    vec3d point = object != nullptr ? object->pos : set.pos[n];
    // On a region with a surface only z is replaced by the surface height; x and y stay.
    if (waypoint_surface())
        point.z = surface_height_at(map_region, point, vec3d{point.x, point.y, point.z - 1.0}, nullptr);
    return point;
}

// The set being dragged shows its heights and ranges whatever the flags say.
bool waypoint_dragged(int set)
{
    return tacops_pick_state == tacops_pick_move_waypoint && set == tacops_list_index;
}

void waypoint_leg(const waypoint_place& from, const waypoint_place& to, int set, uint32_t argb)
{
    draw_line_3d(camera, from.point, to.point, argb, true);
    // The flag hides the range text alone, as the line is already drawn by now.
    if ((tacops_flags & waypoint_hide_ranges) != 0 && !waypoint_dragged(set))
        return;
    const vec3d middle{(from.point.x + to.point.x) * 0.5, (from.point.y + to.point.y) * 0.5,
                       (from.point.z + to.point.z) * 0.5};
    int sx = 0;
    int sy = 0;
    // The text is dropped when the middle does not project, even if part of the leg is in view.
    if (!tacops_project(middle, sx, sy))
        return;
    vec3d d;
    vec3d_sub(d, to.point, from.point);
    char range[48];
    // The length counts height too: 300 across and 400 up make a range of 500.
    format_range(range, sizeof range, nullptr, static_cast<float>(vec3d_length(d)));
    hud_target().textPalette(range, sx, sy, 0x109, 0, waypoint_range_colour, false);
}

// Pass 1: markers and legs; the places are remembered for the points drawn over them.
void waypoint_markers(int set, waypoint_place (&places)[waypoints_per_set])
{
    const waypoint_set& record = waypoint_sets[set];
    const int colour = tacops_waypoint_colour(set);
    const uint32_t argb = base_palette_argb(colour);
    const bool heights = (tacops_flags & waypoint_hide_heights) == 0 || waypoint_dragged(set);
    for (int n = 0; n < waypoints_per_set && record.used(n); ++n) {
        waypoint_place& place = places[n];
        // Clears what the previous set left here; a stale drawn flag would give a skipped waypoint
        // a dot and a leg.
        place = {};
        // A waypoint in another region breaks the route: if the second of three lies elsewhere,
        // neither leg is drawn and the first and third are not joined.
        if (waypoint_set_region(record, n) != map_region)
            continue;
        place.point = waypoint_point(record, n);
        tacops_draw_marker(place.point, colour, true, heights, waypoint_marker_size, true);
        place.drawn = true;
        if (n > 0 && places[n - 1].drawn)
            waypoint_leg(places[n - 1], place, set, argb);
        place.on_screen = tacops_project(place.point, place.sx, place.sy);
    }
}

void waypoint_call_sign(int set, const waypoint_place& place, int colour)
{
    char code[craft_slot_code_size + 1] = {};
    craft_slot_code(set, code);
    // The offset of 7 clears both the dot (3) and the box (5), which scale the same way.
    hud_target().textPalette(code, place.sx + waypoint_scaled(7), place.sy, waypoint_align_centre, 0,
                             static_cast<uint32_t>(colour), false);
}

// Pass 2: the numbered points with their pick labels, the box round the next waypoint and the
// craft's call sign.
void waypoint_points(int set, const waypoint_place (&places)[waypoints_per_set])
{
    const waypoint_set& record = waypoint_sets[set];
    const int colour = tacops_waypoint_colour(set);
    hud_canvas& canvas = hud_target();
    // Counts drawn points, not waypoint numbers, so the call sign moves to the next visible point
    // when the earlier ones are off the screen.
    bool first = true;
    for (int n = 0; n < waypoints_per_set && record.used(n); ++n) {
        const waypoint_place& place = places[n];
        if (!place.drawn || !place.on_screen)
            continue;
        const int dot = waypoint_scaled(3);
        const bool object = record.object_at(n) != nullptr;
        // A disc marks a waypoint tied to an object, a square a fixed point; the pick label makes
        // the same split.
        if (object)
            canvas.fillCircle(place.sx, place.sy, dot, colour, 255);
        else
            canvas.fillRect(place.sx - dot, place.sy - dot, place.sx + dot, place.sy + dot, base_palette_argb(colour), false);
        tacops_queue_label(place.sx, place.sy, set, n, object ? tacops_label_waypoint_object : tacops_label_waypoint_point,
                           static_cast<int>(place.point.x), static_cast<int>(place.point.y),
                           static_cast<int>(place.point.z));
        // Room for any int, sign included.
        char number[12];
        std::snprintf(number, sizeof number, "%d", n + 1);
        canvas.textPalette(number, place.sx, place.sy, waypoint_align_centre, 2, 0, false);
        // With active at 1 the box goes round index 2, which the screen numbers 3.
        if (n == record.active + 1) {
            const int box = waypoint_scaled(5);
            canvas.rect(place.sx - box, place.sy - box, place.sx + box, place.sy + box, colour, false);
        }
        // The set being edited can show its call sign twice, at the first visible point and at the
        // selected one.
        if (first || (set == tacops_list_index && n == record.selected))
            waypoint_call_sign(set, place, colour);
        first = false;
    }
}

}  // namespace

int tacops_waypoint_colour(int set)
{
    // Tested first, so the edited set gets 15 whatever its number.
    if (set == tacops_list_index)
        return 15;
    if (set == 0)
        return 7;
    // Each upper bound relies on the tests before it: 1 to 16 here, then 17 to 32, 33 to 48, and
    // 49 up for the last colour.
    if (set <= 16)
        return 10;
    if (set <= 32)
        return 14;
    if (set <= 48)
        return 9;
    return 4;
}

void tacops_draw_waypoints()
{
    waypoint_place places[waypoints_per_set];
    for (int set = 0; set < waypoint_set_count; ++set) {
        if (waypoint_sets[set].count() == 0)
            continue;
        waypoint_markers(set, places);
        waypoint_points(set, places);
    }
}
