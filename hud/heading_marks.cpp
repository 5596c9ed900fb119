/*
 * Turns positions and headings into marks and texts for the heading strip and the on-foot map. A
 * position is first brought into the craft's axes by craft_relative, then bearing_glyph_draw
 * converts its direction into a pixel offset and draws the glyph there. Ranges are measured
 * between hulls, not centres. next_waypoint_draw combines these steps for the waypoint after the
 * active one. Nothing is kept between calls; the current HUD colour and the blink flag are read at
 * each draw.
 */
#include "hud/heading_marks.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "objects/dynamic.h"
#include "world/region_load.h"
#include "world/region_names.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int marks_text_size = 64;
// Binary-angle units of ten degrees.
constexpr int marks_ten_degrees = 1820;
// Half of the 65536 units in a full turn.
constexpr int marks_half_turn = 0x8000;
// Text alignment: right end; with the background bit the text sits dark on a HUD-coloured box.
constexpr int marks_align_right = 4;
constexpr int marks_align_right_boxed = 0x104;

// Dark on the HUD colour, unless the HUD colour is black itself.
void marks_boxed_text(const char* text, int x, int y)
{
    const int colour = hud_colour();
    // With colour 0 both the box and the dark text would be black, so the plain form is used.
    // Otherwise the colour index goes in the upper half of the argument as the box colour, and the
    // lower half stays 0 for the text.
    if (colour == 0)
        marks_text(text, x, y, marks_align_right);
    else
        hud_target().textPalette(text, x, y, marks_align_right_boxed, 0, static_cast<uint32_t>(colour) << 16, false);
}

// Offset along the strip of the relative position's bearing; false while a glyph beyond the strip
// blinks off.
bool marks_strip_offset(const vec3d& relative, int half_width, int per_ten_degrees, int& offset)
{
    vec3d flat = relative;
    // The height is dropped before normalising, so the bearing depends on the horizontal direction
    // alone; otherwise an object high above would seem closer to straight ahead than it is.
    flat.z = 0.0;
    vec3d_normalize(flat, flat);
    int angle = marks_asin(flat.y);
    // The arcsine cannot tell ahead from behind: 30 degrees and 150 degrees both give 0.5.
    // Everything behind therefore counts as a half turn to its side, 576 pixels at 32 per ten
    // degrees, which pins it to the end of any shorter strip. An object exactly astern goes to the
    // right.
    if (flat.x < 0.0)
        angle = angle < 0 ? -marks_half_turn : marks_half_turn;
    // An object 30 degrees to the right has an angle of about 5461, and 5461 * 32 / 1820 gives 96
    // pixels. Multiplying first keeps the fraction of a ten-degree step.
    offset = angle * per_ten_degrees / marks_ten_degrees;
    if (std::abs(offset) <= half_width)
        return true;
    if (blink_on != 0)
        return false;
    offset = offset < 0 ? -half_width : half_width;
    return true;
}

// (x, y) is the top centre of each shape, which extends downwards from there. An unknown kind
// draws nothing.
void marks_glyph(int x, int y, int kind)
{
    hud_canvas& canvas = hud_target();
    const uint32_t argb = hud_colour_argb();
    const hud_pen pen{.argb = argb};
    switch (kind) {
    case glyph_caret:
        canvas.line(pen, x - hud_w(4), y + hud_w(4), x, y);
        canvas.line(pen, x + hud_w(4), y + hud_w(4), x, y);
        break;
    case glyph_triangle:
        // Each row is one pixel wider on both sides, from a single point at the top to x - 4
        // through x + 4 in the fifth row; this size does not scale with the screen.
        for (int row = 0; row < 5; ++row)
            canvas.fillRect(x - row, y + row, x + row, y + row, argb, false);
        break;
    case glyph_bar:
        canvas.fillRect(x - hud_w(1), y, x + hud_w(1), y + hud_h(5), argb, false);
        break;
    case glyph_portal: {
        const int foot = y + hud_w(6);
        for (int dx = -1; dx <= 1; ++dx)
            canvas.line(pen, x + dx, y, x + dx, foot);
        canvas.line(pen, x - hud_w(6), foot, x + hud_w(6), foot);
        canvas.line(pen, x - hud_w(6), foot + 1, x + hud_w(6), foot + 1);
        break;
    }
    case glyph_fork: {
        const int fork = y + hud_w(3);
        canvas.line(pen, x - 1, y, x - 1, fork);
        canvas.line(pen, x + 1, y, x + 1, fork);
        for (const int side : {-1, 1}) {
            canvas.line(pen, x + side, fork, x + side * hud_w(6), y + hud_w(6) + 1);
            canvas.line(pen, x, fork + 2, x + side * hud_w(6), y + hud_w(6) + 3);
        }
        break;
    }
    default:
        break;
    }
}

// The name of a waypoint's region as the strip shows it: a space region's name in parentheses.
void marks_region_text(char* out, int size, const region& where)
{
    if (where.surface_kind != 0)
        std::snprintf(out, static_cast<size_t>(size), "%s", region_name(&where));
    else
        std::snprintf(out, static_cast<size_t>(size), " (%s) ", region_display_name(where.name));
}

}  // namespace

