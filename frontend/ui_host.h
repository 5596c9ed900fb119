// What the front end takes from the shell: the window's input state, the clock, the sleep, the
// game tick and the screenshot. The shell fills it at start-up (link_lower_layers); until then no
// key or button is held, no key is typed, time stands still and the services do nothing. Tests
// fill it with scripted input. Pumping messages and presenting go through host_services.
#pragma once

#include <cstdint>

// The mouse in client pixels (-1 off the client area) with its buttons (1 left, 2 right,
// 4 middle), where the 1024x768 virtual screen sits in the client area, and whether the game
// window is the active window.
struct UiWindowState {
    int mouse_x;
    int mouse_y;
    int mouse_buttons;
    int screen_offset_x;
    int screen_offset_y;
    bool active;
};

struct UiHost {
    UiWindowState (*window_state)();
    // Whether a key of that virtual-key number is held now.
    bool (*key_held)(uint8_t vk);
    // The next entry of the window's key ring, (modifier bits << 16) | (scan << 8) | character,
    // 0 when it is empty; and emptying the ring.
    int (*next_key)();
    void (*flush_keys)();
    // The millisecond clock (wrapping at 2^32) and a sleep of about that many milliseconds.
    uint32_t (*clock_ms)();
    void (*sleep_ms)(uint32_t milliseconds);
    // The game's twelve-second tick: before, tick, after.
    void (*game_tick)();
    // Saves the back buffer as the next free picture of the screenshot folder.
    void (*save_screenshot)();
};

extern UiHost ui_host;
