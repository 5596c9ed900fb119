// Screen and window size, the virtual back buffer's placement, and frame presentation.
#pragma once

#include <cstdint>

#include "platform/window/window.h"
#include "render/host_services.h"

// The display mode (depth 32 once the graphics start) and whether a full-screen mode change is
// allowed now (set while the top loop runs).
extern int display_width;
extern int display_height;
extern int display_depth;
extern int resize_enabled;

// The 1024x768 render target the front end draws into (-1 until a page first draws), and where it
// sits in the client area.
extern int virtual_backbuffer;
extern int use_virtual_backbuffer;
extern int backbuffer_offset_x;
extern int backbuffer_offset_y;
extern uint32_t last_present_ms;

// Width and height from a "Resolution" text: the leading number, and the number after the first
// "x" when there is one; sizes the text does not give stay as they are.
void parse_resolution(const char* text, int& width, int& height);

// Width and height from the "Resolution" setting when it is present.
void read_resolution_setting(int& width, int& height);

// Shows the finished frame, at most once per 2 ms, when the window is active.
void present_frame();
// Whether a frame may be shown at this time (2 ms after the last one shown); notes it as shown.
bool present_due(uint32_t now_ms);

// Makes the virtual back buffer if there is none yet; the main menu, the first frame the player
// sees, does not draw into it, so the start-up does not make it.
void make_virtual_backbuffer();

void WindowResize(int width, int height);
void centre_virtual_backbuffer(platform::WindowHandle window);
void device_reset_notice(float progress);