void marks_text(const char* text, int x, int y, int align, bool clip)
{
    hud_target().textPalette(text, x, y, align, 0, static_cast<uint32_t>(hud_colour()), clip);
}

int marks_asin(double value)
{
    // 1.0 itself would not fit the 2^31 scale.
    const double scaled = std::clamp(value * 2147483648.0, -2147483647.0, 2147483647.0);
    return fixed_asin(static_cast<int32_t>(scaled));
}

int heading_degrees(int heading)
{
    // One degree is about 182 units, so adding 91 rounds to the nearest. The mask wraps headings
    // just short of a full turn to 0 instead of 360: 65500 + 91 becomes 55, which gives 0.
    return ((heading + 91) & 0xFFFF) * 360 / 65536;
}

void heading_text_draw(int heading, int x, int y, int align)
{
    char text[marks_text_size];
    std::snprintf(text, sizeof text, "%d", heading_degrees(heading));
    marks_text(text, x, y, align);
}

void bearing_glyph_draw(int x, int y, int half_width, int height, int per_ten_degrees, int kind,
                        const vec3d& relative, bool by_bearing)
{
    if (!by_bearing) {
        marks_glyph(x, y, kind);
        return;
    }
    int offset = 0;
    if (marks_strip_offset(relative, half_width, per_ten_degrees, offset))
        marks_glyph(x + offset, y + height + 5, kind);
}

vec3d craft_relative(const dynamic& craft, const vec3d& position)
{
    vec3d offset;
    // The subtraction comes before the rotation: the craft's orientation applies to directions
    // from the craft, not to world coordinates.
    vec3d_sub(offset, position, craft.pos);
    vec3d turned;
    frame3d_unrotate(turned, craft.orient, offset);
    return turned;
}

// Treats both objects as spheres of their radius, so the result is negative when the spheres
// overlap.
float hull_distance(const dynamic& a, const dynamic& b)
{
    vec3d offset;
    return vec3d_length(vec3d_sub(offset, b.pos, a.pos)) - a.radius - b.radius;
}

void hull_range_text(char* out, int size, const char* label, const dynamic& craft, const dynamic& object)
{
    format_range(out, static_cast<size_t>(size), label, hull_distance(craft, object));
    const size_t used = std::strlen(out);
    // The blank is added only when it and the terminator both fit; a text that already fills the
    // buffer stays as it is. The size must be at least 1.
    if (used + 1 < static_cast<size_t>(size)) {
        out[used] = ' ';
        out[used + 1] = '\0';
    }
}

nearest_services nearest_services_find(const dynamic& craft)
{
    nearest_services found;
    if (craft.region == nullptr)
        return found;
    float portal_best = 0.0f;
    float platform_best = 0.0f;
    const auto consider = [&craft](dynamic* object, dynamic*& best, float& best_distance) {
        vec3d offset;
        vec3d_sub(offset, object->pos, craft.pos);
        // The first candidate is taken without a comparison, because best_distance is still 0 then
        // and no object could be nearer. The length is computed only for a new best.
        if (best == nullptr || vec3d_shorter_than(offset, best_distance)) {
            best = object;
            best_distance = vec3d_length(offset);
        }
    };
    for (dynamic* object = craft.region->objects; object != nullptr; object = object->next) {
        // The portal test comes first, so an object that passed both tests would count only as a
        // portal.
        if (object->is_djp())
            consider(object, found.portal, portal_best);
        else if (object->is_supply_platform())
            consider(object, found.platform, platform_best);
    }
    return found;
}

void next_waypoint_draw(dynamic& craft, const waypoint_strip& strip)
{
    waypoint_set* const set = craft.waypoint_set();
    if (set == nullptr)
        return;
    // The set counts from 0 and the label from 1: with active at 0 the waypoint at index 1 is
    // shown, labelled WP 2.
    const int shown = set->active + 1;
    if (!set->used(shown))
        return;
    char text[marks_text_size] = "";
    const region* const where = waypoint_set_region(*set, shown);
    if (where == craft.region) {
        const vec3d position = set->position_of(craft, shown);
        const vec3d relative = craft_relative(craft, position);
        bearing_glyph_draw(strip.glyph_x, strip.glyph_y, strip.half_width, strip.height, strip_pixels_per_ten,
                           glyph_bar, relative, true);
        // The range is to the hull of the waypoint's own object, when it is one.
        const dynamic* const object = set->object_at(shown);
        vec3d offset;
        // A bare point has no radius, so only the craft's own is taken off.
        const float range = vec3d_length(vec3d_sub(offset, position, craft.pos)) - craft.radius -
                            (object != nullptr ? object->radius : 0.0f);
        format_range(text, sizeof text, "R:", range);
    } else if (where != nullptr) {
        marks_region_text(text, sizeof text, *where);
    }
    // The text is still empty when the waypoint has no region to name; then only the WP label
    // appears.
    if (text[0] != '\0')
        marks_boxed_text(text, strip.text_x, strip.range_y);
    std::snprintf(text, sizeof text, "WP %d", set->active + 2);
    marks_boxed_text(text, strip.text_x, strip.label_y);
}
