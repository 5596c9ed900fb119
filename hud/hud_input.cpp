/*
 * Answers key and mouse questions for the HUD through two hooks filled elsewhere; while a hook is
 * null, the key reads as not held and the mouse tests fail.
 */
#include "hud/hud_input.h"

#include "frontend/ui_host.h"

bool (*hud_key_held)(int scan) = nullptr;

bool hud_key_down(int scan)
{
    return hud_key_held != nullptr && hud_key_held(scan);
}

bool hud_mouse(int& x, int& y)
{
    if (ui_host.window_state == nullptr)
        return false;
    const UiWindowState state = ui_host.window_state();
    x = state.mouse_x;
    y = state.mouse_y;
    return true;
}

bool hud_mouse_inside(int left, int top, int right, int bottom)
{
    int x = 0;
    int y = 0;
    return hud_mouse(x, y) && x >= left && x <= right && y >= top && y <= bottom;
}
