// The target display: a circular scope that plots the contacts by their angle off the craft's
// nose, with the selected target's read-outs, the gun lead markers, the threat lamps and the
// missile lock.
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_frame.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_input.h"
#include "hud/hud_panels.h"
#include "hud/mfd_frame.h"
#include "hud/mfd_scope.h"
#include "hud/missile_lock.h"
#include "hud/object_markers.h"
#include "hud/object_view_picture.h"
#include "hud/view_points.h"
#include "mission/save_file_globals.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/weapon_records.h"
#include "render/host_services.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/lead_intercept.h"

namespace {

// Plots the contact list on a round scope and adds the selected target's read-outs and its markers
// in the outside view. Control runs from the public draw call, which sets up clipping and the
// frame, to a fixed sequence: class filter, lamps, rings, then the contacts, and finally the
// globe, missile lock and target blink. Each contact passes a filter, is projected and given a
// look before it is drawn. The selected one leaves its position in a spot record that the closing
// steps read. Drawing also writes to the craft's control, for instance to its filter bits and
// display mode, so the order of the steps matters.
constexpr int scope_power_entry = 4;
constexpr int scope_focus = 0;
constexpr int scope_inset_x = 4;
constexpr int scope_command_craft_modes = 3;
constexpr int scope_icon_sheet = 1;
constexpr int scope_blend_mode = 3;
constexpr uint32_t scope_lit = 0xFFFFFF3F;
constexpr uint32_t scope_unlit = 0xFF3F3FFF;
constexpr int scope_region_mark_colour = 15;
constexpr int scope_ring_colour = 24;
constexpr int scope_boxed_colour = 14;
constexpr int scope_closing_colour = 95;
constexpr int scope_idle_colour = 111;
constexpr int scope_lead_green = 2;
constexpr int scope_lead_red = 4;
constexpr int scope_text_size = 48;
// The union of the three class groups, 0x400, 0x800 and 0x1000, which the display modes switch
// between.
constexpr int32_t scope_class_bits = 0x1C00;
constexpr uint32_t scope_hidden_flag = 4;  // object_display_flags: kept off the scope
constexpr int32_t scope_type_faint = 0x200;
constexpr int32_t scope_round_fixed_aim = 0x20000;
// Text alignments: vertical 0 top, 1 middle, 2 bottom; horizontal 0 left, 4 right, 8 centre.
constexpr int scope_align_left = 0;
constexpr int scope_align_right = 4;
constexpr int scope_align_centre = 8;
constexpr int scope_align_bottom_right = 6;
constexpr int scope_ping_cycle_ms = 2000;
constexpr int scope_ping_growth_ms = 500;

// Canvas measures of one draw. The radius is not constant: scope_draw changes it between drawing
// the rings and plotting the contacts.
struct scope_geometry {
    mfd_rect r;
    int cx;
    int cy;
    int radius;
    // Decides whether contacts record their screen position in this draw.
    bool mouse_inside;
};

// What the contact loop leaves for the steps after it.
struct scope_target_spot {
    // Stays false when there is no target and also when the target was filtered out or not
    // projected, which brings up the idle texts.
    bool shown = false;
    int x = 0;
    int y = 0;
    uint32_t argb = 0;
};

// Texel edges on the icon sheet: {2, 116, 29, 128} is a cell 27 wide and 12 high, matching the 27
// by 12 layout units of the lowest row.
struct scope_icon {
    int u0;
    int v0;
    int u1;
    int v1;
};

void scope_text(const char* text, int x, int y, int align, int colour)
{
    hud_target().textPalette(text, x, y, align, 0, static_cast<uint32_t>(colour), false);
}

// The class groups the scope shows, by the display's mode; mode 3 shows them all and every contact.
void scope_set_class_bits(craft_control& control)
{
    // Clears just the class groups; other bits of the filter survive a change of mode.
    control.rtm_filter &= ~scope_class_bits;
    switch (control.target_display_mode) {
    case 0: control.rtm_filter |= 0x800; break;
    case 1:
    case 4:
    case 5: control.rtm_filter |= 0x400; break;
    case 2: control.rtm_filter |= 0x1000; break;
    case 3:
        control.rtm_filter |= scope_class_bits;
        // Showing everything and showing the target alone exclude each other, so this mode drops
        // the latter on every draw.
        control.target_only = 0;
        break;
    // An unknown mode leaves no class group set, and contacts then pass on the remaining filter
    // bits alone.
    default: break;
    }
}

// Rows of icons up from the display's bottom, each (top, bottom) in layout units above it.
constexpr int scope_icon_rows[5][2] = {{13, 1}, {25, 14}, {37, 26}, {49, 38}, {61, 50}};

void scope_icon_draw(const mfd_rect& r, int row, const scope_icon& icon, bool lit)
{
    const float top = static_cast<float>(r.bottom - hud_h(static_cast<float>(scope_icon_rows[row][0])));
    const float bottom = static_cast<float>(r.bottom - hud_h(static_cast<float>(scope_icon_rows[row][1])));
    // The canvas takes vertical edges before horizontal ones, for the rectangle and the texels
    // alike, hence v before u.
    hud_target().bitmap(top, bottom, static_cast<float>(r.left + hud_w(1)), static_cast<float>(r.left + hud_w(28)),
        icon_bitmap(scope_icon_sheet), static_cast<float>(icon.v0), static_cast<float>(icon.v1),
        static_cast<float>(icon.u0), static_cast<float>(icon.u1), scope_blend_mode, lit ? scope_lit : scope_unlit);
}

// The on-foot mode icon: what the scope shows of the person's surroundings.
bool scope_mode_icon(int mode, scope_icon& icon)
{
    constexpr scope_icon icons[6] = {
        {162, 136, 189, 148}, {130, 136, 157, 148}, {98, 136, 125, 148},
        {194, 136, 221, 148}, {130, 148, 157, 160}, {98, 148, 125, 160},
    };
    // The mode indexes the table directly; outside 0 to 5 the icon is left alone and the caller
    // draws no fifth row.
    if (mode < 0 || mode >= 6)
        return false;
    icon = icons[mode];
    return true;
}

void scope_buttons_draw(const mfd_rect& r, const craft_control& control)
{
    hud_canvas& canvas = hud_target();
    // Texturing is on for the icons and off again below, before the rings and lines are drawn.
    canvas.textureMode(true);
    // The target-only lamp goes dark while blink_on is set, so it flashes; the three warning lamps
    // above it stay steady.
    scope_icon_draw(r, 0, {2, 116, 29, 128}, control.target_only != 0 && blink_on == 0);
    scope_icon_draw(r, 1, {194, 104, 221, 116}, control.warn_fire != 0);
    scope_icon_draw(r, 2, {162, 104, 189, 116}, control.warn_missile_lock != 0);
    scope_icon_draw(r, 3, {130, 104, 157, 116}, control.warn_c != 0);
    scope_icon mode_icon{};
    if (control.is_person != 0 && scope_mode_icon(control.target_display_mode, mode_icon))
        scope_icon_draw(r, 4, mode_icon, true);
    canvas.textureMode(false);
}

// On a planet's surface the long-range sensor modes ping: a ring grows from the centre to the rim
// during the first quarter of every ping cycle.
void scope_ping_ring_draw(const scope_geometry& g, const craft_control& control)
{
    const ::region* const where = player_craft->region;
    if ((control.radar_range_mode != 2 && control.radar_range_mode != 3) || where == nullptr || where->surface_kind == 0)
        return;
    // With a radius of 80 and the timer at 1750, the ring is 80 * 250 / 500 = 40, halfway out.
    const int r = muldiv(g.radius, scope_ping_cycle_ms - radar_ping_timer_ms, scope_ping_growth_ms);
    // Once the timer falls to 1500 the result reaches the full radius, and this test hides the
    // ring for the rest of the cycle.
    if (r > 1 && r < g.radius)
        hud_target().circle(g.cx, g.cy, r, hud_colour(), 255);
}

void scope_rings_draw(const scope_geometry& g, const craft_control& control)
{
    int colour = scope_ring_colour;
    if (control.radar_range_mode == 2)
        colour = 1;
    else if (control.radar_range_mode == 3)
        colour = 9;
    hud_canvas& canvas = hud_target();
    canvas.circle(g.cx, g.cy, g.radius, colour, 255);
    canvas.circle(g.cx, g.cy, g.radius >> 1, colour, 255);
    const hud_pen pen{.argb = base_palette_argb(colour)};
    const int cx = g.cx;
    const int cy = g.cy;
    // Ticks stand at one and three quarters of each arm; the inner circle marks the half. A radius
    // of 82 gives a step of 20, so ticks at 20 and 60 and the circle at 41.
    const int q = g.radius >> 2;
    canvas.line(pen, cx - g.radius, cy, cx + g.radius, cy);
    canvas.line(pen, cx, cy - g.radius, cx, cy + g.radius);
    for (const int x : {cx - q, cx - 3 * q, cx + q, cx + 3 * q})
        canvas.line(pen, x, cy - 2, x, cy + 2);
    for (const int y : {cy - q, cy - 3 * q, cy + q, cy + 3 * q})
        canvas.line(pen, cx - 2, y, cx + 2, y);
}

// A faint type's contact brightens towards white as its pulse rises.
uint32_t scope_faded(uint32_t argb, int pulse)
{
    // The alpha byte is kept and only the three colour channels are moved.
    uint32_t out = argb & 0xFF000000u;
    for (const int shift : {16, 8, 0}) {
        const int c = static_cast<int>(argb >> shift & 0xFF);
        // A pulse of 255 leaves the channel as it is, and a lower one shifts it towards 255:
        // channel 55 at pulse 127 becomes 55 + 200 * 128 / 256 = 155.
        out |= static_cast<uint32_t>(c + (255 - c) * (255 - pulse) / 256) << shift;
    }
    return out;
}

// How a contact is shown: its colour, boxed when tagged, blinking while it locks on the player.
struct scope_look {
    uint32_t argb;
    bool boxed = false;
    bool blinking = false;
};

// False when the sensor mode hides the contact.
bool scope_contact_look(const dynamic& object, bool is_target, const craft_control& control, scope_look& look)
{
    // Contacts that are not live are shown in their plain colour, before any of the fields below
    // are consulted.
    if ((object.flags & DYN_FLAG_LIVE) == 0)
        return true;
    look.boxed = object.tag_ms != 0;
    const objdef* const type = object.objdef;
    if (type == nullptr || (type->flags & scope_type_faint) == 0)
        return true;
    // In sensor mode 0 a faint type shows up only as the selected target or while its flash phase
    // is running.
    if (control.radar_range_mode == 0)
        return is_target || object.flash_phase != 0;
    // A phase of 0 must not reach the fade, which would turn the contact almost white.
    if (object.flash_phase != 0 && type->type >= 12 && type->type <= 15)
        look.argb = scope_faded(look.argb, object.flash_phase);
    // Reached just for faint types, so an ordinary contact does not blink even while it is
    // locking.
    look.blinking = control.radar_range_mode >= 2 && (object.fx_flags & FX_TUBE_LOCKING) != 0;
    return true;
}

// A round with a fixed aim (no lead) reports it through fixed_aim instead of a marker.
void scope_gun_lead(const dynamic& craft, const dynamic& target, const gun& barrel, const frame3d& camera,
                    bool& fixed_aim)
{
    // The ammo number indexes object_types, so a barrel with a number outside the table is passed
    // over.
    if (barrel.ammo < 0 || barrel.ammo >= object_type_count)
        return;
    const objdef& round = object_types[barrel.ammo];
    if ((round.flags & scope_round_fixed_aim) != 0) {
        fixed_aim = true;
        return;
    }
    vec3d forward;
    frame3d_get_column(forward, craft.orient, 0);
    float speed = static_cast<float>(round.vmax);
    // The craft's whole speed is added unless it moves backwards: 800 for the round and 100 for
    // the craft make 900. Moving backwards takes nothing off.
    if (vec3d_dot(craft.vel, forward) >= 0.0)
        speed += vec3d_length(craft.vel);
    vec3d aim;
    const float seconds = lead_flight_time(craft.pos, target.pos, target.vel, speed);
    // Without a meeting point there is no marker, and the flight time above goes unused.
    if (!lead_intercept(craft.pos, target.pos, target.vel, speed, aim))
        return;
    vec3d view;
    view_position(view, camera, aim);
    // Red means the round expires before it arrives: 3.5 seconds of flight are 3500 ms, over a
    // life of 3000.
    const int colour = seconds * 1000.0f > static_cast<float>(round.life_ms) ? scope_lead_red : scope_lead_green;
    object_marker_draw(nullptr, craft.pos, view, colour, marker_brackets, false, false, 0);
}

void scope_lead_markers(dynamic& craft, dynamic& target, const frame3d& camera)
{
    const objdef* const type = craft.objdef;
    if (type == nullptr || craft.guns == nullptr)
        return;
    // Shared by all barrels, so several fixed-aim guns produce one marker after the loop instead
    // of one each.
    bool fixed_aim = false;
    for (int i = 0; i < type->gun_count; ++i)
        scope_gun_lead(craft, target, craft.guns[i], camera, fixed_aim);
    if (!fixed_aim)
        return;
    vec3d ahead;
    // Already a view-space point, straight ahead at twice the craft's radius, so it skips the
    // view_position step that a lead point needs.
    vec3d_set(ahead, 0.0, 0.0, 2.0 * craft.radius);
    vec3d apart;
    vec3d_sub(apart, target.orient.origin, camera.origin);
    // Range is taken between hulls: centres 1000 apart with radii of 20 and 30 count as 950. Here
    // red stands for within range, unlike the lead markers, where it means the round falls short.
    const bool in_range = vec3d_length(apart) - craft.radius - target.radius < static_cast<float>(type->gun_range);
    object_marker_draw(nullptr, craft.pos, ahead, in_range ? scope_lead_red : scope_lead_green, marker_brackets,
                       false, false, 0);
}

void scope_target_texts(const scope_geometry& g, dynamic& target, const craft_control& control)
{
    const int tc = hud_colour();
    scope_text(object_display_name(&target), (g.r.left + g.r.right) / 2, g.r.top + 1, scope_align_centre, tc);
    radar_target_readout(&target, g.r.left + 1, g.r.top + hud_h(12), scope_align_left, g.r.right - 1,
                         g.r.top + hud_h(12), scope_align_right, scope_closing_colour);
    // This default stays unless the display is in mode 0 and the target is live.
    char altitude[scope_text_size] = "A 0";
    if (control.target_display_mode == 0 && (target.flags & DYN_FLAG_LIVE) != 0) {
        // Two characters shorter than the final buffer, to leave room for the "A " put in front.
        char feet[scope_text_size - 2];
        target.altitude_text(feet, sizeof feet, true, false, false);
        std::snprintf(altitude, sizeof altitude, "A %s", feet);
    }
    scope_text(altitude, g.r.right, g.r.bottom, scope_align_bottom_right, tc);
}

// Marks the target in the outside view, not on the scope. It runs from the contact loop, so a
// target the scope leaves out gets no box or lead markers either.
void scope_target_marks(dynamic& target, const vec3d& view, int colour, craft_control& control,
                        const frame3d& camera)
{
    const bool live = (target.flags & DYN_FLAG_LIVE) != 0;
    // An EMD hit makes the box flicker while the guns are ready.
    const bool flicker = control.weapons_armed != 0 && live && target.emd() && (game_rand() & 4) != 0;
    if (!flicker)
        object_marker_draw(&target, player_craft->pos, view, colour, marker_box, false, true, 0);
    if (control.weapons_armed != 0 && live)
        scope_lead_markers(*player_craft, target, camera);
    // Hands the plotted target on to the first entry, when the craft has such entries.
    if (control.mtd_states != nullptr)
        control.mtd_states[0].target = control.target;
}

bool scope_skipped(const contact_record& contact, const craft_control& control)
{
    const dynamic* const object = contact.object;
    if (control.target_only != 0 && object != control.target)
        return true;
    const uint32_t flags = object_display_flags(object);
    // The hidden flag outranks the class bits; without it a contact needs at least one bit in
    // common with the filter. The selected target gets no exemption.
    return (flags & scope_hidden_flag) != 0 || (flags & static_cast<uint32_t>(control.rtm_filter)) == 0 ||
           object == player_craft;
}

// Types that sensor mode 3 leaves unlabelled on the scope.
bool scope_unlabelled_type(const dynamic& object)
{
    // An object that is not live, or has no type to look at, keeps its label.
    if ((object.flags & DYN_FLAG_LIVE) == 0 || object.objdef == nullptr)
        return false;
    switch (object.objdef->type) {
    case 0: case 2: case 4: case 6: case 29: case 30: case 31: case 38: case 39: case 40: return true;
    default: return false;
    }
}

void scope_contact(contact_record& contact, const scope_geometry& g, craft_control& control, const frame3d& camera,
                   scope_target_spot& spot)
{
    if (scope_skipped(contact, control))
        return;
    dynamic& object = *contact.object;
    vec3d view;
    view_position(view, camera, contact.position);
    int sx = 0;
    int sy = 0;
    // A contact that cannot be projected is dropped whole, so even the target then has no texts or
    // marks.
    if (!scope_project(view, sx, sy, g.radius))
        return;
    const int x = g.cx + sx;
    // Screen y grows downwards, so the upward offset is subtracted.
    const int y = g.cy - sy;
    const bool is_target = &object == control.target;
    scope_look look{base_palette_argb(contact.colour)};
    if (!scope_contact_look(object, is_target, control, look))
        return;
    // Positions are stored on the contact record just while the pointer is over the display.
    if (g.mouse_inside) {
        contact.screen_x = static_cast<int16_t>(x);
        contact.screen_y = static_cast<int16_t>(y);
    }
    // Half the size of the dot: on a screen 1024 or wider it reaches two pixels each way,
    // otherwise one.
    const int d = screen_width >= 1024 ? 2 : 1;
    // In the off phase a blinking contact loses its dot and tag box, while the texts and markers
    // below are still drawn.
    if (!look.blinking || hud_blink_phase != 0) {
        hud_target().fillRect(x - d, y - d, x + d, y + d, look.argb, true);
        if (look.boxed)
            hud_target().rect(x - d - 1, y - d - 1, x + d + 1, y + d + 1, scope_boxed_colour, true);
    }
    if (is_target) {
        // Records the colour after any fade, so the blinking square at the end matches the dot.
        spot = {true, x, y, look.argb};
        scope_target_texts(g, object, control);
        scope_target_marks(object, view, contact.colour, control, camera);
    } else if (!scope_unlabelled_type(object) && control.radar_range_mode == 3) {
        object_marker_draw(&object, player_craft->pos, view, contact.colour, marker_name_range, false, false, 0);
    }
}

// Zero read-outs in the places the target's range, closing and altitude texts would take.
void scope_idle_texts(const scope_geometry& g)
{
    const int colour = view_toggle != 0 ? hud_colour() : scope_idle_colour;
    scope_text("R 0", g.r.left + 1, g.r.top + hud_h(12), scope_align_left, colour);
    scope_text("C 0", g.r.right - 1, g.r.top + hud_h(12), scope_align_right, colour);
    scope_text("A 0", g.r.right, g.r.bottom, scope_align_bottom_right, colour);
}

void scope_region_mark(const mfd_rect& r)
{
    // Blinks in the corner as a sign that the region on display is not the one the player is in.
    if (hud_region() != player_craft->region && hud_blink_phase != 0)
        hud_target().fillRect(r.left + 1, r.bottom - 3, r.left + 3, r.bottom - 1,
                              base_palette_argb(scope_region_mark_colour), false);
}

void scope_draw(scope_geometry& g, craft_control& control, const frame3d& camera)
{
    if (control.is_command_craft != 0) {
        g.radius -= 2;
        // Modes 4 and 5 do not exist for a command craft and fall back to 2. This has to come
        // before the class bits are set, since they follow from the mode.
        if (control.target_display_mode > scope_command_craft_modes)
            control.target_display_mode = 2;
    }
    scope_region_mark(g.r);
    scope_set_class_bits(control);
    scope_buttons_draw(g.r, control);
    scope_ping_ring_draw(g, control);
    scope_rings_draw(g, control);
    // Contacts are plotted against a radius one larger than the ring just drawn, so this must stay
    // after the rings.
    g.radius += 1;
    // The list is built for the region on display, which may differ from the player's, and must be
    // fresh before the loop reads it.
    contacts_rebuild(hud_region());
    scope_target_spot spot;
    for (int k = 0; k < contact_count; ++k)
        scope_contact(contact_list[k], g, control, camera, spot);
    // Only a planet-like body has a globe: a gate's link is a region without a planet picture.
    if (control.target != nullptr && control.target->is_planet_item())
        target_globe_picture(g.r.left, g.r.right, g.r.top, g.r.bottom, camera, *control.target);
    missile_lock_update(camera);
    // The larger square comes after the globe so that the picture does not cover it; it alternates
    // with the plain dot by blink phase.
    if (spot.shown && hud_blink_phase != 0)
        hud_target().fillRect(spot.x - 3, spot.y - 3, spot.x + 3, spot.y + 3, spot.argb, false);
    if (!spot.shown)
        scope_idle_texts(g);
}

}  // namespace

void target_display_draw(int left, int right, int top, int bottom, const frame3d& camera)
{
    craft_control* const control = craft_control_of(player_craft);
    // Leaves before the clip rectangle is touched, so there is nothing to restore.
    if (control == nullptr)
        return;
    clip_record saved;
    clip_rect_get(saved);
    set_viewport(left, top, right, bottom);
    // Tests the full area passed in, not the rectangle handed to mfd_open.
    const bool mouse_inside = hud_mouse_inside(left, top, right, bottom);
    mfd_rect r{left, right, top, bottom};
    // When the frame does not open, neither the scope nor mfd_close runs, and the clip is still
    // restored below.
    if (mfd_open(r, *control, scope_focus, scope_inset_x, scope_power_entry)) {
        const int cy = (r.top + r.bottom) >> 1;
        // The radius is half the height: top 100 and bottom 260 give a centre at 180 and a radius
        // of 80. Width is not considered, so a display narrower than it is tall would cut the
        // circle.
        scope_geometry g{r, (r.left + r.right) >> 1, cy, cy - r.top, mouse_inside};
        scope_draw(g, *control, camera);
        mfd_close(r, *control);
    }
    clip_rect_restore(saved);
}
