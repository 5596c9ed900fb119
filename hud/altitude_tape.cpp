/*
 * Draws the player's altitude as a moving scale, with marks for the ground ahead, the craft's
 * ceiling and the held altitude. The row y stands for the present height, and everything else is
 * placed by its height difference from it, with lower things further down the screen. The full
 * form clips the scale to its window and puts the saved clip back before the marks are drawn; the
 * compact form shows just the reading and the marks. Nothing is drawn in a region whose
 * surface_kind is 0.
 */
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/frame_clock.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/g2d_frame.h"
#include "hud/flight_instruments.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "terrain/ground_probe.h"

namespace {

constexpr double feet_per_metre = 1.0 / 0.3048;
constexpr int altitude_px_per_tick = 4;  // one tick per 1000 units
constexpr int altitude_marker_size = 8;
constexpr int align_right_middle = 5;
constexpr int align_centred = 9;
constexpr int align_boxed_left = 0x101;
constexpr int engine_consumer = 3;
constexpr int engine_power_for_ceiling = 5;
constexpr float look_ahead_s = 1.5f;

bool altitude_ceiling_shown(dynamic& craft, const craft_control& control)
{
    if (craft.is_stranded() || craft.is_player_person() || control.is_atv != 0 || craft.is_held_by_tow() ||
        gamer == nullptr)
        return false;
    const int career = gamer->career;
    if (career != 0 && career != 2 && career != 9)
        return false;
    // Engine power matters only for the command craft, which loses the ceiling mark below 5; other
    // craft are not tested for it.
    return !(craft.is_command_craft() && gamer->powerFor(engine_consumer) < engine_power_for_ceiling);
}

// Rows of the tape for a height difference in metres.
int altitude_rows(double metres)
{
    // 1000 metres are about 3281 feet, which gives 13 rows. The cast cuts towards zero, and a
    // negative difference gives rows above y.
    return static_cast<int>(metres * feet_per_metre * altitude_px_per_tick / 1000.0);
}

float ground_under(const vec3d& at)
{
    // Ground below height 0 counts as 0.
    return std::max(0.0f, pte_height_at(at));
}

void altitude_ticks(int x, int y, int half, long value)
{
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = hud_colour_argb(), .clip = true};
    const int box_width = hud_w(24);
    const int box_height = hud_h(7);
    const int spine = x + box_width + 4;
    // The value at the window's lower edge, at 250 units a row. With value 12000 and half 40 it is
    // 12000 - 10000 = 2000.
    const long bottom = value - static_cast<long>(half) * 1000 / altitude_px_per_tick;
    // The multiple of 10000 from which the ticks start, at or below the lower edge. Division cuts
    // towards zero, so negative values need one less: -3000 gives -1, not 0.
    long major = bottom >= 0 ? bottom / 10000 : bottom / 10000 - 1;
    const long within = bottom >= 0 ? (bottom + 1000000) % 10000 : 9999 - (10000000 - bottom) % 10000;
    // Continuing the example, 2000 units above the multiple put the first tick 8 rows under the
    // window, at y + 48. Starting there keeps i = 0 on a multiple of 10000; the clipping pen hides
    // what lies outside.
    const int first_row = y + half + static_cast<int>(within * altitude_px_per_tick / 1000);
    bool below_zero = true;
    int i = 0;
    for (int row = first_row; row >= y - half; row -= altitude_px_per_tick) {
        // Ticks below zero slant downwards; the flag drops at the tick for 0 and stays off from
        // there up.
        if (i == 0 && major >= 0)
            below_zero = false;
        const bool long_tick = i == 0 || i == 5;
        if (below_zero)
            canvas.line(pen, spine, row, long_tick ? spine - 3 : spine - hud_w(3), row + 3);
        else
            canvas.line(pen, spine, row, spine - (long_tick ? 3 : hud_w(1) + 1), row);
        if (i == 0) {
            // Labels count tens of thousands, and are left out near y so that they do not run into
            // the box with the reading.
            if (major >= 0 && std::abs(row - y) > box_height * 2) {
                char text[24];
                std::snprintf(text, sizeof text, "%ld", major);
                canvas.textPalette(text, x + box_width, row, align_right_middle, 0,
                    static_cast<uint32_t>(hud_colour()), true);
            }
            ++major;
        }
        i = (i + 1) % 10;
    }
    canvas.line(hud_pen{.argb = pen.argb}, spine, y - half, spine, std::min(first_row, y + half));
}

