/*
 * Draws the radar page: it rebuilds the contact list, marks the steering point in the 3-D view,
 * then draws the space or the planet page by the kind of region the craft is in. In space each
 * listed contact is projected, drawn as a dot with a stem, and given its screen place for the
 * mouse. The selected target's dot is held back and drawn after the loop, so that it blinks on top
 * of the others. The text, spot and zoom helpers below the page code also serve the surface radar.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/palette.h"
#include "core/region_table.h"
#include "hud/alpha_mask.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_input.h"
#include "hud/hud_panels.h"
#include "hud/mfd_pages.h"
#include "hud/object_markers.h"
#include "hud/radar_geometry.h"
#include "hud/radar_parts.h"
#include "hud/view_points.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "world/command_state.h"
#include "world/contact_list.h"

namespace {

constexpr int radar_range_colour = 79;
constexpr int radar_far_colour = 95;
constexpr int radar_away_colour = 4;
constexpr int radar_idle_colour = 111;
constexpr int radar_grid_colour = 106;
constexpr int radar_zoom_colour = 15;
constexpr int radar_unknown_colour = 9;
constexpr int radar_unknown_shown_as = 135;
constexpr uint32_t radar_listed_flag = 2;
constexpr float radar_far_range = 1000000.0f;
constexpr int radar_space_zoom = 26;
constexpr int radar_stem_length = 10;
constexpr int radar_text_size = 48;
// Text alignments: vertical 0 top, 1 middle, 2 bottom; horizontal 0 left, 4 right, 8 centre.
constexpr int radar_align_left = 0;
constexpr int radar_align_right = 4;
constexpr int radar_align_centre = 8;
constexpr int radar_align_bottom_left = 2;

constexpr int radar_map_scale_limit = 18;

void radar_text(const char* text, int x, int y, int align, int colour)
{
    hud_target().textPalette(text, x, y, align, 0, static_cast<uint32_t>(colour), false);
}

void radar_range_text(int x, int y, int align, float range, int colour)
{
    char text[radar_text_size];
    format_range(text, sizeof text, "R ", range);
    radar_text(text, x, y, align, colour);
}

void radar_closing_text(int x, int y, int align, long closing, int colour)
{
    char text[radar_text_size];
    std::snprintf(text, sizeof text, "C %ld", closing);
    radar_text(text, x, y, align, colour);
}

// The contact's palette colour lightened by its height shade, opaque.
uint32_t radar_blip_argb(int index, int shade)
{
    // One colour index is swapped for another before the lookup; the mask then keeps the index
    // within 0 to 255.
    const int shown = index == radar_unknown_colour ? radar_unknown_shown_as : index;
    const palette_entry& e = base_palette[static_cast<size_t>(shown & 0xFF)];
    const auto channel = [shade](int six_bit) {
        // Six-bit palette levels are widened by four before the shade is added: level 20 with
        // shade 40 gives 120, while level 63 would give 292 and is cut to 255.
        return static_cast<uint32_t>(std::clamp(six_bit * 4 + shade, 0, 255));
    };
    return 0xFF000000u | channel(e.red) << 16 | channel(e.green) << 8 | channel(e.blue);
}

void radar_blip(contact_record& contact, int left, int right, int top, int bottom, const frame3d& frame,
                radar_spot& target_spot)
{
    vec3d projected;
    int x = 0;
    int y = 0;
    int shade = 0;
    radar_project(projected, x, y, &shade, contact.position, frame);
    const int cx = (left + right) >> 1;
    const int cy = (top + bottom) >> 1;
    // Dereferenced without a test because radar_page_draw has already returned when the craft has
    // no control.
    const craft_control& control = *craft_control_of(player_craft);
    const bool target = contact.object == control.target && contact.object != player_craft;
    // Written before the bounds test, so a target beyond the page's edge still shows its range,
    // speed and name.
    if (target)
        radar_target_texts(contact, left, right, top, frame);
    const int sx = cx + x;
    const int sy = cy - y;
    // The centre must lie strictly inside the page. A target that fails here leaves target_spot
    // unset, so nothing blinks for it.
    if (sx <= left || sx >= right || sy <= top || sy >= bottom)
        return;
    const uint32_t argb = radar_blip_argb(contact.colour, shade);
    hud_canvas& canvas = hud_target();
    if (target) {
        target_spot = {true, sx, sy, argb};
    } else {
        const int half = radar_dot_half();
        canvas.fillRect(sx - half, sy - half, sx + half, sy + half, argb, false);
    }
    vec3d n;
    // The stem runs on from the dot along the contact's direction from the craft, without its
    // height part. A level contact gets the full 10 pixels; one straight above or below gets none.
    vec3d_normalize(n, projected);
    canvas.line(hud_pen{.argb = argb}, sx, sy, cx + static_cast<int>(x + radar_stem_length * n.x),
                cy - static_cast<int>(y + radar_stem_length * n.z));
    radar_hold_place(contact, sx, sy, left, right, top, bottom);
}

void radar_space_draw(const craft_control& control, int left, int right, int top, int bottom, const frame3d& frame)
{
    radar_grid_draw(left, right, top, bottom, radar_grid_colour);
    radar_spot target_spot;
    bool target_shown = false;
    for (int k = 0; k < contact_count; ++k) {
        contact_record& contact = contact_list[k];
        if ((object_display_flags(contact.object) & radar_listed_flag) == 0)
            continue;
        // Set even when the dot falls outside the page, since radar_blip has then already written
        // the texts; the idle texts would otherwise be drawn over them.
        target_shown = target_shown || (contact.object == control.target && contact.object != player_craft);
        radar_blip(contact, left, right, top, bottom, frame, target_spot);
    }
    if (!target_shown)
        radar_idle_texts(left, right, top);
    // The loop drew no dot for the target, so in the off phase just its stem remains.
    radar_spot_blink(target_spot, 0);
    // The exponent falls as the map scale grows: scale 20 gives 26 - 20 = 6 and reads x64.
    radar_zoom_text(left, bottom, radar_space_zoom - control.map_scale);
}

// The terrain map when zoomed out, the heading line and the map's zones and scenes, and the
// surface radar over them when zoomed in.
void radar_planet_draw(craft_control& control, int left, int right, int top, int bottom, const frame3d& frame)
{
    // Scales above 18 show the terrain map and are pinned to 19, so 25 becomes 19. The write goes
    // into the craft's control and outlasts this frame; the zone outlines below already use the
    // pinned value.
    if (control.map_scale > radar_map_scale_limit) {
        control.map_scale = radar_map_scale_limit + 1;
        texture_apply_alpha_mask(planet_map_texture, nullptr);
        pte_draw_map_window(left, top, right, bottom);
    }
    const int cx = (left + right) >> 1;
    const int cy = (top + bottom) >> 1;
    // Two pixels more than half the page's width, scaled by the heading's fixed-point parts.
    // Screen y grows downward, hence the subtraction.
    const int w = cx - left + 2;
    hud_target().line(hud_pen{.argb = base_palette_argb(radar_far_colour)}, cx, cy, cx + fixed_mul(w, control.heading_x),
                      cy - fixed_mul(w, control.heading_y));
    radar_surface_blocks_draw(left, right, top, bottom, frame);
    // Comes last so that contacts lie over the zone outlines. At scale 19 it is skipped, and the
    // contacts, read-outs and zoom text it draws are skipped with it.
    if (control.map_scale <= radar_map_scale_limit)
        radar_surface_draw(left, right, top, bottom, frame);
}

// The craft's steering point in the 3-D view, while the navigation marks are on.
void radar_steer_mark(const craft_control& control, const frame3d& frame)
{
    if (control.nav_marker_mode != 1 && control.nav_marker_mode != 3)
        return;
    vec3d view;
    view_position(view, frame, player_craft->steer_point);
    object_marker_draw(nullptr, player_craft->pos, view, radar_zoom_colour, marker_cross, false, true, 0);
}

}  // namespace

int radar_dot_half()
{
    return screen_width >= 1024 ? 2 : 1;
}

void radar_target_texts(const contact_record& contact, int left, int right, int top, const frame3d& frame)
{
    dynamic& target = *contact.object;
    vec3d view;
    view_position(view, frame, target.pos);
    const float distance = vec3d_length(view);
    // The printed range runs from hull to hull, but the colour is chosen by the distance between
    // centres: 1000050 with radii adding up to 100 reads as 999950 and still takes the far colour.
    radar_range_text(left + 1, top + hud_h(12), radar_align_left, distance - player_craft->radius - target.radius,
                     distance < radar_far_range ? radar_range_colour : radar_far_colour);
    vec3d towards;
    vec3d_sub(towards, target.pos, player_craft->pos);
    // A negative product means the craft's velocity points away from the target. The target's own
    // motion does not count, and a craft at rest is not moving away.
    const bool away = vec3d_dot(towards, player_craft->vel) < 0.0;
    const auto speed = static_cast<long>(vec3d_length(player_craft->vel));
    const int colour = away ? radar_range_colour : radar_far_colour;
    radar_closing_text(right - 1, top + hud_h(12), radar_align_right, speed, colour);
    radar_text(object_display_name(&target), (left + right) / 2, top + 1, radar_align_centre, contact.colour);
    object_marker_draw(&target, player_craft->pos, view, contact.colour, marker_square, false, true, 0);
}

void radar_idle_texts(int left, int right, int top)
{
    const int colour = view_toggle != 0 ? hud_colour() : radar_idle_colour;
    radar_text("R 0", left + 1, top + hud_h(12), radar_align_left, colour);
    radar_text("C 0", right - 1, top + hud_h(12), radar_align_right, colour);
}

void radar_spot_blink(const radar_spot& spot, int grow)
{
    // A spot that was never filled in stays hidden, so callers can pass theirs on whether or not
    // the target was on the page.
    if (hud_blink_phase == 0 || !spot.shown)
        return;
    const int half = radar_dot_half() + grow;
    hud_target().fillRect(spot.x - half, spot.y - half, spot.x + half, spot.y + half, spot.argb, false);
}

void radar_hold_place(contact_record& contact, int x, int y, int left, int right, int top, int bottom)
{
    // With the mouse elsewhere the contact keeps the place it had before.
    if (hud_mouse_inside(left, top, right, bottom)) {
        contact.screen_x = static_cast<int16_t>(x);
        contact.screen_y = static_cast<int16_t>(y);
    }
}

void radar_zoom_text(int left, int bottom, int exponent)
{
    char zoom[radar_text_size];
    // The clamp keeps the shift within an int; an exponent of -2 reads x1.
    std::snprintf(zoom, sizeof zoom, "x%d", 1 << std::clamp(exponent, 0, 30));
    radar_text(zoom, left + 1, bottom - 1, radar_align_bottom_left, radar_zoom_colour);
}

// Read-out for a caller that picks its own places and closing colour. Unlike radar_target_texts it
// measures motion relative to the object and draws neither name nor marker.
void radar_target_readout(const dynamic* object, int range_x, int range_y, int range_align, int closing_x,
                          int closing_y, int closing_align, int closing_colour)
{
    if (object == nullptr || player_craft == nullptr)
        return;
    long closing = 0;
    int colour = closing_colour;
    // An object without the live flag reads C 0 in the caller's colour, and its velocity is left
    // unread.
    if ((object->flags & DYN_FLAG_LIVE) != 0) {
        vec3d relative;
        vec3d_sub(relative, player_craft->vel, object->vel);
        // This is the full relative speed, sideways motion included, and has no sign; the colour
        // carries the direction. Craft at 30 behind an object moving ahead at 50 gives a relative
        // velocity of -20, shown as C 20 in the away colour.
        closing = static_cast<long>(vec3d_length(relative));
        vec3d towards;
        vec3d_sub(towards, object->pos, player_craft->pos);
        if (vec3d_dot(towards, relative) < 0.0)
            colour = radar_away_colour;
    }
    vec3d offset;
    const float range = vec3d_length(vec3d_sub(offset, object->pos, player_craft->pos)) - player_craft->radius -
                        object->radius;
    // Here the range after both radii are taken off decides the colour, not the distance between
    // centres.
    const int range_colour = range < radar_far_range ? radar_range_colour : radar_far_colour;
    radar_range_text(range_x, range_y, range_align, range, range_colour);
    radar_closing_text(closing_x, closing_y, closing_align, closing, colour);
}

void radar_page_draw(int left, int right, int top, int bottom, const frame3d& frame)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // Must come before the drawing: radar_space_draw walks the list without rebuilding it.
    contacts_rebuild(hud_region());
    radar_steer_mark(*control, frame);
    // A craft without a region counts as being in space.
    if (player_craft->region != nullptr && player_craft->region->surface_kind != 0)
        radar_planet_draw(*control, left, right, top, bottom, frame);
    else
        radar_space_draw(*control, left, right, top, bottom, frame);
}
