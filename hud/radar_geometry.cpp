/*
 * Draws the radar page's grid and turns world points into page offsets, both relative to the
 * player's craft. The grid is built in 16.16 pixel units in a plane that faces the target in
 * space, then carried into the craft's frame and flattened by dropping the height. World points
 * take another path: the caller's frame turns them and the map scale shrinks them. radar_project
 * reads the player's position before it looks up the control, so a player craft must exist.
 */
#include "hud/radar_geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/region_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"

namespace {

constexpr int geometry_lines = 10;  // grid steps across the page
constexpr int geometry_arrowheads = 6;
constexpr int geometry_arrow_depth = 5;  // steps from an arrowhead's tip back to its wings
constexpr double geometry_fixed_one = 65536.0;
constexpr int geometry_shade_middle = 40;
constexpr int geometry_shade_span = 32;
constexpr int geometry_shade_max = 63;
// The map scale is a shift; past 30 no offset would survive it anyway.
constexpr int geometry_max_scale = 30;

// The page's centre and the frame its lines lie in, seen from above the craft.
struct geometry_view {
    int cx;
    int cy;
    frame3d plane;
    const frame3d* craft;
};

// Ends are in the plane's x and y at 65536 per pixel. After the turn into the craft's frame, local
// y runs right and local x runs up, so a local y of 6553600 lands 100 pixels right of the centre.
// Local z is dropped, which foreshortens a tilted plane.
void geometry_line(const geometry_view& view, const hud_pen& pen, double x1, double y1, double x2, double y2)
{
    int points[2][2];
    const double ends[2][2] = {{x1, y1}, {x2, y2}};
    for (int k = 0; k < 2; ++k) {
        vec3d turned;
        frame3d_rotate(turned, view.plane, vec3d{ends[k][0], ends[k][1], 0.0});
        vec3d local;
        frame3d_unrotate(local, *view.craft, turned);
        points[k][0] = view.cx + static_cast<int>(local.y / geometry_fixed_one);
        points[k][1] = view.cy - static_cast<int>(local.x / geometry_fixed_one);
    }
    hud_target().line(pen, points[0][0], points[0][1], points[1][0], points[1][1]);
}

// Keeps the shift in radar_project valid: -3 counts as 0 and 40 as 30.
int geometry_scale(const craft_control& control)
{
    return std::clamp<int>(control.map_scale, 0, geometry_max_scale);
}

}  // namespace

void radar_grid_draw(int left, int right, int top, int bottom, int colour)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const bool surface = player_craft->region != nullptr && player_craft->region->surface_kind != 0;
    const dynamic* const target = control->target;
    if (target == nullptr && !surface)
        return;
    geometry_view view{(left + right) >> 1, (top + bottom) >> 1, {}, &player_craft->orient};
    frame3d_identity(view.plane);
    if (target != nullptr && !surface) {
        vec3d toward;
        frame3d_from_direction(view.plane, vec3d_sub(toward, target->pos, player_craft->pos));
    }
    // For a page from 0 to 200, half is 100 pixels and step 20, giving eleven lines each way from
    // -100 to 100.
    const int64_t half = int64_t{view.cx - left} * 65536;
    const int64_t step = int64_t{right - left} * 65536 / geometry_lines;
    const hud_pen pen{.argb = base_palette_argb(colour), .clip = true};
    const double h = static_cast<double>(half);
    for (int i = 0; i <= geometry_lines; ++i) {
        const double a = static_cast<double>(-half + i * step);
        geometry_line(view, pen, a, -h, a, h);
        geometry_line(view, pen, -h, a, h, a);
    }
    if (target == nullptr || surface)
        return;
    // On that 200-pixel page the tips lie at 100, 80 down to 0 and the wings 100 pixels behind
    // them, so the last wings end on the grid's rear edge.
    for (int j = 0; j < geometry_arrowheads; ++j) {
        const double a = static_cast<double>(half - j * step);
        const double b = a - static_cast<double>(geometry_arrow_depth * step);
        geometry_line(view, pen, b, -h, a, 0.0);
        geometry_line(view, pen, b, h, a, 0.0);
    }
}

vec3d& radar_project(vec3d& view, int& x, int& y, int* shade, const vec3d& world, const frame3d& frame)
{
    vec3d offset;
    vec3d_sub(offset, world, player_craft->pos);
    frame3d_rotate(view, frame, offset);
    const craft_control* const control = craft_control_of(player_craft);
    const double scale = static_cast<double>(int64_t{1} << (control != nullptr ? geometry_scale(*control) : 0));
    x = static_cast<int>(view.x / scale);
    y = static_cast<int>(view.z / scale);
    if (shade != nullptr) {
        // In double: the float length would leave a point straight up a step short of the top.
        const double length = std::sqrt(view.x * view.x + view.y * view.y + view.z * view.z);
        const double up = length > 0.0 ? view.y / length : 0.0;
        // Straight up gives 8, level 40, and straight down 72, which is cut to 63. A point at the
        // craft itself has no direction and counts as level.
        const int raw = static_cast<int>(-geometry_shade_span * up) + geometry_shade_middle;
        *shade = std::clamp(raw, 0, geometry_shade_max);
    }
    return view;
}
