/*
 * Draws a bitmap in interlaced passes and presents a frame after each, so that it appears
 * gradually; the sign of the step picks rows or columns.
 */
#include "computers/wipe_transition.h"

#include "frontend/ui_input.h"
#include "render/host_services.h"

namespace {

void wipe_wait_for_tick()
{
    // Pumping messages while polling keeps the host served until ui_ticks returns a new value.
    const int tick = ui_ticks();
    while (ui_ticks() == tick)
        host_services.pump_messages();
}

void end_pass(bool wait)
{
    if (wait)
        wipe_wait_for_tick();
    host_services.present_frame();
}

void wipe_rows(const ui_bitmap& bitmap, int top, int left, int key, int step, bool wait)
{
    for (int pass = 0; pass <= step; ++pass) {
        // With step 4, pass 1 draws rows 1, 5, 9 and so on.
        for (int row = pass; row < bitmap.height; row += step)
            ui_blit_part(bitmap, row, 0, 1, bitmap.width, top + row, left, key);
        end_pass(wait);
    }
}

void wipe_columns(const ui_bitmap& bitmap, int top, int left, int key, int step, bool wait)
{
    // Columns collect in a grabbed copy of the page, which is put back whole, so each pass keeps
    // the earlier ones.
    ui_bitmap under = {0, 0, -1, 0};
    ui_subscreen_grab(&under, top, left, bitmap.height, bitmap.width);
    for (int pass = 0; pass < step; ++pass) {
        for (int column = pass; column <= bitmap.width; column += step)
            ui_blit_into(&under, bitmap, 0, column, bitmap.height, 1, 0, column, key);
        ui_blit(under, top, left, 0);
        end_pass(wait);
    }
    ui_bitmap_free(&under);
    host_services.pump_messages();
    host_services.present_frame();
}

}  // namespace

void wipe_transition(const ui_bitmap& bitmap, int top, int left, int key, int step, bool wait)
{
    if (bitmap.texture < 0)
        return;
    if (step < 0)
        wipe_rows(bitmap, top, left, key, -step, wait);
    else
        wipe_columns(bitmap, top, left, key, step, wait);
}
