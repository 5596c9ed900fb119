/*
 * Gives the program a message-driven window in the Win32 manner on top of SDL. A window procedure
 * is registered first, then the window is created, and the program loops over `peek_message` and
 * `dispatch_message`. SDL events, and scripted events dressed up as SDL events, are translated
 * into messages in a small ring, from which `peek_message` takes them one at a time. The window,
 * procedure, ring, key hook and mouse buttons all live in the single `sys`. Rectangles are
 * exchanged as edges, with conversions between the client area SDL works in and the outer frame.
 */
#include "platform/window/window.h"

#include <SDL.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>

#include "platform/input/key_codes.h"
#include "platform/window/input_script.h"
#include "platform/window/text_encoding.h"

namespace platform {

namespace {

// A fixed queue: `head` is the oldest message and `count` says how many follow from there,
// wrapping at the end.
struct MessageRing {
    std::array<WindowMessage, 16> slots;
    size_t head = 0;
    size_t count = 0;

    void push(const WindowMessage& message)
    {
        if (count == slots.size())
            return;  // one system event makes at most a few messages, so this cannot fill
        // With `head` 14 and `count` 3 the next free slot is 17 % 16 = 1.
        slots[(head + count) % slots.size()] = message;
        ++count;
    }
    bool pop(WindowMessage& message)
    {
        if (count == 0)
            return false;
        message = slots[head];
        head = (head + 1) % slots.size();
        --count;
        return true;
    }
};

// There is one procedure and one current window; registering or creating again replaces what is
// kept here.
struct WindowSystem {
    const char* class_name = nullptr;
    WindowProc proc = nullptr;
    SDL_Window* window = nullptr;
    MessageRing pending;
    // Kept apart from the ring so that quit can be delivered after all other messages.
    std::optional<int> quit_code;
    KeyboardHook hook = nullptr;
    // The buttons held, tracked from the button events and sent along with each mouse message.
    uint32_t mouse_keys = 0;
    // The test hook's script (input_script.h): looked for once, at the first pump.
    std::unique_ptr<InputScriptReader> script;
    bool script_looked_for = false;
    bool script_pump_done = false;  // a held state changed in this pump: the rest waits
};

WindowSystem sys;

bool ensure_video()
{
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 || SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
}

// The offscreen and dummy drivers have no desktop: the one window counts as active and no box
// can be shown.
bool headless_driver()
{
    // No driver is current until video starts; until then the environment variable tells which one
    // is asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver == nullptr)
        driver = std::getenv("SDL_VIDEODRIVER");
    return driver != nullptr && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

void post(Message message, uintptr_t wparam = 0, intptr_t lparam = 0)
{
    // Messages are addressed to the current window, whichever window the SDL event names.
    sys.pending.push({sys.window, message, wparam, lparam});
}

intptr_t point_lparam(int x, int y)
{
    // x goes in the low 16 bits and y in the next 16. Negative values keep their low bits: x = -1,
    // y = 2 gives 0x0002FFFF, so a reader has to sign-extend each half.
    return static_cast<intptr_t>((static_cast<uint32_t>(x) & 0xFFFF) | ((static_cast<uint32_t>(y) & 0xFFFF) << 16));
}

uint32_t mouse_key_bit(uint8_t button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return mouse_key_left;
    case SDL_BUTTON_RIGHT: return mouse_key_right;
    case SDL_BUTTON_MIDDLE: return mouse_key_middle;
    default: return 0;
    }
}

Message mouse_button_message(uint8_t button, bool down)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return down ? Message::lbutton_down : Message::lbutton_up;
    case SDL_BUTTON_RIGHT: return down ? Message::rbutton_down : Message::rbutton_up;
    default: return down ? Message::mbutton_down : Message::mbutton_up;
    }
}

// The characters the system's own translation makes from keys that produce no text input.
char control_character(const KeyCode& key, bool ctrl_down)
{
    // These four keys give their character with or without Ctrl.
    switch (key.vk) {
    case vk_return:
    case vk_back:
    case vk_tab:
    case vk_escape:
        return key.unshifted;
    default:
        break;
    }
    // Ctrl with a letter gives its place in the alphabet: Ctrl+C is 'C' - 'A' + 1 = 3.
    if (ctrl_down && key.unshifted >= 'A' && key.unshifted <= 'Z')
        return static_cast<char>(key.unshifted - 'A' + 1);
    return 0;
}

