/*
 * Paints one complete loading screen per call from the fraction and texts it is given. No progress
 * is kept between calls, so a caller passes the whole picture each time, and positions follow the
 * current screen size.
 */
#include "shell/world_restart.h"

#include <cstdint>

#include "draw/g2d_frame.h"
#include "draw/g2d_shapes.h"
#include "draw/g2d_text.h"
#include "render/gfx.h"
#include "render/host_services.h"

namespace {

constexpr uint32_t loading_background = 0xFF000000;
constexpr uint32_t loading_bar_colour = 0xFF20A020;
constexpr int loading_caption_colour = 15;
constexpr int loading_detail_colour = 7;
constexpr int loading_frame_colour = 15;
constexpr int loading_align_centre = 9;
constexpr int loading_font = 0;
constexpr int loading_bar_top = 32;
constexpr int loading_bar_bottom = 48;
constexpr int loading_detail_gap = 16;

}  // namespace

void loading_progress(float fraction, const char* caption, const char* detail)
{
    if (renderer == nullptr)
        return;
    const g2d_frame frame;
    const int width = screen_width;
    const int height = screen_height;
    fill_rect(0, width, 0, height, loading_background);
    if (caption != nullptr)
        draw_text_palette(caption, width >> 1, height >> 1, loading_align_centre, loading_font, loading_caption_colour,
                          false);
    // On an 800 by 600 screen the bar runs from x 200 to 600 and y 332 to 348, with the detail at
    // y 364.
    const int left = width >> 2;
    const int right = (width >> 1) + (width >> 2);
    const int top = (height >> 1) + loading_bar_top;
    const int bottom = (height >> 1) + loading_bar_bottom;
    // Whole percents: a fraction of 0.25 gives 25, which fills 400 * 25 / 100 = 100 pixels of that
    // bar.
    const int percent = static_cast<int>(fraction * 100.0f);
    // The bar shows the share done, so that the screen tells how far the loading has come.
    fill_rect(left, left + (right - left) * percent / 100, top, bottom, loading_bar_colour);
    // Drawn after the fill, so that the bar does not cover its own frame.
    draw_rect(left, top, right, bottom, loading_frame_colour, false);
    if (detail != nullptr)
        draw_text_palette(detail, width >> 1, bottom + loading_detail_gap, loading_align_centre, loading_font,
                          loading_detail_colour, false);
}
