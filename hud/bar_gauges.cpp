/*
 * Draws percentage gauges from lines or shaded triangles, coloured by two lookup ramps that are
 * filled on the first lookup. hud_bar_gauge shades the gradient style itself and hands ticks and
 * blocks to gauge_segments_draw, while gauge_vertical_draw is a separate entry for upright gauges.
 * The drawing functions clamp the percentage, turn it into pixels with gauge_x or gauge_y, and put
 * the text at the level reached. The horizontal ones switch the canvas's texture mode off and
 * leave it on when they return.
 */
#include "hud/bar_gauges.h"

#include <algorithm>
#include <cstdio>

#include "core/fixed_math.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"

// Zero doubles as the not-yet-filled mark: gauge_ramp_colour tests entry [0][0], which the fill
// sets to 0x404040FF, so that entry must stay nonzero if the formula changes.
uint32_t gauge_ramps[gauge_ramp_count][gauge_ramp_steps] = {};

namespace {

constexpr int gauge_step_percent = 5;
constexpr int gauge_spine_percent = 10;
constexpr uint32_t gauge_text_background = 0x010101;
constexpr int gauge_value_font = 2;
constexpr int gauge_block_font = 0;
constexpr int align_middle = 1;
constexpr int align_right = 4;

hud_pen gauge_pen(uint32_t argb)
{
    return {.argb = argb, .depth = 0.0f};
}

int gauge_clamp(int percent)
{
    // The ramps hold 21 steps; a caller's level outside 0-100 must not read past them.
    return std::clamp(percent, 0, 100);
}

// Ramp ARGB as the text colour of the 2-D layer (0x00BBGGRR).
uint32_t gauge_text_colour(uint32_t argb)
{
    // Red and blue trade places, green stays and alpha is dropped: 0xFFC01010 becomes 0x001010C0.
    return (argb >> 16 & 0xFF) | (argb & 0xFF00) | (argb & 0xFF) << 16;
}

void gauge_value_text(const char* label, int value, int ramp, int percent, int x, int y, int align, int font)
{
    char text[16];
    if (label == nullptr)
        std::snprintf(text, sizeof text, "%d", value);
    const uint32_t colour = gauge_text_colour(gauge_ramp_colour(ramp, 20 * percent / 100));
    hud_target().textFont(label != nullptr ? label : text, x, y, align, font, colour, gauge_text_background, false,
        true);
}

}  // namespace

void gauge_colours_init()
{
    for (int i = 0; i < gauge_ramp_steps; ++i) {
        // Runs from 64 at step 0 to 231 at step 20 (64 + 3520 / 21) and serves as alpha, red and
        // green alike.
        const uint32_t level = static_cast<uint32_t>(64 + i * 176 / 21);
        gauge_ramps[0][i] = level << 24 | level << 16 | level << 8 | 0xFF;
        // Red climbs from 192 to 240 by step 10 and then falls to 37, while green climbs from 16
        // to 240 and stays, so step 10 is the yellow (240, 240, 16) between the two ends.
        const int red = i < 10 ? 192 + i * 48 / 10 : 240 - (i - 10) * 224 / 11;
        const int green = i < 10 ? 16 + i * 224 / 10 : 240;
        gauge_ramps[1][i] = 0xFF000000u | static_cast<uint32_t>(red) << 16 | static_cast<uint32_t>(green) << 8 | 16u;
    }
}

uint32_t gauge_ramp_colour(int ramp, int percent)
{
    if (gauge_ramps[0][0] == 0)
        gauge_colours_init();
    // A ramp number other than 0 reads ramp 1, so it cannot index outside the table; 47 % gives
    // step 9 and 100 % step 20, the last.
    return gauge_ramps[ramp == 0 ? 0 : 1][gauge_clamp(percent) / gauge_step_percent];
}

int gauge_x(int start_x, int end_x, int q)
{
    // The + 1 makes the directions differ at 100 %: from 100 down to 0 the span is 101 and the
    // result -1, from 0 up to 100 it is -99 and the result 99.
    return start_x - muldiv(start_x - end_x + 1, q, 100);
}

int gauge_y(int bottom_y, int top_y, int q)
{
    return bottom_y - muldiv(bottom_y - top_y + 1, q, 100);
}