// Turns one key event into a key message and, for a press, the control character it makes.
// Printable characters come separately through `translate_text`. Keys outside the table are
// dropped.
void translate_key(const SDL_KeyboardEvent& event)
{
    const KeyCode* const key = key_code_for_sdl(event.keysym.scancode);
    if (key == nullptr)
        return;
    const bool down = event.type == SDL_KEYDOWN;
    const bool alt_down = (event.keysym.mod & KMOD_ALT) != 0;
    // As in Win32, Alt itself, F10 and any key pressed with Alt count as system keys and get the
    // sys messages.
    const bool system_key = alt_down || key->vk == vk_menu || key->vk == vk_f10;
    const Message message = down ? (system_key ? Message::sys_key_down : Message::key_down)
                                 : (system_key ? Message::sys_key_up : Message::key_up);
    if (sys.hook != nullptr) {
        const KeyHookEvent hook_event{message, key->vk, static_cast<uint8_t>(key->key & 0x7F), alt_down};
        // A nonzero answer swallows the key: neither its message nor its control character is
        // posted. A text event for the same key does not pass the hook.
        if (sys.hook(0, hook_event) != 0)
            return;
    }
    post(message, key->vk, key_lparam(key->key, alt_down, !down));
    if (!down)
        return;
    // Posted after the key press, so the window procedure sees the key before its character.
    const char ch = control_character(*key, (event.keysym.mod & KMOD_CTRL) != 0);
    if (ch != 0)
        post(alt_down ? Message::sys_character : Message::character, static_cast<uint8_t>(ch));
}

void translate_text(const char* utf8)
{
    // Text events carry no modifiers, so Alt is asked for separately.
    const bool alt_down = (SDL_GetModState() & KMOD_ALT) != 0;
    for_each_windows_1252(utf8, [alt_down](uint8_t ch) {
        post(alt_down ? Message::sys_character : Message::character, ch);
    });
}

void translate_window_event(const SDL_WindowEvent& event)
{
    switch (event.event) {
    case SDL_WINDOWEVENT_CLOSE: post(Message::close); break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: post(Message::set_focus); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: post(Message::kill_focus); break;
    case SDL_WINDOWEVENT_MINIMIZED: post(Message::size, size_minimized); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        int width = 0;
        int height = 0;
        // Restored and maximized events carry no size, so all three cases ask the window.
        SDL_GetWindowSize(sys.window, &width, &height);
        post(Message::size, size_restored, point_lparam(width, height));
        break;
    }
    case SDL_WINDOWEVENT_ENTER: post(Message::set_cursor); break;
    // Leaving the window is reported as movement outside the client area.
    case SDL_WINDOWEVENT_LEAVE: post(Message::nc_mouse_move); break;
    default: break;
    }
}

void translate(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_QUIT:
        // With a window, quitting is a request to close that the procedure may handle its own way;
        // without one, there is nobody to ask and the quit is recorded directly.
        if (sys.window != nullptr)
            post(Message::close);
        else
            post_quit_message(0);
        break;
    case SDL_WINDOWEVENT:
        translate_window_event(event.window);
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        translate_key(event.key);
        break;
    case SDL_TEXTINPUT:
        translate_text(event.text.text);
        break;
    case SDL_MOUSEMOTION:
        post(Message::mouse_move, sys.mouse_keys, point_lparam(event.motion.x, event.motion.y));
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const bool down = event.type == SDL_MOUSEBUTTONDOWN;
        const uint32_t bit = mouse_key_bit(event.button.button);
        // Updated before posting, so a press already includes its own button and a release no
        // longer does. Pressing right while left is held sends both bits.
        sys.mouse_keys = down ? (sys.mouse_keys | bit) : (sys.mouse_keys & ~bit);
        post(mouse_button_message(event.button.button, down), sys.mouse_keys,
            point_lparam(event.button.x, event.button.y));
        break;
    }
    default:
        break;
    }
}

