/*
 * Sizes the game's screen, places the 1024x768 virtual back buffer inside it and shows finished
 * frames. WindowResize clamps the request and then, by window_mode, either switches the
 * full-screen mode or moves and sizes the window. Both paths update the screen size first, then
 * the halves and the back buffer offsets, and reset the renderer's device last. present_frame
 * later hands those offsets to the flip.
 */
#include "shell/window_size.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/text_table.h"
#include "draw/texture_tree.h"
#include "platform/sys/timer.h"
#include "platform/window/window_placement.h"
#include "render/gfx_d3d.h"
#include "shell/entry.h"
#include "shell/graphics_start.h"
#include "shell/window_proc.h"
#include "shell/world_restart.h"

int display_width = 0;
int display_height = 0;
int display_depth = 0;
int resize_enabled = 0;


int virtual_backbuffer = -1;
int use_virtual_backbuffer = 0;
int backbuffer_offset_x = 0;
int backbuffer_offset_y = 0;
uint32_t last_present_ms = 0;

namespace {

// Also the smallest screen size that WindowResize passes on.
constexpr int virtual_width = 1024;
constexpr int virtual_height = 768;

void set_screen_halves()
{
    screen_half_width = view_center_x = screen_width / 2;
    screen_half_height = view_center_y = screen_height / 2;
}

void reset_renderer_device()
{
    if (renderer == nullptr)
        return;
    // The sample count is set ahead of the reset below, so that the reset device is built with it.
    if (renderer->isDirect3D())
        static_cast<GfxD3D*>(renderer)->setMultisample(multisample_setting());
    renderer->resetDevice(device_reset_notice);
}

void resize_window(int width, int height)
{
    // The arguments are a fallback: sizes given in the setting replace them, and mode 1 replaces
    // both with the display's size.
    read_resolution_setting(width, height);
    if (window_mode == 1) {
        const platform::Rect display = platform::display_bounds();
        width = display.width();
        height = display.height();
    }
    // Clamped again, since the setting or the display can bring in a size below the one
    // WindowResize let through.
    width = std::max(width, virtual_width);
    height = std::max(height, virtual_height);
    const platform::Rect window = platform::window_rect(window_handle);
    const platform::Rect border = platform::frame_borders(window_handle);
    // The borders are added so that the client area, not the outer frame, gets the requested size.
    const platform::Rect grown = {window.left, window.top, window.left + width + border.left + border.right,
        window.top + height + border.top + border.bottom};
    // The borderless mode covers the whole display; a framed window stays off the desktop's panels.
    const platform::Rect placed =
        platform::keep_inside(grown, window_mode == 1 ? platform::display_bounds() : platform::work_area());
    platform::set_window_rect(window_handle, placed.left, placed.top, placed.width(), placed.height(), window_mode == 1);
    // Fitting to the display or work area can alter the rectangle, so the screen size is read back
    // from the window.
    const platform::Rect client = platform::client_rect(window_handle);
    screen_width = client.width();
    screen_height = client.height();
    set_screen_halves();
    centre_virtual_backbuffer(window_handle);
    reset_renderer_device();
}

void change_display_mode(int width, int height)
{
    if (resize_enabled != 1 || (width == screen_width && height == screen_height))
        return;
    // Cleared for the length of the switch, so a nested call returns at the test above.
    resize_enabled = 0;
    screen_width = display_width = width;
    screen_height = display_height = height;
    set_screen_halves();
    centre_virtual_backbuffer(window_handle);
    if (renderer != nullptr) {
        renderer->setDisplayMode(false, width, height, display_depth, 2, 0);
        reset_renderer_device();
    }
    resize_enabled = 1;
}

}  // namespace

void parse_resolution(const char* text, int& width, int& height)
{
    if (text == nullptr)
        return;
    // Reading stops at the first non-digit, so "1280x720" gives 1280 here and 720 below; text
    // without a leading number gives 0, which resize_window raises to the minimum.
    width = std::atoi(text);
    const char* const x = std::strchr(text, 'x');
    if (x != nullptr)
        height = std::atoi(x + 1);
}

void read_resolution_setting(int& width, int& height)
{
    parse_resolution(config_mgr.getString("Resolution"), width, height);
}

bool present_due(uint32_t now_ms)
{
    // The unsigned difference survives the timer's wrap: from 0xFFFFFFFF to 1 counts as 2 ms, so
    // the frame is due.
    if (now_ms - last_present_ms < 2)
        return false;
    last_present_ms = now_ms;
    return true;
}

void present_frame()
{
    // present_due comes last because it records the time; a frame refused by the earlier tests
    // must not use up the interval.
    if (renderer == nullptr || !platform::is_active_window(window_handle) || !present_due(platform::system_time_ms()))
        return;
    // With the virtual back buffer in use a scene is kept open between presents, so it is closed
    // around the flip and reopened afterwards.
    if (use_virtual_backbuffer != 0)
        renderer->endScene();
    renderer->flip(use_virtual_backbuffer != 0 ? virtual_backbuffer : -1, backbuffer_offset_x, backbuffer_offset_y);
    if (use_virtual_backbuffer != 0)
        renderer->beginScene();
}

void make_virtual_backbuffer()
{
    if (virtual_backbuffer >= 0 || renderer == nullptr)
        return;
    virtual_backbuffer =
        renderer->createTexture(virtual_width, virtual_height, "Virtual Backbuffer", 0, TEX_RENDER_TARGET);
    if (virtual_backbuffer < 0)
        report_fatal_error("Can't create virtual framebuffer!");
}

void WindowResize(int width, int height)
{
    width = std::max(width, virtual_width);
    height = std::max(height, virtual_height);
    texture_tree_free();
    if (window_mode == 0)
        change_display_mode(width, height);
    else
        resize_window(width, height);
}

void centre_virtual_backbuffer(platform::WindowHandle window)
{
    if (window == nullptr)
        return;
    int area_width = display_width;
    int area_height = display_height;
    if (window_mode == 0) {
        set_accessibility_keys(false);
    } else {
        set_accessibility_keys(true);
        const platform::Rect client = platform::client_rect(window);
        area_width = client.width();
        area_height = client.height();
    }
    // A 1920x1080 area gives offsets 448 and 156; an area smaller than the buffer gives 0 instead
    // of a negative offset.
    backbuffer_offset_x = std::max(0, (area_width - virtual_width) / 2);
    backbuffer_offset_y = std::max(0, (area_height - virtual_height) / 2);
}

void device_reset_notice(float progress)
{
    loading_progress(progress, text_lookup("RELOAD_RESOURCES"), text_lookup("PLEASE_WAIT"));
}
