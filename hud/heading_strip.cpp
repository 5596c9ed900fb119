/*
 * Draws the heading strip of the player's craft: the heading in the middle, a scale that moves
 * past it, and glyphs at the bearings of the goal, the target and the next waypoint.
 * heading_strip_draw works out the common sizes and passes them to the helpers, which leave text,
 * glyph shapes and bearings to the heading marks. A person on foot also gets ranges beside the
 * left end. The scale changes the global clip rectangle while it draws and must put it back before
 * the glyphs follow.
 */
#include <cstdio>

#include "core/frame_clock.h"
#include "core/text_table.h"
#include "hud/heading_marks.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"

namespace {

constexpr int strip_text_size = 96;
// Text alignments: 9 middle and centred, 10 bottom and centred, 4 top and right end.
constexpr int strip_align_middle = 9;
constexpr int strip_align_bottom = 10;
constexpr int strip_align_right = 4;
constexpr int strip_label_pixels = 12;

// The label is drawn clipped, which strip_scale relies on to cut labels at the strip's ends and at
// the value box.
void strip_label(int value, int x, int y)
{
    char text[strip_text_size];
    std::snprintf(text, sizeof text, "%d", value);
    marks_text(text, x, y, strip_align_middle, true);
}

// The ten-degree labels beside the value box, and the ticks under them. Every label and tick is
// laid from one start: the first ten-degree step right of the heading.
void strip_scale(int x, int y, int half, int degrees, int h, int w)
{
    clip_record saved;
    clip_rect_get(saved);
    // One label per 12 pixels of half width is more than the 32-pixel spacing can show, and the
    // clip cuts the rest. A half width of 120 gives 10 labels, the last of them 288 pixels beyond
    // the first.
    const int count = half / strip_label_pixels;
    // At 47 degrees the next step, 50, is 3 degrees away: 3 * 32 / 10 puts it 9 pixels right of
    // the centre. At 357 the value wraps to 0, also 9 pixels away.
    const int start_x = x + (10 - degrees % 10) * strip_pixels_per_ten / 10;
    const int start_value = (degrees / 10 + 1) % 36 * 10;
    const int row = y + h / 2 - 1;
    // Labels are drawn in two passes, right and left of the value box, each clipped to its own
    // side so that none runs into the heading read-out.
    clip_rect_restore({x + 1 + w, x + half, y - 8, y + 8 + h});
    for (int k = 0, value = start_value; k < count; ++k, value = (value + 10) % 360)
        strip_label(value, start_x + k * strip_pixels_per_ten, row);
    clip_rect_restore({x - half, x - w - 1, y - 8, y + 8 + h});
    // Adding 350 modulo 360 steps back ten degrees without going negative, so 0 is followed by
    // 350. The first label lies right of the centre and is clipped away here.
    for (int k = 0, value = start_value; k < count; ++k, value = (value + 350) % 360)
        strip_label(value, start_x - k * strip_pixels_per_ten, row);
    clip_rect_restore({x - half, x + half, y - 2, y + 4 + h});
    const hud_pen pen{.argb = hud_colour_argb(), .clip = true};
    const int leftmost = start_x - (count - 1) * strip_pixels_per_ten;
    // Runs from the leftmost label to two steps beyond the rightmost; the clip trims the surplus
    // at both ends.
    for (int k = 0; k <= 2 * count; ++k) {
        const int tick = leftmost + k * strip_pixels_per_ten;
        hud_target().line(pen, tick, y + 2 + h, tick, y + 4 + h);
    }
    clip_rect_restore(saved);
}

void strip_object_glyph(const dynamic& craft, const dynamic* object, int kind, int x, int y, int half, int h)
{
    // The goal or target may be missing or the craft itself, which has no bearing from its own
    // position; checking here spares the callers the test.
    if (object == nullptr || object == &craft)
        return;
    bearing_glyph_draw(x, y, half, h, strip_pixels_per_ten, kind, craft_relative(craft, object->pos), true);
}

// A legend glyph beside the strip's left end with the hull range of its object.
void strip_legend(const dynamic& craft, const dynamic& object, int kind, int glyph_x, int glyph_y, int text_x,
                  int text_y)
{
    // Without by_bearing the glyph stays at the given point, so the zero sizes and the empty
    // position are not used.
    bearing_glyph_draw(glyph_x, glyph_y, 0, 0, strip_pixels_per_ten, kind, {}, false);
    char text[strip_text_size];
    hull_range_text(text, sizeof text, " ", craft, object);
    marks_text(text, text_x, text_y, strip_align_right);
}

// What a person on foot sees beside the strip: the target's range, and the nearest jump portal
// and supply platform on the strip and beside it.
void strip_person_marks(const dynamic& craft, const dynamic* target, int x, int y, int half, int h)
{
    const int glyph_x = x - half - hud_w(16);
    const int text_x = x - half - hud_w(24);
    if (target != nullptr)
        strip_legend(craft, *target, glyph_caret, glyph_x, y - hud_h(8), text_x, y - hud_h(12));
    const nearest_services near = nearest_services_find(craft);
    if (near.portal != nullptr) {
        strip_object_glyph(craft, near.portal, glyph_portal, x, y, half, h);
        strip_legend(craft, *near.portal, glyph_portal, glyph_x, y + hud_h(2), text_x, y - hud_h(2));
    }
    if (near.platform != nullptr) {
        strip_object_glyph(craft, near.platform, glyph_fork, x, y, half, h);
        strip_legend(craft, *near.platform, glyph_fork, glyph_x, y + hud_h(12), text_x, y + hud_h(8));
    }
}

}  // namespace

void heading_strip_draw(int x, int y, int half, int heading, int compact)
{
    dynamic* const craft = player_craft;
    const craft_control* const control = craft_control_of(craft);
    // Comes before the first access to the craft's members, so without a control record nothing is
    // drawn.
    if (control == nullptr)
        return;
    const int h = hud_h(9);
    const int w = hud_w(16);
    const int degrees = heading_degrees(heading);
    heading_text_draw(heading, x, y + h / 2 - 1, strip_align_middle);
    const dynamic* const goal = craft->get_goal();
    if (goal != nullptr && goal != craft) {
        char text[strip_text_size];
        std::snprintf(text, sizeof text, "%s %s", text_lookup("HUD_FPP"), object_display_name(goal));
        marks_text(text, x, y - 3, strip_align_bottom);
    }
    // The compact form omits only the value box, the base line and the scale; the heading, goal
    // name and glyphs are still drawn.
    if (compact == 0) {
        hud_canvas& canvas = hud_target();
        canvas.rect(x - w - 1, y - 2, x + w + 1, y + 2 + h, hud_colour(), false);
        // The base line lies at y + 4 + h, one pixel above the row where bearing_glyph_draw starts
        // its glyphs.
        canvas.line(hud_pen{.argb = hud_colour_argb()}, x - half, y + 4 + h, x + half, y + 4 + h);
        strip_scale(x, y, half, degrees, h, w);
    }
    strip_object_glyph(*craft, goal, glyph_triangle, x, y, half, h);
    strip_object_glyph(*craft, control->target, glyph_caret, x, y, half, h);
    if (craft->is_player_person())
        strip_person_marks(*craft, control->target, x, y, half, h);
    next_waypoint_draw(*craft, {x, y, half, h, x + half, y + hud_h(21), y + hud_h(34)});
}
