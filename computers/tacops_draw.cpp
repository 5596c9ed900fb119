/*
 * Draws the map's overlay: the space grid, the contacts with their markers, and the marks shown
 * while a point is being picked. World geometry goes out as 3D lines through the shared camera,
 * while dots, rings and text are placed by tacops_project and drawn on the current HUD canvas.
 * Both ways depend on the camera having been built for the frame. The contact passes walk the
 * shared contact_list and apply the same surface filter, so a contact's dot and its marker appear
 * together on a surface map other than the planet map.
 */
#include "computers/tacops_draw.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "computers/tacops_camera.h"
#include "computers/tacops_contact_batch.h"
#include "computers/tacops_flag_bits.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_images.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_input.h"
#include "hud/object_markers.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "terrain/ground_probe.h"
#include "world/collision.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/menu_selection.h"
#include "world/tacops_state.h"

int tacops_transport_colour = 15;

namespace {

constexpr double grid_spacing = 33554432.0;
constexpr int grid_half_lines = 32;
constexpr uint32_t grid_step_ms = 32;
constexpr int grid_flash_colours = 16;
constexpr int grid_flash_first = 159;
constexpr int grid_settled = 106;
constexpr int label_mode_plain = marker_square;
constexpr int label_mode_boxed = marker_square | marker_background;
constexpr int selected_colour = 15;
constexpr int evac_ring = 17;
constexpr int reference_width = 640;
constexpr int selected_ring = 5;
constexpr int height_colour = 10;
constexpr double feet = 0.3048;
constexpr float contact_marker_size = 4.0f;
constexpr int evac_align = 0x109;
constexpr int evac_font = 2;
// Black on palette colour 15: the background's index sits in the third byte.
constexpr uint32_t evac_colours = 0x0F0000;
constexpr int height_align = 0x109;
constexpr int probe_grid_debug_level = 3;
constexpr int probe_grid_first = -8;
constexpr int probe_grid_last = 7;
constexpr float probe_grid_mark_share = 0.4f;

// The eye may sit far beyond the far plane: every map line is pulled in along its rays, which
// keeps where it falls on the screen.
void grid_line(const vec3d& a, const vec3d& b, int colour)
{
    draw_line_3d(camera, a, b, base_palette_argb(colour), true);
}

void marker_height_label(const vec3d& p, const vec3d& q)
{
    // The label sits halfway along the drop line and is left out when that midpoint is off the
    // screen, even if an end of the line is visible.
    const vec3d middle{p.x, p.y, (p.z + q.z) * 0.5};
    int sx = 0;
    int sy = 0;
    if (!tacops_project(middle, sx, sy))
        return;
    char text[16];
    // The height is cut to whole feet towards zero: 100 units above the foot gives 328, and a
    // point below it gives a negative number.
    std::snprintf(text, sizeof text, "%d", static_cast<int>((p.z - q.z) / feet));
    hud_target().textFont(text, sx, sy, height_align, 0, base_palette_argb(height_colour), 0, false, false);
}

// The square and cross on the ground plane around q, turned to the ground's slope.
void marker_ground_square(const vec3d& q, const vec3d& normal, float size, uint32_t argb)
{
    // u and v are two directions lying in the ground plane, each scaled to size. For a flat normal
    // (0, 0, 1) they run along the y and x axes, so a size of 4 gives a square 8 units across. The
    // normal must not lie along the x or y axis, where one of the cross products is zero and gives
    // no direction.
    vec3d across;
    vec3d_cross(across, normal, vec3d{1.0, 0.0, 0.0});
    vec3d u;
    vec3d_scale(u, vec3d_normalize(u, across), size);
    vec3d_cross(across, normal, vec3d{0.0, 1.0, 0.0});
    vec3d v;
    vec3d_scale(v, vec3d_normalize(v, across), size);
    const vec3d c[4] = {{q.x - u.x - v.x, q.y - u.y - v.y, q.z - u.z - v.z},
                        {q.x + u.x - v.x, q.y + u.y - v.y, q.z + u.z - v.z},
                        {q.x + u.x + v.x, q.y + u.y + v.y, q.z + u.z + v.z},
                        {q.x - u.x + v.x, q.y - u.y + v.y, q.z - u.z + v.z}};
    // The index wraps, so the fourth side runs from the last corner back to the first.
    for (int i = 0; i < 4; ++i)
        draw_line_3d(camera, c[i], c[(i + 1) % 4], argb, true);
    // The cross joins the midpoints of opposite sides, q - u to q + u and q + v to q - v.
    draw_line_3d(camera, {q.x - u.x, q.y - u.y, q.z - u.z}, {q.x + u.x, q.y + u.y, q.z + u.z}, argb, true);
    draw_line_3d(camera, {q.x + v.x, q.y + v.y, q.z + v.z}, {q.x - v.x, q.y - v.y, q.z - v.z}, argb, true);
}

int label_mode()
{
    return (tacops_flags & tacops_label_boxes) != 0 ? label_mode_boxed : label_mode_plain;
}

bool has_label(const dynamic* obj)
{
    // With labels on, each contact has one. With just the objects flag, the selection and the
    // recalled craft keep theirs; with neither flag there are none.
    if ((tacops_flags & tacops_show_labels) != 0)
        return true;
    return (tacops_flags & tacops_show_objects) != 0 && (obj == selected_object || (obj->flags & DYN_FLAG_RECALL) != 0);
}

void contact_rings(const dynamic* obj, int sx, int sy)
{
    // A recalled craft gets the text and, when selected, a wider ring of fixed size; the return
    // keeps the ordinary ring from being drawn inside it.
    if ((obj->flags & DYN_FLAG_RECALL) != 0) {
        hud_target().textPalette(" EVAC ", sx, sy - 1, evac_align, evac_font, evac_colours, false);
        if (obj == selected_object)
            hud_target().circle(sx, sy, evac_ring, selected_colour, 255);
        return;
    }
    // The ring grows with the screen width. Multiplying first keeps the fraction: at a width of
    // 1000 this is 5000 / 640 = 7, whereas dividing first would give 5.
    if (obj == selected_object)
        hud_target().circle(sx, sy, selected_ring * screen_width / reference_width, selected_colour, 255);
}

vec3d contact_reference()
{
    // A position from another region would mean nothing here, so the zero point serves when the
    // player has no craft or it is elsewhere.
    if (player_craft != nullptr && player_craft->region == map_region)
        return player_craft->pos;
    return {};
}

// The planet map is drawn at half scale across.
void draw_contact(int index, const vec3d& reference, bool planet_map)
{
    const contact_record& contact = contact_list[index];
    dynamic* const obj = contact.object;
    const vec3d at{planet_map ? contact.position.x / 2 : contact.position.x, contact.position.y, contact.position.z};
    int sx = 0;
    int sy = 0;
    // A contact off the screen gets nothing at all, not even a pick label.
    if (!tacops_project(at, sx, sy))
        return;
    contact_rings(obj, sx, sy);
    if (has_label(obj)) {
        // The marker drawer takes a view-space position and not a pixel, so the transform inside
        // tacops_project is repeated here.
        vec3d relative;
        vec3d_sub(relative, at, view_origin);
        vec3d in_view;
        frame3d_rotate(in_view, camera, relative);
        vec3d_add_assign(in_view, camera.origin);
        object_marker_draw(obj, reference, in_view, contact.colour, label_mode(), debug_log != nullptr, false, 0);
    }
    // Queued whether or not a text label was drawn. The index is the contact's place in
    // contact_list, not its rank among the shown ones.
    tacops_queue_label(sx, sy, index, 0, tacops_label_contact, 0, 0, 0);
    tacops_draw_dot(sx, sy, contact.colour);
}

constexpr int transport_tick = 25;
constexpr int transport_least_ring = 3;
constexpr double transport_ring_reach = 1000.0;
constexpr int attach_reach = 25;

void transport_mark()
{
    vec3d relative;
    vec3d_sub(relative, tacops_transport_point, view_origin);
    vec3d in_view;
    frame3d_rotate(in_view, camera, relative);
    vec3d_add_assign(in_view, camera.origin);
    int sx = 0;
    int sy = 0;
    // This must pass before the ring is worked out: it guarantees a depth above zero for the
    // division below.
    if (!tacops_project(tacops_transport_point, sx, sy))
        return;
    // The ring shrinks with distance down to a floor: a depth of 50 gives 20 pixels, and a depth
    // of 25600 gives 0, which is raised to 3.
    const int ring = std::max(static_cast<int>(transport_ring_reach / in_view.z), transport_least_ring);
    hud_canvas& canvas = hud_target();
    canvas.circle(sx, sy, ring, tacops_transport_colour, 255);
    hud_pen pen;
    pen.argb = base_palette_argb(tacops_transport_colour);
    // The ticks start at the ring's edge and keep their length of 25 pixels, so a ring of 20 has
    // ticks reaching 45 pixels from the centre.
    canvas.line(pen, sx, sy - ring, sx, sy - ring - transport_tick);
    canvas.line(pen, sx, sy + ring, sx, sy + ring + transport_tick);
    canvas.line(pen, sx - ring, sy, sx - ring - transport_tick, sy);
    canvas.line(pen, sx + ring, sy, sx + ring + transport_tick, sy);
}

// Where the attach cross stands: the pointer, or the selection's point while only the selection is
// labelled.
void attach_point(int& x, int& y)
{
    hud_mouse(x, y);
    const bool only_selection = (tacops_flags & tacops_show_labels) == 0 && (tacops_flags & tacops_show_objects) != 0;
    int sx = 0;
    int sy = 0;
    // The projection writes to its own variables, because it can return false after setting them;
    // x and y then keep the pointer's position.
    if (only_selection && selected_object != nullptr && tacops_project(selected_object->pos, sx, sy)) {
        x = sx;
        y = sy;
    }
}

void attach_cross()
{
    int x = 0;
    int y = 0;
    attach_point(x, y);
    hud_pen pen;
    pen.argb = base_palette_argb(selected_colour);
    hud_canvas& canvas = hud_target();
    canvas.line(pen, x - attach_reach, y - attach_reach, x + attach_reach, y + attach_reach);
    canvas.line(pen, x - attach_reach, y + attach_reach, x + attach_reach, y - attach_reach);
}

bool probe_grid_shown(const dynamic* obj)
{
    return obj == player_craft && debug_log != nullptr && debug_level >= probe_grid_debug_level;
}

// A terrain-sampling aid: small ground marks in a 16 x 16 grid round the player's craft, half its
// radius apart, which show where the ground is read.
void probe_grid_markers(const contact_record& contact, bool on_surface)
{
    // A radius of 20 gives marks 10 units apart with a size of 4. Each square is 8 wide, leaving a
    // gap of 2 between neighbours. The indices run from -8 to 7, so the grid reaches from -80 to
    // +70 round the craft.
    const double step = contact.object->radius * 0.5;
    const float size = static_cast<float>(step) * probe_grid_mark_share;
    for (int i = probe_grid_first; i <= probe_grid_last; ++i) {
        for (int j = probe_grid_first; j <= probe_grid_last; ++j) {
            const vec3d p{contact.position.x + i * step, contact.position.y + j * step, contact.position.z};
            // The ground square is the one part asked for, so with on_surface false these calls
            // draw nothing.
            tacops_draw_marker(p, contact.colour, on_surface, false, size, false);
        }
    }
}

}  // namespace

