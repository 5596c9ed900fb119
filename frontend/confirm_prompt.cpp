/*
 * Asks a yes/no question on top of the current page and blocks until one of its two buttons is
 * chosen. The pixels under the panel are kept and drawn back afterwards, and
 * profile_screen.prompt_open is set for as long as the question lasts.
 */
#include "frontend/confirm_prompt.h"

#include "frontend/profile_slot_list.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"

namespace {

constexpr int prompt_layer = 5;
constexpr int prompt_yes = 101;
constexpr int prompt_no = -101;

}  // namespace

int confirm_prompt()
{
    profile_screen.prompt_open = true;
    ui_bitmap panel = {0, 0, -1, 0};
    ui_bitmap yes = {0, 0, -1, 0};
    ui_bitmap no = {0, 0, -1, 0};
    ui_bitmap saved = {0, 0, -1, 0};
    ui_bitmap_load("prompt.bmp", &panel);
    ui_bitmap_load("srb01.bmp", &yes);
    ui_bitmap_load("srb11.bmp", &no);
    const int x = (ui_screen_width - panel.width) / 2;
    const int y = (ui_screen_height - panel.height) / 2;
    // Must come before the panel is drawn, or the panel itself would be saved.
    ui_subscreen_grab(&saved, y, x, panel.height, panel.width);
    ui_hotspots_reset(prompt_layer, 0);
    ui_blit(panel, y, x, 0);
    const int buttons_y = y + panel.height / 2;
    // Centred on the panel's first quarter, as yes is on its third: with a 400 wide panel and 100
    // wide buttons they start at x + 50 and x + 250.
    ui_button(&no, buttons_y, x + panel.width / 4 - no.width / 2, prompt_layer, prompt_no, nullptr);
    ui_button(&yes, buttons_y, x + panel.width * 3 / 4 - yes.width / 2, prompt_layer, prompt_yes, nullptr);
    int answer = 0;
    while (answer != prompt_yes && answer != prompt_no)
        answer = ui_wait_command();
    ui_blit(saved, y, x, 0);
    ui_hotspots_reset(prompt_layer, 0);
    for (ui_bitmap* bitmap : {&panel, &yes, &no, &saved})
        ui_bitmap_free(bitmap);
    profile_screen.prompt_open = false;
    return answer == prompt_yes ? 1 : 0;
}