// Blocks at the ground 1.5 s ahead and at the clearance the flight model keeps.
void altitude_ground_ahead(const dynamic& craft, int x, int y)
{
    vec3d ahead{};
    vec3d step{};
    // The position expected in 1.5 seconds at the present velocity: climbing at 20 metres a second
    // puts it 30 metres higher.
    vec3d_add(ahead, craft.pos, vec3d_scale(step, craft.vel, look_ahead_s));
    const int left = x + hud_w(24) + 5;
    const int right = x + hud_w(24) + 4 + hud_w(4);
    const int ground_row = y + altitude_rows(ahead.z - ground_under(ahead));
    hud_target().fillRect(left, ground_row + 1, right, ground_row + hud_h(12), hud_colour_argb(), false);
    const int clearance_row = y + altitude_rows(ahead.z - craft.clearance_ref);
    hud_target().fillRect(left, clearance_row + 1, right, clearance_row + 1, hud_colour_argb(), false);
}

void altitude_marker(int m, int row, int y, int half, const char* label)
{
    hud_canvas& canvas = hud_target();
    // A mark beyond the scale stays at its nearer end instead of disappearing.
    const int kept = std::clamp(row, y - half, y + half);
    canvas.marker(hud_marker_side::right, m, kept, y - half, y + half, hud_colour(), altitude_marker_size, false);
    canvas.textPalette(label, m + 8, kept, align_boxed_left, 0, static_cast<uint32_t>(hud_colour()) << 16, false);
}

}  // namespace

void altitude_tape_draw(int x, int y, int half_height, bool compact)
{
    craft_control* control = craft_control_of(player_craft);
    if (control == nullptr || player_craft->region == nullptr || player_craft->region->surface_kind == 0)
        return;
    dynamic& craft = *player_craft;
    const bool ceiling_shown = altitude_ceiling_shown(craft, *control);
    char text[32];
    const double feet = craft.altitude_text(text, sizeof text, false, false, false);
    clip_record saved{};
    clip_rect_get(saved);
    hud_canvas& canvas = hud_target();
    const auto colour = static_cast<uint32_t>(hud_colour());
    int marker_column = x;
    if (compact) {
        canvas.textPalette(text, x + hud_w(8), y + hud_h(2), align_right_middle, 0, colour, false);
    } else {
        canvas.textPalette(text, x, y - 1, align_centred, 0, colour, false);
        // For the player's person the value is in hundredths of a foot, so a tick is 10 feet
        // instead of 1000 and a label step 100 feet.
        const long value = static_cast<long>(craft.is_player_person() ? feet * 100.0 : feet);
        const int w = hud_w(24);
        const int h7 = hud_h(7);
        canvas.rect(x - w - 1, y - h7, x + w + 1, y + h7, hud_colour(), false);
        // Only the top and bottom of the viewport change; the left and right edges are kept.
        set_viewport(viewport.left, y - half_height, viewport.right, y + half_height);
        altitude_ticks(x, y, half_height, value);
        clip_rect_restore(saved);
        altitude_ground_ahead(craft, x, y);
        marker_column = x + w + 4;
    }
    const int m = marker_column + hud_w(10);
    // Steady while the craft is below its ceiling; at or above it the mark shows only while
    // blink_on is 0, and so blinks.
    if (ceiling_shown && (craft.pos.z < craft.max_altitude() || blink_on == 0))
        altitude_marker(m, y + altitude_rows(craft.pos.z - craft.max_altitude()), y, half_height, "O ");
    // A negative hold_altitude means that none is set. It is a height above the ground, so the
    // ground is taken off too: at height 1500 over ground at 300, a hold of 200 lies 1000 metres
    // lower, 13 rows down, labelled "H 656" in feet.
    if (craft.hold_altitude >= 0.0f) {
        char hold[24];
        std::snprintf(hold, sizeof hold, "H %d", static_cast<int>(craft.hold_altitude * feet_per_metre));
        altitude_marker(m, y + altitude_rows(craft.pos.z - craft.hold_altitude - ground_under(craft.pos)), y,
            half_height, hold);
    }
    clip_rect_restore(saved);
}
