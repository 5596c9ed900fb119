/*
 * Steps a slide by the clock rather than by frames, so a slow frame makes a longer jump and not a
 * longer slide. Each step composes both panels into a working copy of the page background, draws
 * and presents it, then puts the background back into the copy for the next step.
 */
#include "frontend/panel_transition.h"

#include <algorithm>

#include "computers/screen_frame.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "render/host_services.h"
#include "sound/frame_sound.h"

namespace {

constexpr int pixels_per_ms = 2;

// The leading panel from `offset` on at the left of the working copy, the trailing panel's first
// `offset` columns at its right.
void compose(ui_bitmap* work, const ui_bitmap& leading, const ui_bitmap& trailing, int offset)
{
    // With a width of 300, offset 100 puts columns 100 to 299 of the leading panel at 0 and
    // columns 0 to 99 of the trailing one at 200.
    const int width = work->width;
    const int height = work->height;
    ui_blit_into(work, leading, 0, offset, height, width - offset, 0, 0, 1);
    ui_blit_into(work, trailing, 0, 0, height, offset, 0, width - offset, 1);
}

}  // namespace

void ui_slide_transition(const ui_bitmap& old_panel, const ui_bitmap& new_panel, int y, int x, int direction)
{
    ui_play_sound("fe09.wav");
    const int height = old_panel.height;
    const int width = old_panel.width;
    ui_bitmap background = {0, 0, -1, 0};
    ui_subscreen_fill(screen_bitmap, &background, y, x, height, width);
    ui_bitmap work = {0, 0, -1, 0};
    ui_subscreen_copy(&work, &background, 0, 0);
    const bool forward = direction >= 0;
    // Going backward, the new panel leads and the offset falls from the width towards 0, so one
    // compose serves both directions.
    const ui_bitmap& leading = forward ? old_panel : new_panel;
    const ui_bitmap& trailing = forward ? new_panel : old_panel;
    const uint32_t start_ms = ui_host.clock_ms();
    for (int progress = 0; progress < width;
         progress = static_cast<int>(std::min<uint32_t>((ui_host.clock_ms() - start_ms) * pixels_per_ms, width))) {
        compose(&work, leading, trailing, forward ? progress : width - progress);
        ui_blit(work, y, x, 0);
        host_services.present_frame();
        ui_blit_into(&work, background, 0, 0, height, width, 0, 0, 0);
    }
    // The loop stops once progress reaches the width, so the end position is drawn here.
    ui_blit(background, y, x, 0);
    ui_blit(new_panel, y, x, 1);
    host_services.present_frame();
    ui_bitmap_free(&work);
    ui_bitmap_free(&background);
    sound_stop_all();
}
