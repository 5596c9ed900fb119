/*
 * Draws the markers that stand over objects in the view and on the map, with their names, ranges
 * and condition values. object_marker_draw filters and projects one object, then markers_draw_at
 * sizes it, markers_shape draws the chosen kind and markers_readouts places the texts around it.
 * The offset returned by markers_shape links the last two: it sets how far out the texts stand,
 * and -1 suppresses them. person_markers_draw feeds the objects of the player's region through the
 * same path in two passes. Colours are palette indexes until a pen or fill needs them as ARGB.
 */
#include "hud/object_markers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/race_names.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_text.h"
#include "draw/view_projection.h"
#include "hud/cockpit_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_input.h"
#include "hud/view_points.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_identification.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "world/contact_list.h"

// Holds the colour of the latest marker request that passed the untargetable and flicker tests,
// even if its point then proved to be out of sight.
int last_marker_colour = 0;
// Doubles as a set of hide bits for the read-outs: a level of 5 (1 + 4) hides the name and the
// class and leaves the values.
int map_zoom_level = map_zoom_level_start;

namespace {

constexpr int markers_tag_colour = 14;
constexpr int markers_ring_colour = 9;
constexpr int markers_number_colour = 0;
constexpr int markers_map_view = 32;
constexpr int markers_untagged_view = 24;
constexpr int markers_big_half_size = 200;
constexpr int markers_scan_left_shift = 0x2A;
constexpr int markers_scan_left_ctrl = 0x1D;
constexpr int markers_scan_left_alt = 0x38;
constexpr int markers_hide_name = 1;
constexpr int markers_hide_values = 2;
constexpr int markers_hide_class = 4;
constexpr uint32_t markers_scenery_flag = 0x1000000;
constexpr int markers_text_size = 32;

// Text alignments: vertical 0 top, 1 middle, 2 bottom; horizontal 0 left, 4 right, 8 centre.
constexpr int markers_top_centre = 8;
constexpr int markers_bottom_centre = 10;
constexpr int markers_centred = 9;
constexpr int markers_right_middle = 5;
constexpr int markers_left_middle = 1;

// Object types that show their remaining life instead of a shield: munitions, rockets, mines.
constexpr int16_t markers_timed_types[] = {10, 38, 40};
// Object types the person markers name: persons, animals and ground units.
constexpr int16_t markers_person_types[] = {5, 7, 8, 9, 34, 35, 36, 37};

bool markers_type_in(const dynamic& object, const int16_t* first, const int16_t* last)
{
    // An object without a type record belongs to no list.
    const ::objdef* const type = object.type_record();
    if (type == nullptr)
        return false;
    for (const int16_t* code = first; code != last; ++code) {
        if (*code == type->type)
            return true;
    }
    return false;
}

bool markers_tagged(const dynamic& object)
{
    // In view 24 tags are ignored, whatever time is left on them.
    return view_mode != markers_untagged_view && object.tag_ms != 0;
}

// A read-out the map's zoom step hides, unless the map shows it while its key is held.
bool markers_shows(int hide_bit, int scan)
{
    if ((map_zoom_level & hide_bit) == 0)
        return true;
    // The held key brings a hidden read-out back in the map view only; in other views the hide bit
    // is final.
    return view_mode == markers_map_view && hud_key_down(scan);
}

bool markers_on_screen(int sx, int sy)
{
    // The right and lower limits are exclusive, since pixels count from 0.
    return sx >= 0 && sx < screen_width && sy >= 0 && sy < screen_height;
}

// The half size of the marker: the object's radius seen from its distance, at least 2.
int markers_half_size(const dynamic* object, const vec3d& view)
{
    if (object == nullptr)
        return 2;
    const double distance = vec3d_length(view);
    // A radius of 10 at distance 300 gives 20. At distance 0 the result is 201, just over the big
    // limit, which makes markers_draw_at fall back to the small marker.
    const double half = distance > 0.0 ? object->radius * 600.0 / distance : markers_big_half_size + 1;
    // Capping at one million before the cast keeps a tiny distance from producing a value that
    // does not fit an int.
    return std::max(2, static_cast<int>(std::min(half, 1e6)));
}

// The foreground index goes into the low byte and the background index into bits 16 to 23: 14 on 9
// gives 0x9000E.
uint32_t markers_text_colours(int foreground, int background)
{
    return static_cast<uint32_t>(foreground & 0xff) | static_cast<uint32_t>(background & 0xff) << 16;
}

// Draws four separate sides: v is half a side's length and out its distance from the centre. With
// v = 4 and out = 5 the sides stop short of each other and the corners stay open.
void markers_square_lines(const hud_pen& pen, int sx, int sy, int v, int out)
{
    hud_canvas& canvas = hud_target();
    canvas.line(pen, sx - v, sy - out, sx + v, sy - out);
    canvas.line(pen, sx - v, sy + out, sx + v, sy + out);
    canvas.line(pen, sx - out, sy - v, sx - out, sy + v);
    canvas.line(pen, sx + out, sy - v, sx + out, sy + v);
}

void markers_brackets(const hud_pen& pen, int sx, int sy)
{
    const int a = hud_w(4);
    const int b = hud_w(3);
    hud_canvas& canvas = hud_target();
    // Each pair of signs is one corner; both arms run from the corner back towards the centre, b
    // pixels long.
    for (const int dx : {-1, 1}) {
        for (const int dy : {-1, 1}) {
            const int x = sx + dx * a;
            const int y = sy + dy * a;
            canvas.line(pen, x, y, x - dx * b, y);
            canvas.line(pen, x, y, x, y - dy * b);
        }
    }
}

void markers_number(int sx, int sy, int number)
{
    char text[markers_text_size];
    // Numbers are passed counting from 0 and shown counting from 1.
    std::snprintf(text, sizeof text, "%d", number + 1);
    hud_target().textPalette(text, sx, sy, markers_centred, 0, markers_text_colours(markers_number_colour, 0), true);
}

// The name and range label of persons and nearby craft, shown only in a window of distances.
void markers_name_range(const dynamic& object, const vec3d& viewer, const vec3d& view, int sx, int sy, int colour)
{
    const double view_distance = vec3d_length(view);
    // Lifts the label by about the object's apparent radius so that it clears the body: a radius
    // of 5 at distance 100 on a screen 600 high gives 30 pixels. At distance 0 there is no lift.
    const int lift = view_distance > 0.0 ? static_cast<int>(screen_height * object.radius / view_distance) : 0;
    vec3d offset;
    const float d = vec3d_length(vec3d_sub(offset, object.pos, viewer));
    const bool surface = player_craft != nullptr && player_craft->region != nullptr &&
                         player_craft->region->surface_kind != 0;
    const bool person = player_craft != nullptr && player_craft->is_person();
    // The window depends on where the player is and whether the player is a person: on a surface 1
    // to 100 for a person and 25 to 50000 for a craft, in space 1 to 1000 and 1000 to 150000. Both
    // ends are excluded.
    const float low = surface ? (person ? 1.0f : 25.0f) : (person ? 1.0f : 1000.0f);
    const float high = surface ? (person ? 100.0f : 50000.0f) : (person ? 1000.0f : 150000.0f);
    if (d <= low || d >= high)
        return;
    char range[markers_text_size];
    format_range(range, sizeof range, " : ", d);
    char label[label_buffer_size + markers_text_size];
    std::snprintf(label, sizeof label, "%s%s", object_short_name(&object), range);
    hud_target().textPalette(label, sx, sy - lift, markers_centred | text_align_background, 2,
                             markers_text_colours(markers_number_colour, colour), true);
    hud_target().flush();
}

// The distance to the craft's planet entry point, over a small arrow down onto the point.
void markers_approach(int sx, int sy, int colour)
{
    char range[markers_text_size];
    // The figure comes from the player's craft and not from the marked point, so it is only
    // meaningful while goal_range is kept up to date; without a craft it reads 0.
    format_range(range, sizeof range, "CALS : ", player_craft != nullptr ? player_craft->goal_range : 0.0f);
    hud_target().textPalette(range, sx, sy, markers_bottom_centre | text_align_background, 2,
                             markers_text_colours(markers_number_colour, colour), true);
    hud_target().marker(hud_marker_side::up, sx, sy + 6, 0, screen_width, hud_colour(), hud_h(6), true);
    hud_target().flush();
}

// Remaining life as minutes and seconds with a blinking separator, or the shield.
void markers_left_value(char* text, size_t size, const dynamic& object)
{
    if (markers_type_in(object, std::begin(markers_timed_types), std::end(markers_timed_types))) {
        // A life of 125000 ms is 125 seconds and shows as 2:05; parts of a second are dropped.
        const int seconds = object.life_ms / 1000;
        std::snprintf(text, size, "%d%c%02d", seconds / 60, blink_on == 0 ? ':' : ' ', seconds % 60);
    } else {
        std::snprintf(text, size, "%d", object.shield);
    }
}

// Sets the values around the marker: life or shield on the left, hull on the right, integrity
// above, and race and caste below the name. x is the distance from the centre that markers_shape
// returned.
void markers_values(dynamic& object, int sx, int sy, int x, uint32_t colours, int background)
{
    hud_canvas& canvas = hud_target();
    char text[markers_text_size];
    if (markers_shows(markers_hide_class, markers_scan_left_ctrl)) {
        std::snprintf(text, sizeof text, "%s/%s", race_abbrev(object.race), caste_abbrev(object.side));
        canvas.textPalette(text, sx, sy + x + hud_h(9), markers_top_centre | background, 0, colours, true);
    }
    // The class line above has its own hide bit and is already drawn; this return drops only the
    // three numbers, which scenery objects never show.
    if (!markers_shows(markers_hide_values, markers_scan_left_alt) ||
        (object_display_flags(&object) & markers_scenery_flag) != 0)
        return;
    markers_left_value(text, sizeof text, object);
    canvas.textPalette(text, sx - x, sy, markers_right_middle | background, 0, colours, true);
    std::snprintf(text, sizeof text, "%d", object.hull);
    canvas.textPalette(text, sx + x, sy, markers_left_middle | background, 0, colours, true);
    std::snprintf(text, sizeof text, "%d", object.integrity);
    canvas.textPalette(text, sx, sy - x, markers_bottom_centre | background, 0, colours, true);
}

// Name, then class and values once identified, else the range past both hulls.
void markers_readouts(dynamic& object, const vec3d& viewer, int sx, int sy, int x, int colour, int kind,
                      bool identified)
{
    const int background = (kind & marker_background) != 0 ? text_align_background : 0;
    const uint32_t colours = markers_text_colours(colour, 0);
    // A caller that passes identified skips the scan progress altogether.
    const int percent = identified ? 100 : object_identified_percent(&object);
    if (markers_shows(markers_hide_name, markers_scan_left_shift))
        hud_target().textPalette(object.label_text(true), sx, sy + x + 1, markers_top_centre | background, 0, colours,
                                 true);
    // The values need full identification and a live object; anything else falls through to the
    // range.
    if (percent > 99 && (object.flags & DYN_FLAG_LIVE) != 0) {
        markers_values(object, sx, sy, x, colours, background);
        return;
    }
    if (player_craft == nullptr || !markers_shows(markers_hide_values, markers_scan_left_alt))
        return;
    vec3d offset;
    const float d = vec3d_length(vec3d_sub(offset, object.pos, viewer));
    char range[markers_text_size];
    // Measured between hulls: centres 1000 apart with radii 50 and 20 read as 930.
    format_range(range, sizeof range, "", d - object.radius - player_craft->radius);
    hud_target().textPalette(range, sx, sy - x + 1, markers_bottom_centre | background, 0, colours, true);
}

// Draws the marker's shape; returns the read-outs' offset, or -1 for the kinds without them.
int markers_shape(const dynamic* object, const vec3d& viewer, const vec3d& view, int sx, int sy, int v,
                  int colour, int kind, int number)
{
    const hud_pen pen{.argb = base_palette_argb(colour), .clip = true};
    hud_canvas& canvas = hud_target();
    switch (kind) {
    case marker_square:
        markers_square_lines(pen, sx, sy, v, v + 1);
        // A small marker gets its tag as a second square outside the first. Larger ones have it
        // round the centre dot, drawn in markers_draw_at, which uses the same limit of 4.
        if (v <= 4 && object != nullptr && markers_tagged(*object))
            markers_square_lines(hud_pen{.argb = base_palette_argb(markers_tag_colour), .clip = true}, sx, sy, v + 2,
                                 v + 3);
        return v + 3;
    case marker_cross:
        canvas.line(pen, sx - 3, sy, sx + 3, sy);
        canvas.line(pen, sx, sy - 3, sx, sy + 3);
        return 5;
    case marker_brackets:
        markers_brackets(pen, sx, sy);
        return -1;
    case marker_numbered_disc:
        canvas.fillCircle(sx, sy, hud_w(6), colour, 255);
        markers_number(sx, sy, number);
        return -1;
    case marker_numbered_square:
        canvas.fillRect(sx - hud_w(6), sy - hud_w(6), sx + hud_w(6), sy + hud_w(6), base_palette_argb(colour), true);
        markers_number(sx, sy, number);
        return -1;
    case marker_name_range:
        if (object != nullptr)
            markers_name_range(*object, viewer, view, sx, sy, colour);
        return -1;
    case marker_approach:
        markers_approach(sx, sy, colour);
        return -1;
    default:
        // Any kind without its own case gets a plain rectangle, with the read-outs two pixels
        // outside it.
        canvas.rect(sx - v, sy - v, sx + v, sy + v, colour, true);
        return v + 2;
    }
}

void markers_draw_at(dynamic* object, const vec3d& viewer, const vec3d& view, int sx, int sy, int colour, int kind,
                     bool identified, bool ring, int number)
{
    // Tags and the derelict ring apply to live objects only, so a null object can still be marked
    // as a bare point.
    const bool live = object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0;
    const bool tagged = live && markers_tagged(*object);
    int v = markers_half_size(object, view);
    // The centre dot depends on the true size, so this has to come before v is cut down below.
    if (v > 4 && kind != marker_name_range) {
        hud_target().fillRect(sx - 2, sy - 2, sx + 2, sy + 2, base_palette_argb(colour), true);
        if (tagged)
            hud_target().rect(sx - 3, sy - 3, sx + 3, sy + 3, markers_tag_colour, true);
    }
    // An object that would fill the view gets a small marker instead: a half size of 250 becomes
    // 2.
    if (v > markers_big_half_size)
        v = 2;
    if (live && ring && (object->derelict & 1) != 0)
        hud_target().circle(sx, sy, v + phase_bit, markers_ring_colour, 255);
    const int x = markers_shape(object, viewer, view, sx, sy, v, colour, kind, number);
    // A null object has no texts to show, even for kinds that return an offset.
    if (x >= 0 && object != nullptr)
        markers_readouts(*object, viewer, sx, sy, x, colour, kind, identified);
}

}  // namespace

