/*
 * Draws a centred panel with two buttons, waits for one command and turns it into a yes or no.
 */
#include "frontend/exit_confirm.h"

#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"

namespace {

constexpr int confirm_command = 1;
constexpr int cancel_command = -1;
constexpr int buttons_below_top = 100;
constexpr int confirm_left = 50;
constexpr int cancel_left = 270;

}  // namespace

bool confirm_exit_screen()
{
    ui_bitmap panel;
    ui_bitmap confirm;
    ui_bitmap cancel;
    ui_bitmap_load("exit.bmp", &panel);
    ui_bitmap_load("srb01.bmp", &confirm);
    ui_bitmap_load("srb11.bmp", &cancel);
    ui_hotspots_reset(1, 1);
    const int x = (ui_screen_width - panel.width) / 2;
    const int y = (ui_screen_height - panel.height) / 2;
    ui_blit(panel, y, x, 0);
    ui_button(&confirm, y + buttons_below_top, x + confirm_left, 1, confirm_command, nullptr);
    ui_button(&cancel, y + buttons_below_top, x + cancel_left, 1, cancel_command, nullptr);
    // The menu lock is 0 during the wait, so a menu choice can also end it; the value found here
    // is put back afterwards for the caller.
    const uint8_t locked = ui_lock_screen_menu(0);
    const int answer = ui_wait_command();
    ui_lock_screen_menu(locked);
    // The buttons' hot spots point at the images freed here.
    ui_hotspots_reset(1, 1);
    ui_bitmap_free(&panel);
    ui_bitmap_free(&confirm);
    ui_bitmap_free(&cancel);
    // Anything other than 1 is a no: cancel's -1 and any other command that ends the wait.
    return answer == confirm_command;
}
