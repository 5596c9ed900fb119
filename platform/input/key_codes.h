// The system's key codes. Keys are numbered as PC set-1 scan codes with 0x80 added for the
// extended keys (Escape 0x01, A 0x1E, cursor up 0xC8), the numbering that stored key bindings
// use; window messages also carry a virtual-key number and the key's unshifted character.
#pragma once

#include <cstdint>
#include <span>

namespace platform {

// Virtual-key numbers of the keys the window code tells apart.
enum VirtualKey : uint8_t {
    vk_back = 0x08,
    vk_tab = 0x09,
    vk_return = 0x0D,
    vk_shift = 0x10,
    vk_control = 0x11,
    vk_menu = 0x12,  // Alt
    vk_pause = 0x13,
    vk_capital = 0x14,
    vk_escape = 0x1B,
    vk_space = 0x20,
    vk_prior = 0x21,
    vk_next = 0x22,
    vk_end = 0x23,
    vk_home = 0x24,
    vk_left = 0x25,
    vk_up = 0x26,
    vk_right = 0x27,
    vk_down = 0x28,
    vk_snapshot = 0x2C,
    vk_insert = 0x2D,
    vk_delete = 0x2E,
    vk_lwin = 0x5B,
    vk_rwin = 0x5C,
    vk_apps = 0x5D,
    vk_numpad0 = 0x60,
    vk_numpad9 = 0x69,
    vk_multiply = 0x6A,
    vk_add = 0x6B,
    vk_subtract = 0x6D,
    vk_decimal = 0x6E,
    vk_divide = 0x6F,
    vk_f1 = 0x70,
    vk_f10 = 0x79,
    vk_f11 = 0x7A,
    vk_f12 = 0x7B,
    vk_numlock = 0x90,
    vk_scroll = 0x91,
    vk_oem_1 = 0xBA,       // ;
    vk_oem_plus = 0xBB,    // =
    vk_oem_comma = 0xBC,
    vk_oem_minus = 0xBD,
    vk_oem_period = 0xBE,
    vk_oem_2 = 0xBF,       // /
    vk_oem_3 = 0xC0,       // `
    vk_oem_4 = 0xDB,       // [
    vk_oem_5 = 0xDC,       // backslash
    vk_oem_6 = 0xDD,       // ]
    vk_oem_7 = 0xDE,       // '
    vk_oem_102 = 0xE2,
};

struct KeyCode {
    int sdl_scancode;   // SDL_Scancode
    uint8_t key;        // system key code: set-1 scan code, + 0x80 for extended keys
    uint8_t vk;         // virtual-key number
    char unshifted;     // the character of the key without Shift (letters upper case), 0 for none
};

inline constexpr uint8_t extended_key_bit = 0x80;

// Every mapped key, ordered by SDL scancode.
std::span<const KeyCode> key_code_table();

// The entry of an SDL scancode, or null for a key the game does not know.
const KeyCode* key_code_for_sdl(int sdl_scancode);

// The entry of a system key code, or null.
const KeyCode* key_code_for_key(uint8_t key);

}  // namespace platform