void gauge_vertical_draw(int left_x, int bottom_y, int right_x, int top_y, int percent, int value, int ramp,
    bool solid)
{
    percent = gauge_clamp(percent);
    hud_canvas& canvas = hud_target();
    // Signed, so short ticks point the same way as long ones when right_x lies left of left_x; a
    // width of 20 gives 11.
    const int half = right_x > left_x ? (right_x - left_x) / 2 + 1 : (right_x - left_x) / 2 - 1;
    bool long_tick = true;
    for (int p = 0; p <= percent; p += gauge_step_percent) {
        const hud_pen pen = gauge_pen(gauge_ramp_colour(ramp, p));
        const int y = gauge_y(bottom_y, top_y, p);
        if (solid) {
            // At p = 100 this asks for the position of 105 %, which gauge_y accepts; the p + i
            // test then leaves a single row.
            const int rows = y - gauge_y(bottom_y, top_y, p + gauge_step_percent);
            for (int i = 0; i < rows && p + i <= percent; ++i)
                canvas.line(pen, left_x, y - i, right_x, y - i);
        } else {
            if (long_tick) {
                canvas.line(pen, left_x, y, right_x, y);
                if (p == 0)
                    canvas.line(pen, left_x, y - 1, right_x, y - 1);
                if (p == 100)
                    canvas.line(pen, left_x, y + 1, right_x, y + 1);
            } else {
                canvas.line(pen, left_x, y, left_x + half, y);
            }
            // The spine reaches two steps ahead, and the next step repaints its part in its own
            // colour. The cap at percent lets it run on to 47 % although the last tick stands at
            // 45.
            canvas.line(pen, left_x, y, left_x,
                gauge_y(bottom_y, top_y, std::min(p + gauge_spine_percent, percent)));
        }
        long_tick = !long_tick;
    }
    gauge_value_text(nullptr, value, ramp, percent, right_x, gauge_y(bottom_y, top_y, percent),
        align_middle | (right_x <= left_x ? align_right : 0), gauge_value_font);
}

void gauge_segments_draw(int start_x, int top_y, int end_x, int bottom_y, int percent, int value, int ramp,
    bool full_ticks, bool show_value, const char* label, bool solid)
{
    percent = gauge_clamp(percent);
    hud_canvas& canvas = hud_target();
    canvas.textureMode(false);
    const int half = bottom_y > top_y ? (bottom_y - top_y) / 2 + 1 : (bottom_y - top_y) / 2 - 1;
    bool long_tick = true;
    for (int p = 0; p <= percent; p += gauge_step_percent) {
        const hud_pen pen = gauge_pen(gauge_ramp_colour(ramp, p));
        const int x = gauge_x(start_x, end_x, p);
        if (solid) {
            // Only a gauge running left to right has a positive width per step.
            const int columns = gauge_x(start_x, end_x, p + gauge_step_percent) - x;
            for (int i = 0; i < columns && p + i <= percent; ++i)
                canvas.line(pen, x + i, top_y, x + i, bottom_y);
        } else {
            if (long_tick)
                canvas.line(pen, x, top_y, x, full_ticks || p == 0 || p == 100 ? bottom_y : top_y + half);
            else if (full_ticks)
                canvas.line(pen, x, top_y, x, top_y + half);
            if (p == 0)
                canvas.line(pen, x - 1, top_y, x - 1, bottom_y);
            if (p == 100)
                canvas.line(pen, x + 1, top_y, x + 1, bottom_y);
            canvas.line(pen, x, top_y, gauge_x(start_x, end_x, std::min(p + gauge_spine_percent, percent)), top_y);
        }
        long_tick = !long_tick;
    }
    if (show_value) {
        const int x = gauge_x(start_x, end_x, percent) + hud_w(4);
        if (solid)
            gauge_value_text(label, value, ramp, percent, x, (top_y + bottom_y) / 2, align_middle, gauge_block_font);
        else
            gauge_value_text(label, value, ramp, percent, x, std::min(top_y, bottom_y), 0, gauge_value_font);
    }
    canvas.textureMode(true);
}

void hud_bar_gauge(int start_x, int top_y, int end_x, int bottom_y, int percent, int value, int ramp,
    bool full_ticks, bool show_value, const char* label, bool solid)
{
    if (!solid || full_ticks) {
        gauge_segments_draw(start_x, top_y, end_x, bottom_y, percent, value, ramp, full_ticks, show_value, label,
            solid);
        return;
    }
    percent = gauge_clamp(percent);
    hud_canvas& canvas = hud_target();
    canvas.textureMode(false);
    const hud_pen pen = gauge_pen(0xFFFFFFFF);
    // Lands on end_x itself at 100 %, while gauge_x, used for the text below, stops a pixel short
    // of it when running right.
    const auto at = [start_x, end_x](int q) {
        return start_x + static_cast<int>(static_cast<float>(end_x - start_x) * static_cast<float>(q) / 100.0f);
    };
    const auto band = [&](int x0, uint32_t c0, int x1, uint32_t c1) {
        canvas.shadedTriangle(pen, x0, top_y, c0, x1, top_y, c1, x1, bottom_y, c1);
        canvas.shadedTriangle(pen, x0, top_y, c0, x0, bottom_y, c0, x1, bottom_y, c1);
    };
    // Split at 50 % because ramp 1 turns yellow there, which a single blend from red to green
    // would miss. 30 % draws one band; 75 % draws 0 to 50 and then 50 to 75.
    const int half = std::min(percent, 50);
    const uint32_t half_colour = gauge_ramp_colour(ramp, half);
    band(start_x, gauge_ramp_colour(ramp, 0), at(half), half_colour);
    if (percent >= 50)
        band(at(half), half_colour, at(percent), gauge_ramp_colour(ramp, percent));
    if (show_value)
        gauge_value_text(label, value, ramp, percent, gauge_x(start_x, end_x, percent) + hud_w(4),
            (top_y + bottom_y) / 2, align_middle, gauge_block_font);
    canvas.textureMode(true);
}