uint8_t sdl_button(uint32_t mouse_key)
{
    switch (mouse_key) {
    case mouse_key_left: return SDL_BUTTON_LEFT;
    case mouse_key_right: return SDL_BUTTON_RIGHT;
    default: return SDL_BUTTON_MIDDLE;
    }
}

// Builds the modifier bits SDL would report from the keys the script holds. The reader has already
// recorded the event being fed, so the press of Shift itself carries the Shift bit. Ctrl and Alt
// count in both their plain and extended forms.
uint16_t scripted_modifiers(const InputScriptReader& script)
{
    constexpr uint8_t left_shift = 0x2A, right_shift = 0x36, control = 0x1D, alt = 0x38;
    uint16_t mod = KMOD_NONE;
    if (script.key_held(left_shift) || script.key_held(right_shift))
        mod |= KMOD_SHIFT;
    if (script.key_held(control) || script.key_held(control | extended_key_bit))
        mod |= KMOD_CTRL;
    if (script.key_held(alt) || script.key_held(alt | extended_key_bit))
        mod |= KMOD_ALT;
    return mod;
}

// A scripted event takes the way of the system's event of the same kind.
void feed_scripted(const ScriptedInput& input, const InputScriptReader& script)
{
    SDL_Event event{};
    switch (input.kind) {
    case ScriptedInput::Kind::text:
        // Text skips the SDL event and its fixed-size text array.
        translate_text(input.text.c_str());
        return;
    case ScriptedInput::Kind::key_down:
    case ScriptedInput::Kind::key_up: {
        // A key missing from the table makes no message, though the script still counts it as
        // held.
        const KeyCode* const key = key_code_for_key(input.key);
        if (key == nullptr)
            return;
        const bool down = input.kind == ScriptedInput::Kind::key_down;
        event.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        event.key.state = down ? SDL_PRESSED : SDL_RELEASED;
        // `translate_key` finds the table entry again from this scancode.
        event.key.keysym.scancode = static_cast<SDL_Scancode>(key->sdl_scancode);
        event.key.keysym.mod = scripted_modifiers(script);
        break;
    }
    case ScriptedInput::Kind::mouse_move:
        event.type = SDL_MOUSEMOTION;
        event.motion.x = input.x;
        event.motion.y = input.y;
        break;
    case ScriptedInput::Kind::mouse_down:
    case ScriptedInput::Kind::mouse_up:
        event.type = input.kind == ScriptedInput::Kind::mouse_down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
        event.button.button = sdl_button(input.button);
        event.button.x = input.x;
        event.button.y = input.y;
        break;
    }
    translate(event);
}

// Feeds the script's next events until one makes a message; false when the script has none
// for this pump.
bool peek_scripted(WindowMessage& message)
{
    if (!sys.script_looked_for) {
        // Set before the path is known, so a missing script is not looked for at each pump.
        sys.script_looked_for = true;
        const std::string path = input_script_path();
        if (!path.empty())
            sys.script = std::make_unique<InputScriptReader>(path);
    }
    // Once a held state has changed, the script stays silent until `peek_message` has run dry and
    // clears the flag.
    if (sys.script == nullptr || sys.script_pump_done)
        return false;
    ScriptedInput input;
    while (sys.script->next(input)) {
        feed_scripted(input, *sys.script);
        // Taken from the event, not from its messages: a key that the hook swallowed or the table
        // lacks still ends the script's turn.
        sys.script_pump_done = changes_held_state(input);
        // One event can post several messages; the first is returned here and the others are taken
        // by the next calls of `peek_message`.
        if (sys.pending.pop(message))
            return true;
        if (sys.script_pump_done)
            return false;
    }
    return false;
}

}  // namespace

// Packs the Win32 key data: a repeat count of 1, the scan code from bit 16, the extended mark in
// bit 24, Alt in bit 29, and for a release bits 30 and 31. Releasing key 0x1C without Alt gives
// 0xC01C0001; pressing its extended twin with Alt gives 0x211C0001.
intptr_t key_lparam(uint8_t key, bool alt_down, bool released)
{
    uint32_t lparam = 1u | (static_cast<uint32_t>(key & 0x7F) << 16);
    if ((key & extended_key_bit) != 0)
        lparam |= 1u << 24;
    if (alt_down)
        lparam |= 1u << 29;
    if (released)
        lparam |= 3u << 30;
    // Where intptr_t has 64 bits a release stays positive, so test bit 31 and not the sign.
    return static_cast<intptr_t>(lparam);
}

