/*
 * Draws a pitch scale that rolls with the view and stays lined up with the horizon while centred
 * on a movable screen point. pitch_ladder_draw turns the view's pitch into a row for each rung,
 * and ladder_rung_draw builds the rung from lines and labels in unrolled coordinates around that
 * point. The line and label functions then turn those coordinates by the roll and drop what lies
 * outside the viewport. pitch_ladder_centre is shared by these steps, so it must be set before
 * drawing starts and stay fixed until the last rung is done.
 */
#include "hud/pitch_ladder.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/fixed_math.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "render/host_services.h"

screen_point pitch_ladder_centre = {};

namespace {

constexpr int ladder_gap = 20;   // inner gap, pixels
constexpr int ladder_rung = 24;  // rung length, pixels
constexpr int ladder_label_offset = ladder_gap + ladder_rung + 16;
constexpr int ladder_tick = 8;
constexpr int ladder_units_per_degree = 182;
// Binary-angle units the screen width spans, about 108 degrees.
constexpr int ladder_screen_units = 19656;
constexpr int label_slack = 10;
constexpr int ladder_align_centred = 9;
// The sixteenths of a segment the dashes cover.
constexpr int ladder_dashes[5][2] = {{0, 1}, {3, 5}, {7, 9}, {11, 13}, {15, 16}};

struct ladder_point {
    int x;
    int y;
};

ladder_point ladder_turn(int x, int y, int cos, int sin)
{
    return {fixed_mul(x, cos) - fixed_mul(y, sin) + pitch_ladder_centre.x,
        fixed_mul(x, sin) + fixed_mul(y, cos) + pitch_ladder_centre.y};
}

// One rung at row y: its labels on both sides and its lines.
void ladder_rung_draw(int e, int y, int slant, int cos, int sin)
{
    char label[16];
    const char* text = label;
    if (e == 0) {
        pitch_ladder_line(ladder_gap, y, ladder_gap + ladder_rung, y, cos, sin, false);
        pitch_ladder_line(-ladder_gap, y, -ladder_gap - ladder_rung, y, cos, sin, false);
        text = "0";
    } else if (std::abs(e) == 90) {
        // Negative e lies above the horizon. The rung at straight up is solid and the one at
        // straight down dashed, each a cross with no gap in the middle.
        const bool up = e < 0;
        pitch_ladder_line(ladder_gap + ladder_rung, y, -ladder_gap - ladder_rung, y, cos, sin, !up);
        pitch_ladder_line(0, y - ladder_rung, 0, y + ladder_rung, cos, sin, !up);
        text = text_lookup(up ? "HUD_PL_UP" : "HUD_PL_DOWN");
    } else {
        const bool beyond = std::abs(e) > 90;
        // Past the vertical the angle counts back towards the other horizon, so e = -120 is
        // labelled 60, with its slant and ticks reversed.
        std::snprintf(label, sizeof label, "%d", beyond ? 180 - std::abs(e) : std::abs(e));
        const int inner = beyond ? y - slant : y + slant;
        // Ticks point to the nearer horizon: down at e = -30, up at 30, up at -120 and down at
        // 120.
        const bool tick_down = (e <= 0) != beyond;
        const int tick_end = tick_down ? y + ladder_tick : y - ladder_tick;
        for (const int side : {1, -1}) {
            const int outer = side * (ladder_gap + ladder_rung);
            pitch_ladder_line(side * ladder_gap, inner, outer, y, cos, sin, e > 0);
            pitch_ladder_line(outer, y, outer, tick_end, cos, sin, false);
        }
    }
    map_label_draw(ladder_label_offset, y, cos, sin, text);
    map_label_draw(-ladder_label_offset, y, cos, sin, text);
}

}  // namespace

void pitch_ladder_line(int x1, int y1, int x2, int y2, int cos, int sin, bool dashed)
{
    const ladder_point a = ladder_turn(x1, y1, cos, sin);
    const ladder_point b = ladder_turn(x2, y2, cos, sin);
    // A line is dropped when both ends lie beyond the same edge; one that may still cross the view
    // goes on to the clipping pen.
    if ((a.x < viewport.left && b.x < viewport.left) || (a.x > viewport.right && b.x > viewport.right) ||
        (a.y < viewport.top && b.y < viewport.top) || (a.y > viewport.bottom && b.y > viewport.bottom))
        return;
    const hud_pen pen{.argb = hud_colour_argb(), .clip = true};
    hud_canvas& canvas = hud_target();
    if (!dashed) {
        canvas.line(pen, a.x, a.y, b.x, b.y);
        return;
    }
    for (const auto& dash : ladder_dashes)
        canvas.line(pen, a.x + (b.x - a.x) * dash[0] / 16, a.y + (b.y - a.y) * dash[0] / 16,
            a.x + (b.x - a.x) * dash[1] / 16, a.y + (b.y - a.y) * dash[1] / 16);
}

void map_label_draw(int x, int y, int cos, int sin, const char* text)
{
    const ladder_point at = ladder_turn(x, y, cos, sin);
    if (at.x < viewport.left - label_slack || at.x > viewport.right + label_slack || at.y < viewport.top ||
        at.y > viewport.bottom)
        return;
    // Just the anchor point is turned; no angle is passed on for the text.
    hud_target().textPalette(text, at.x, at.y, ladder_align_centred, 0, static_cast<uint32_t>(hud_colour()), false);
}

void pitch_ladder_draw(int left, int top, int right, int bottom)
{
    const craft_control* control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    int32_t cos = 0;
    int32_t sin = 0;
    // The slant of a rung's inner part: 24 x tan(pitch / 4).
    fixed_sin_cos(cos, sin, static_cast<uint32_t>(control->view_pitch >> 2) << 16);
    // Shifting by 15 keeps 24 times the sine within 32 bits. At 60 degrees of pitch the quarter is
    // 15 degrees, giving a slant of 6 pixels.
    const int slant = (cos >> 15) != 0 ? ladder_rung * (sin >> 15) / (cos >> 15) : 0;
    const int roll_cos = control->view_roll_cos;
    const int roll_sin = control->view_roll_sin;
    // This is the centre's shift from the aim point, measured along the rolled vertical. Without
    // roll, a centre 30 pixels lower gives 30, which the rows subtract to stay on the horizon.
    const int offset = fixed_mul(pitch_ladder_centre.y - aim_center_y, roll_cos) -
                       fixed_mul(pitch_ladder_centre.x - screen_half_width, roll_sin);
    // The clip is shared state, so it is saved before narrowing and put back after the last rung.
    clip_record saved{};
    clip_rect_get(saved);
    set_viewport(left, top, right, bottom);
    for (int e = -120; e <= 120; e += 10) {
        // Multiplying before dividing keeps the precision: on a 1920-pixel width, 10 degrees is
        // 1820 units, or 177 pixels.
        const int y = view_center_x * 2 * (control->view_pitch + e * ladder_units_per_degree) / ladder_screen_units -
                      offset;
        ladder_rung_draw(e, y, slant, roll_cos, roll_sin);
    }
    clip_rect_restore(saved);
}