void tacops_draw_pick_marks()
{
    if (tacops_transport_set != 0)
        transport_mark();
    if (tacops_pick_state == tacops_pick_attach_waypoint)
        attach_cross();
}

int tacops_grid_colour(int i, uint32_t ms)
{
    const int grown = static_cast<int>(2 * (ms / grid_step_ms));
    const int distance = std::abs(i);
    if (distance > grown)
        return -1;
    const int age = grown - distance;
    return age < grid_flash_colours ? grid_flash_first - age : grid_settled;
}

void tacops_draw_grid(uint32_t ms)
{
    const double z = tacops_cursor.z;
    // The edge is 32 * 33554432 = 1073741824. Lines are drawn at full length from the start; just
    // their number grows.
    const double edge = grid_half_lines * grid_spacing;
    const world_line_batch batch;
    for (int i = -grid_half_lines; i <= grid_half_lines; ++i) {
        const int colour = tacops_grid_colour(i, ms);
        if (colour < 0)
            continue;
        const double at = i * grid_spacing;
        grid_line({at, edge, z}, {at, -edge, z}, colour);
        grid_line({edge, at, z}, {-edge, at, z}, colour);
    }
}

bool tacops_shown_on_surface(const dynamic* obj)
{
    // The local map shows all contacts. The wider surface maps keep the selection, recalled craft
    // and live craft of the player's fleet.
    if (tacops_mode == tacops_local_map || obj == selected_object || (obj->flags & DYN_FLAG_RECALL) != 0)
        return true;
    return (obj->flags & DYN_FLAG_LIVE) != 0 && obj->in_player_fleet();
}

