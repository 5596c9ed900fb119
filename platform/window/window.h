// The game window and its message pump, in the shape of the window system the game was written
// for: a window class with a window procedure, messages with two parameters, a quit message
// that carries the exit code, and default handling for what the procedure leaves alone.
#pragma once

#include <cstdint>

struct SDL_Window;

namespace platform {

using WindowHandle = SDL_Window*;

enum class Message : uint16_t {
    create,
    destroy,
    close,
    size,            // wparam: size_restored or size_minimized; lparam: width | height << 16
    set_focus,
    kill_focus,
    set_cursor,      // the pointer entered the client area
    nc_mouse_move,   // the pointer left the client area
    mouse_move,      // wparam: mouse_key_* bits; lparam: x | y << 16 in client pixels
    lbutton_down,
    lbutton_up,
    rbutton_down,
    rbutton_up,
    mbutton_down,
    mbutton_up,
    key_down,        // wparam: virtual key; lparam: key_lparam()
    key_up,
    sys_key_down,    // a key while Alt is held, Alt itself, or F10
    sys_key_up,
    character,       // wparam: the character (Windows-1252)
    sys_character,   // a character typed while Alt is held
    quit,            // wparam: the exit code
};

enum : uint32_t { size_restored = 0, size_minimized = 1 };
enum : uint32_t { mouse_key_left = 0x01, mouse_key_right = 0x02, mouse_key_middle = 0x10 };

struct WindowMessage {
    WindowHandle window;
    Message message;
    uintptr_t wparam;
    intptr_t lparam;
};

using WindowProc = intptr_t (*)(WindowHandle window, Message message, uintptr_t wparam, intptr_t lparam);

// The low-level keyboard hook sees every key event before the window does; a non-zero result
// swallows the event.
struct KeyHookEvent {
    Message message;   // key_down, key_up, sys_key_down or sys_key_up
    uint8_t vk;
    uint8_t scan;
    bool alt_down;
};
using KeyboardHook = int (*)(int code, const KeyHookEvent& event);

// lparam of a key message: repeat count 1, the scan code in bits 16-23, the extended flag in
// bit 24, Alt in bit 29, released in bits 30-31.
intptr_t key_lparam(uint8_t key, bool alt_down, bool released);

// Whether the video system reaches a display: with a driver named in SDL_VIDEODRIVER it is taken
// as asked for; otherwise the video system starts, and false when it cannot or when it fell back
// to a driver without a desktop (SDL's offscreen one, for a DISPLAY that names no X server).
bool video_display_reached();

// Registers the window procedure of the one window class; false when it cannot be registered.
bool register_window_class(const char* class_name, WindowProc proc);

// Creates the window (sending create to the procedure) or returns null. popup: no frame.
WindowHandle create_window(const char* class_name, const char* title, int x, int y, int width,
    int height, bool popup);
void show_window(WindowHandle window);
// Destroys the window, sending destroy to the procedure first.
void destroy_window(WindowHandle window);

// Removes the next waiting message (translating the system's events as needed); false when
// none waits. A posted quit message is returned once every other message has been handled.
bool peek_message(WindowMessage& message);
void dispatch_message(const WindowMessage& message);
intptr_t default_window_proc(WindowHandle window, Message message, uintptr_t wparam, intptr_t lparam);
void post_quit_message(int exit_code);

// Window geometry.
struct Rect {
    int left, top, right, bottom;
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};
Rect work_area();                       // the usable area of the primary display
Rect display_bounds();                  // the whole primary display
Rect client_rect(WindowHandle window);  // (0, 0, width, height)
Rect window_rect(WindowHandle window);  // the whole window in screen coordinates
Rect frame_borders(WindowHandle window);  // left, top, right and bottom border sizes
void set_window_rect(WindowHandle window, int x, int y, int width, int height, bool topmost);
bool is_active_window(WindowHandle window);
void bring_window_to_top(WindowHandle window);
void warp_system_cursor(int screen_x, int screen_y);
void show_system_cursor(bool visible);

// Whether a key of that virtual-key number is held now.
bool key_held(uint8_t vk);
// Whether the test hook's input script (input_script.h) holds the key, by system key code, or
// pressed it since the key was last asked about.
bool script_key_held(uint8_t key);

// Shows a modal box with an OK button. Without a display the text goes to standard error and
// nothing waits, so a headless run never blocks on it.
void message_box(WindowHandle owner, const char* text, const char* caption);

void install_keyboard_hook(KeyboardHook hook);
void remove_keyboard_hook();

// The accessibility hot keys (sticky, toggle and filter keys) have no system-wide switch to
// take back on this platform; the settings read as all clear and writes change nothing.
struct AccessibilityKeys {
    uint32_t sticky_keys;
    uint32_t toggle_keys;
    uint32_t filter_keys;
};
AccessibilityKeys read_accessibility_keys();
void write_accessibility_keys(const AccessibilityKeys& keys);

}  // namespace platform