bool video_display_reached()
{
    // A driver named in the environment is taken at its word, headless ones included, and video is
    // not started for the answer.
    const char* const named = std::getenv("SDL_VIDEODRIVER");
    if (named != nullptr && *named != '\0')
        return true;
    return ensure_video() && !headless_driver();
}

bool register_window_class(const char* class_name, WindowProc proc)
{
    if (class_name == nullptr || proc == nullptr)
        return false;
    // Only the pointer is kept, so the name has to outlive its use in `create_window`.
    sys.class_name = class_name;
    sys.proc = proc;
    return true;
}

WindowHandle create_window(const char* class_name, const char* title, int x, int y, int width,
    int height, bool popup)
{
    // The name has to match the registered class; the procedure is checked first because the
    // stored name is null until then.
    if (sys.proc == nullptr || std::strcmp(class_name, sys.class_name) != 0 || !ensure_video())
        return nullptr;
    // The window starts hidden and appears with `show_window`.
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | (popup ? SDL_WINDOW_BORDERLESS : 0);
    // Frames are drawn into the device's own surfaces and only copied to the window, so the
    // window needs no depth buffer; the driver would make and clear one at start-up.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    sys.window = SDL_CreateWindow(title, x, y, width, height, flags);
    if (sys.window == nullptr)
        return nullptr;
    // The procedure is called directly, not through the ring, so it has handled the creation
    // before the caller gets the handle. `sys.window` is already set by then.
    sys.proc(sys.window, Message::create, 0, 0);
    return sys.window;
}

void show_window(WindowHandle window)
{
    if (window != nullptr)
        SDL_ShowWindow(window);
}

void destroy_window(WindowHandle window)
{
    if (window == nullptr)
        return;
    // The procedure hears of the destruction while the window still exists.
    if (sys.proc != nullptr)
        sys.proc(window, Message::destroy, 0, 0);
    SDL_DestroyWindow(window);
    // Destroying some other window leaves the current one in place.
    if (sys.window == window)
        sys.window = nullptr;
}

// Delivers one message a call, in a fixed order: what is left from the last event, then system
// events, then the script, then quit. False means this pump is over.
bool peek_message(WindowMessage& message)
{
    // Emptying the ring before translating anything new keeps the order and keeps the ring small.
    if (sys.pending.pop(message))
        return true;
    if (SDL_WasInit(SDL_INIT_EVENTS) != 0) {
        SDL_Event event;
        // Events that make no message are passed over until one does or the queue is empty.
        while (SDL_PollEvent(&event) != 0) {
            translate(event);
            if (sys.pending.pop(message))
                return true;
        }
    }
    if (peek_scripted(message))
        return true;
    // Reached when neither the system nor the script has anything more for this pump, so the
    // script may go on at the next call.
    sys.script_pump_done = false;
    if (sys.quit_code) {
        message = {sys.window, Message::quit, static_cast<uintptr_t>(*sys.quit_code), 0};
        // Cleared on delivery, so one posted quit gives one quit message.
        sys.quit_code.reset();
        return true;
    }
    return false;
}

void dispatch_message(const WindowMessage& message)
{
    // A quit message made after the window is gone has no window and is not passed on.
    if (sys.proc != nullptr && message.window != nullptr)
        sys.proc(message.window, message.message, message.wparam, message.lparam);
}

intptr_t default_window_proc(WindowHandle window, Message message, uintptr_t, intptr_t)
{
    // `destroy_window` calls the procedure again with the destroy message, so it has to cope with
    // being entered from within its own close handling.
    if (message == Message::close)
        destroy_window(window);
    return 0;
}

void post_quit_message(int exit_code)
{
    // Posting again before delivery replaces the exit code.
    sys.quit_code = exit_code;
}