void tacops_draw_dot(int x, int y, int colour)
{
    // The bounds are tested here because the rectangle is drawn unclipped, and it must stay
    // unclipped for TacopsContactBatch to gather it as a dot.
    if (x < 0 || y < 0 || x >= screen_width || y >= screen_height)
        return;
    hud_target().fillRect(x, y, x, y, base_palette_argb(colour), false);
}

void tacops_draw_marker(const vec3d& p, int colour, bool ground_square, bool height_label, float size,
                        bool drop_line)
{
    // q is the foot of the marker. In a region without a surface it lies at the cursor's height
    // with the normal straight up, matching the plane of the space grid.
    vec3d q{p.x, p.y, tacops_cursor.z};
    vec3d normal{0.0, 0.0, 1.0};
    if (map_region != nullptr && map_region->surface_kind != 0) {
        // Replaces the foot with the ground height at p. ground_normal is shared, so it is read
        // straight after the query, before another one can run.
        q.z = surface_height_at(map_region, p, vec3d{p.x, p.y, p.z - 1.0}, nullptr);
        normal = ground_normal;
    }
    const uint32_t argb = base_palette_argb(colour);
    if (drop_line)
        draw_line_3d(camera, p, q, argb, true);
    if (ground_square)
        marker_ground_square(q, normal, size, argb);
    if (height_label)
        marker_height_label(p, q);
}