// Nothing is saved here, so a caller that needs the previous clip rectangle must fetch it first
// with clip_rect_get.
void view_clip_set()
{
    clip_rect_restore({hud_view_rect.left, hud_view_rect.right, hud_view_rect.top, hud_view_rect.bottom});
}

void object_marker_draw(dynamic* object, const vec3d& viewer, const vec3d& view, int colour, int kind,
                        bool identified, bool ring, int number)
{
    if (object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0) {
        // Leaves before last_marker_colour is updated, so an untargetable object changes
        // contact_count but not the remembered colour.
        if ((object->fx_flags & FX_UNTARGETABLE) != 0) {
            contact_count = -1;
            return;
        }
        // Countermeasures make the marker flicker.
        if ((object->coll_flags & COLL_COUNTERMEASURES) != 0 && (game_rand() & 0x10) != 0)
            return;
    }
    last_marker_colour = colour;
    // Points out of sight are rejected before projection, the same order that lock_step keeps.
    if (!view_point_in_sight(view))
        return;
    int sx = 0;
    int sy = 0;
    project_point(view.x, view.y, view.z, sx, sy);
    // Only the centre is tested: a large marker disappears as soon as its centre leaves the
    // screen, even if its edge would still show.
    if (!markers_on_screen(sx, sy))
        return;
    clip_record saved;
    clip_rect_get(saved);
    // Markers may reach beyond the cockpit view rectangle, so the clip is widened to the whole
    // screen while one is drawn and restored afterwards.
    clip_rect_full_screen();
    markers_draw_at(object, viewer, view, sx, sy, colour, kind, identified, ring, number);
    clip_rect_restore(saved);
}

