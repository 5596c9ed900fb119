/*
 * Draws the progress screen of a restore: save_restore_screen opens a 2-D frame and
 * save_restore_progress_draw fills it with background, caption and bar.
 */
#include "frontend/restore_screen.h"

#include <algorithm>
#include <cstdint>

#include "core/text_table.h"
#include "draw/g2d_frame.h"
#include "hud/bar_gauges.h"
#include "hud/hud_canvas.h"
#include "render/gfx.h"
#include "render/host_services.h"

namespace {

constexpr uint32_t restore_background = 0xFF000000;
constexpr uint32_t restore_caption_colour = 15;
constexpr int restore_align_centre = 9;
constexpr int restore_font = 0;
constexpr int restore_bar_top = 32;
constexpr int restore_bar_bottom = 48;
constexpr int restore_gauge_ramp = 1;

}  // namespace

void save_restore_screen(float fraction)
{
    if (renderer == nullptr)
        return;
    // A named object, so the frame stays open until the drawing below has returned.
    const g2d_frame frame;
    save_restore_progress_draw(fraction);
}

void save_restore_progress_draw(float fraction)
{
    const int width = screen_width;
    const int height = screen_height;
    hud_canvas& canvas = hud_target();
    canvas.fillRect(0, 0, width - 1, height - 1, restore_background, false);
    canvas.textPalette(text_lookup("GAME_RESTORE"), width / 2, height / 2, restore_align_centre, restore_font,
                       restore_caption_colour, false);
    // 0.5 gives 50; fractions below 0 or above 1 end at 0 or 100.
    const int percent = std::clamp(static_cast<int>(fraction * 100.0f), 0, 100);
    // The bar spans the middle half of the width, 32 to 48 pixels below the centre: at 1024 across
    // it runs from x 256 to 768.
    hud_bar_gauge(width / 4, height / 2 + restore_bar_top, width * 3 / 4, height / 2 + restore_bar_bottom, percent,
                  percent, restore_gauge_ramp, false, false, nullptr, true);
}