void tacops_draw_contacts(bool on_surface, bool planet_map)
{
    // Must outlive the loop: the label lines and dots it still holds are drawn when it is
    // destroyed at the end of the function.
    const TacopsContactBatch batch;
    const vec3d reference = contact_reference();
    // Held to the capacity so that a larger contact_count cannot carry the loop past the list.
    const int count = contact_count < contact_capacity ? contact_count : contact_capacity;
    for (int i = 0; i < count; ++i) {
        const dynamic* const obj = contact_list[i].object;
        // Empty entries are skipped first, since the tests that follow read the object.
        if (obj == nullptr || (planet_map && obj != player_craft))
            continue;
        if (on_surface && !tacops_shown_on_surface(obj))
            continue;
        draw_contact(i, reference, planet_map);
    }
}

void tacops_draw_contact_markers(bool on_surface)
{
    if ((tacops_flags & tacops_show_grid) == 0)
        return;
    // The markers are lines only, so they can go to the screen together.
    const world_line_batch batch;
    const int count = contact_count < contact_capacity ? contact_count : contact_capacity;
    for (int i = 0; i < count; ++i) {
        const contact_record& contact = contact_list[i];
        if (contact.object == nullptr || (on_surface && !tacops_shown_on_surface(contact.object)))
            continue;
        if (probe_grid_shown(contact.object))
            probe_grid_markers(contact, on_surface);
        else
            tacops_draw_marker(contact.position, contact.colour, on_surface, false, contact_marker_size, true);
    }
}