Rect work_area()
{
    // These bounds stand in when video cannot be started.
    SDL_Rect bounds{0, 0, 1024, 768};
    if (ensure_video())
        SDL_GetDisplayUsableBounds(0, &bounds);
    // SDL gives a position and a size, Rect holds edges: a display at x = 1920 that is 1280 wide
    // has its right edge at 3200.
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Rect display_bounds()
{
    SDL_Rect bounds{0, 0, 1024, 768};
    if (ensure_video())
        SDL_GetDisplayBounds(0, &bounds);
    return {bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
}

Rect client_rect(WindowHandle window)
{
    int width = 0;
    int height = 0;
    // A null window leaves an empty rectangle.
    if (window != nullptr)
        SDL_GetWindowSize(window, &width, &height);
    return {0, 0, width, height};
}

Rect frame_borders(WindowHandle window)
{
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    // When the borders cannot be read, the window is treated as having none.
    if (window != nullptr && SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    return {left, top, right, bottom};
}

Rect window_rect(WindowHandle window)
{
    if (window == nullptr)
        return {0, 0, 0, 0};
    int x = 0;
    int y = 0;
    SDL_GetWindowPosition(window, &x, &y);
    const Rect client = client_rect(window);
    const Rect border = frame_borders(window);
    // SDL's position is that of the client area. A client area of 800 x 600 at (100, 100) with
    // borders of 30 at the top and 8 elsewhere gives the edges 92, 70, 908 and 708.
    return {x - border.left, y - border.top, x + client.right + border.right, y + client.bottom + border.bottom};
}

void set_window_rect(WindowHandle window, int x, int y, int width, int height, bool topmost)
{
    if (window == nullptr)
        return;
    // The reverse of `window_rect`: the caller gives the outer frame. An outer 816 x 638 at (92,
    // 70) with the same borders puts an 800 x 600 client area at (100, 100).
    const Rect border = frame_borders(window);
    SDL_SetWindowPosition(window, x + border.left, y + border.top);
    SDL_SetWindowSize(window, width - border.left - border.right, height - border.top - border.bottom);
    SDL_SetWindowAlwaysOnTop(window, topmost ? SDL_TRUE : SDL_FALSE);
}

bool is_active_window(WindowHandle window)
{
    if (window == nullptr)
        return false;
    // Headless drivers may not report input focus, so the window counts as active there.
    return headless_driver() || (SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS) != 0;
}

void bring_window_to_top(WindowHandle window)
{
    if (window != nullptr)
        SDL_RaiseWindow(window);
}

void warp_system_cursor(int screen_x, int screen_y)
{
    // Does nothing until video is running, and does not start it.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_WarpMouseGlobal(screen_x, screen_y);
}

void show_system_cursor(bool visible)
{
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0)
        SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

// Asks the real keyboard and the script. Several keys may share one virtual key, so the search
// goes on after a match that is not held.
bool key_held(uint8_t vk)
{
    int count = 0;
    const uint8_t* const state = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetKeyboardState(&count) : nullptr;
    for (const KeyCode& key : key_code_table()) {
        if (key.vk != vk)
            continue;
        // The scancode is checked against the length of SDL's array before it is used as an index.
        if (state != nullptr && key.sdl_scancode < count && state[key.sdl_scancode] != 0)
            return true;
        // This reading uses up the script's mark for a tap, so asking twice can give true and then
        // false. It is not made when the real key is already down.
        if (script_key_held(key.key))
            return true;
    }
    return false;
}

bool script_key_held(uint8_t key)
{
    return sys.script != nullptr && sys.script->read_key(key);
}

void message_box(WindowHandle owner, const char* text, const char* caption)
{
    // Written to standard error first, so the text is there even when no box can be shown.
    std::fprintf(stderr, "%s %s\n", caption, text);
    const bool has_display = std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
    if (has_display && !headless_driver())
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, caption, text, owner);
}

void install_keyboard_hook(KeyboardHook hook)
{
    // One hook at a time; a new one replaces the old.
    sys.hook = hook;
}

void remove_keyboard_hook()
{
    sys.hook = nullptr;
}

AccessibilityKeys read_accessibility_keys()
{
    // The settings read as zero and the write below changes nothing, so saving and restoring them
    // has no effect.
    return {0, 0, 0};
}

void write_accessibility_keys(const AccessibilityKeys&)
{
}

}  // namespace platform