// The first pass labels live persons, animals, ground units and tagged objects with name and
// range, using the frame passed in. The second puts squares with full read-outs on tagged objects
// and the current target, using the global camera. A tagged object can therefore get both.
void person_markers_draw(const frame3d& frame)
{
    if (player_craft == nullptr || player_craft->region == nullptr)
        return;
    const craft_control* const control = craft_control_of(player_craft);
    const dynamic* const target = control != nullptr ? control->target : nullptr;
    region& where = *player_craft->region;
    for (dynamic* list : {where.objects, where.statics}) {
        for (dynamic* object = list; object != nullptr; object = object->next) {
            if (object == player_craft || (object->flags & DYN_FLAG_LIVE) == 0)
                continue;
            if (!markers_tagged(*object) &&
                !markers_type_in(*object, std::begin(markers_person_types), std::end(markers_person_types)))
                continue;
            vec3d view;
            view_position(view, frame, object->pos);
            object_marker_draw(object, player_craft->pos, view, contact_colour(object, object_display_flags(object)),
                               marker_name_range, false, false, 0);
        }
    }
    for (dynamic* list : {where.objects, where.statics}) {
        for (dynamic* object = list; object != nullptr; object = object->next) {
            // The current target counts only while fp_flying is set. With no target the comparison
            // is never true, as object is not null inside the loop.
            const bool picked = object == target && player_craft->fp_flying != 0;
            // Reads tag_ms directly and not through markers_tagged, so view 24 does not take this
            // square away.
            if (object->tag_ms == 0 && !picked)
                continue;
            vec3d view;
            view_position(view, camera, object->pos);
            // Passing identified as true shows the values of a live object regardless of how far
            // it has been scanned.
            object_marker_draw(object, player_craft->pos, view, contact_colour(object, object_display_flags(object)),
                               marker_square, true, false, 0);
        }
    }
}
