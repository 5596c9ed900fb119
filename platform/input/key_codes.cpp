/*
 * Translates between SDL scancodes, the system's set-1 key codes and virtual-key numbers through
 * one constant table. The table is sorted by SDL scancode, which lets one lookup search it by
 * bisection, while a reverse index derived from it at compile time answers lookups by system key
 * code. Both lookups return pointers into the same table, so entries can be compared by address
 * and stay valid for the whole run. A new key needs just a row in the right place; the index
 * follows by itself.
 */
#include "platform/input/key_codes.h"

#include <SDL.h>

#include <algorithm>
#include <array>

namespace platform {

namespace {

// Shorthand for the rows below. The base scan codes all lie under 0x80, so OR-ing the bit in works
// like adding it and keeps twin keys apart: keypad period is 0x53, Delete is 0x53 | 0x80 = 0xD3.
constexpr uint8_t ext = extended_key_bit;

// Number row and letters share their virtual keys with their upper-case characters.
constexpr KeyCode table[] = {
    {SDL_SCANCODE_A, 0x1E, 'A', 'A'},
    {SDL_SCANCODE_B, 0x30, 'B', 'B'},
    {SDL_SCANCODE_C, 0x2E, 'C', 'C'},
    {SDL_SCANCODE_D, 0x20, 'D', 'D'},
    {SDL_SCANCODE_E, 0x12, 'E', 'E'},
    {SDL_SCANCODE_F, 0x21, 'F', 'F'},
    {SDL_SCANCODE_G, 0x22, 'G', 'G'},
    {SDL_SCANCODE_H, 0x23, 'H', 'H'},
    {SDL_SCANCODE_I, 0x17, 'I', 'I'},
    {SDL_SCANCODE_J, 0x24, 'J', 'J'},
    {SDL_SCANCODE_K, 0x25, 'K', 'K'},
    {SDL_SCANCODE_L, 0x26, 'L', 'L'},
    {SDL_SCANCODE_M, 0x32, 'M', 'M'},
    {SDL_SCANCODE_N, 0x31, 'N', 'N'},
    {SDL_SCANCODE_O, 0x18, 'O', 'O'},
    {SDL_SCANCODE_P, 0x19, 'P', 'P'},
    {SDL_SCANCODE_Q, 0x10, 'Q', 'Q'},
    {SDL_SCANCODE_R, 0x13, 'R', 'R'},
    {SDL_SCANCODE_S, 0x1F, 'S', 'S'},
    {SDL_SCANCODE_T, 0x14, 'T', 'T'},
    {SDL_SCANCODE_U, 0x16, 'U', 'U'},
    {SDL_SCANCODE_V, 0x2F, 'V', 'V'},
    {SDL_SCANCODE_W, 0x11, 'W', 'W'},
    {SDL_SCANCODE_X, 0x2D, 'X', 'X'},
    {SDL_SCANCODE_Y, 0x15, 'Y', 'Y'},
    {SDL_SCANCODE_Z, 0x2C, 'Z', 'Z'},
    {SDL_SCANCODE_1, 0x02, '1', '1'},
    {SDL_SCANCODE_2, 0x03, '2', '2'},
    {SDL_SCANCODE_3, 0x04, '3', '3'},
    {SDL_SCANCODE_4, 0x05, '4', '4'},
    {SDL_SCANCODE_5, 0x06, '5', '5'},
    {SDL_SCANCODE_6, 0x07, '6', '6'},
    {SDL_SCANCODE_7, 0x08, '7', '7'},
    {SDL_SCANCODE_8, 0x09, '8', '8'},
    {SDL_SCANCODE_9, 0x0A, '9', '9'},
    {SDL_SCANCODE_0, 0x0B, '0', '0'},
    {SDL_SCANCODE_RETURN, 0x1C, vk_return, '\r'},
    {SDL_SCANCODE_ESCAPE, 0x01, vk_escape, 0x1B},
    {SDL_SCANCODE_BACKSPACE, 0x0E, vk_back, '\b'},
    {SDL_SCANCODE_TAB, 0x0F, vk_tab, '\t'},
    {SDL_SCANCODE_SPACE, 0x39, vk_space, ' '},
    {SDL_SCANCODE_MINUS, 0x0C, vk_oem_minus, '-'},
    {SDL_SCANCODE_EQUALS, 0x0D, vk_oem_plus, '='},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A, vk_oem_4, '['},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B, vk_oem_6, ']'},
    {SDL_SCANCODE_BACKSLASH, 0x2B, vk_oem_5, '\\'},
    {SDL_SCANCODE_SEMICOLON, 0x27, vk_oem_1, ';'},
    {SDL_SCANCODE_APOSTROPHE, 0x28, vk_oem_7, '\''},
    {SDL_SCANCODE_GRAVE, 0x29, vk_oem_3, '`'},
    {SDL_SCANCODE_COMMA, 0x33, vk_oem_comma, ','},
    {SDL_SCANCODE_PERIOD, 0x34, vk_oem_period, '.'},
    {SDL_SCANCODE_SLASH, 0x35, vk_oem_2, '/'},
    {SDL_SCANCODE_CAPSLOCK, 0x3A, vk_capital, 0},
    {SDL_SCANCODE_F1, 0x3B, vk_f1, 0},
    {SDL_SCANCODE_F2, 0x3C, vk_f1 + 1, 0},
    {SDL_SCANCODE_F3, 0x3D, vk_f1 + 2, 0},
    {SDL_SCANCODE_F4, 0x3E, vk_f1 + 3, 0},
    {SDL_SCANCODE_F5, 0x3F, vk_f1 + 4, 0},
    {SDL_SCANCODE_F6, 0x40, vk_f1 + 5, 0},
    {SDL_SCANCODE_F7, 0x41, vk_f1 + 6, 0},
    {SDL_SCANCODE_F8, 0x42, vk_f1 + 7, 0},
    {SDL_SCANCODE_F9, 0x43, vk_f1 + 8, 0},
    {SDL_SCANCODE_F10, 0x44, vk_f10, 0},
    {SDL_SCANCODE_F11, 0x57, vk_f11, 0},
    {SDL_SCANCODE_F12, 0x58, vk_f12, 0},
    {SDL_SCANCODE_PRINTSCREEN, 0x37 | ext, vk_snapshot, 0},
    {SDL_SCANCODE_SCROLLLOCK, 0x46, vk_scroll, 0},
    {SDL_SCANCODE_PAUSE, 0x45 | ext, vk_pause, 0},
    {SDL_SCANCODE_INSERT, 0x52 | ext, vk_insert, 0},
    {SDL_SCANCODE_HOME, 0x47 | ext, vk_home, 0},
    {SDL_SCANCODE_PAGEUP, 0x49 | ext, vk_prior, 0},
    {SDL_SCANCODE_DELETE, 0x53 | ext, vk_delete, 0},
    {SDL_SCANCODE_END, 0x4F | ext, vk_end, 0},
    {SDL_SCANCODE_PAGEDOWN, 0x51 | ext, vk_next, 0},
    {SDL_SCANCODE_RIGHT, 0x4D | ext, vk_right, 0},
    {SDL_SCANCODE_LEFT, 0x4B | ext, vk_left, 0},
    {SDL_SCANCODE_DOWN, 0x50 | ext, vk_down, 0},
    {SDL_SCANCODE_UP, 0x48 | ext, vk_up, 0},
    {SDL_SCANCODE_NUMLOCKCLEAR, 0x45, vk_numlock, 0},
    {SDL_SCANCODE_KP_DIVIDE, 0x35 | ext, vk_divide, '/'},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37, vk_multiply, '*'},
    {SDL_SCANCODE_KP_MINUS, 0x4A, vk_subtract, '-'},
    {SDL_SCANCODE_KP_PLUS, 0x4E, vk_add, '+'},
    {SDL_SCANCODE_KP_ENTER, 0x1C | ext, vk_return, '\r'},
    {SDL_SCANCODE_KP_1, 0x4F, vk_numpad0 + 1, '1'},
    {SDL_SCANCODE_KP_2, 0x50, vk_numpad0 + 2, '2'},
    {SDL_SCANCODE_KP_3, 0x51, vk_numpad0 + 3, '3'},
    {SDL_SCANCODE_KP_4, 0x4B, vk_numpad0 + 4, '4'},
    {SDL_SCANCODE_KP_5, 0x4C, vk_numpad0 + 5, '5'},
    {SDL_SCANCODE_KP_6, 0x4D, vk_numpad0 + 6, '6'},
    {SDL_SCANCODE_KP_7, 0x47, vk_numpad0 + 7, '7'},
    {SDL_SCANCODE_KP_8, 0x48, vk_numpad0 + 8, '8'},
    {SDL_SCANCODE_KP_9, 0x49, vk_numpad0 + 9, '9'},
    {SDL_SCANCODE_KP_0, 0x52, vk_numpad0, '0'},
    {SDL_SCANCODE_KP_PERIOD, 0x53, vk_decimal, '.'},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56, vk_oem_102, '\\'},
    {SDL_SCANCODE_APPLICATION, 0x5D | ext, vk_apps, 0},
    {SDL_SCANCODE_KP_EQUALS, 0x0D | ext, vk_oem_plus, '='},
    {SDL_SCANCODE_F13, 0x64, 0x7C, 0},
    {SDL_SCANCODE_F14, 0x65, 0x7D, 0},
    {SDL_SCANCODE_F15, 0x66, 0x7E, 0},
    {SDL_SCANCODE_LCTRL, 0x1D, vk_control, 0},
    {SDL_SCANCODE_LSHIFT, 0x2A, vk_shift, 0},
    {SDL_SCANCODE_LALT, 0x38, vk_menu, 0},
    {SDL_SCANCODE_LGUI, 0x5B | ext, vk_lwin, 0},
    {SDL_SCANCODE_RCTRL, 0x1D | ext, vk_control, 0},
    {SDL_SCANCODE_RSHIFT, 0x36, vk_shift, 0},
    {SDL_SCANCODE_RALT, 0x38 | ext, vk_menu, 0},
    {SDL_SCANCODE_RGUI, 0x5C | ext, vk_rwin, 0},
};

// Compares neighbours with >=, so a repeated scancode fails as well as a misplaced one. Without
// strict order the bisection in key_code_for_sdl could miss entries that are there.
constexpr bool ordered_by_scancode()
{
    for (size_t i = 1; i < std::size(table); ++i) {
        if (table[i - 1].sdl_scancode >= table[i].sdl_scancode)
            return false;
    }
    return true;
}
static_assert(ordered_by_scancode(), "the table is searched by SDL scancode");

// Reverse index, built once from the table.
constexpr std::array<int16_t, 256> make_key_index()
{
    // Position 0 is a real entry (the A key), so unused codes need a negative mark, and the
    // elements are signed for that reason.
    std::array<int16_t, 256> index{};
    index.fill(-1);
    // If two rows shared a key code, the later one would win here. Virtual keys could not be
    // indexed this way without losing rows, as both Enter keys carry vk_return and both Shift keys
    // vk_shift.
    for (size_t i = 0; i < std::size(table); ++i)
        index[table[i].key] = static_cast<int16_t>(i);
    return index;
}
// Being constexpr, the index is finished before any code runs, so lookups made during static
// initialisation work too.
constexpr std::array<int16_t, 256> key_index = make_key_index();

}  // namespace

std::span<const KeyCode> key_code_table()
{
    // The span refers to static storage and needs no copy or release. read_keyboard walks it to
    // turn SDL's key state into system key codes.
    return table;
}

const KeyCode* key_code_for_sdl(int sdl_scancode)
{
    // Finds the first row whose scancode is not below the wanted one. The array's iterators are
    // plain pointers, so the result can be returned as it is.
    const auto found = std::lower_bound(std::begin(table), std::end(table), sdl_scancode,
        [](const KeyCode& entry, int scancode) { return entry.sdl_scancode < scancode; });
    // Scancodes have gaps, so the row found may belong to another key: 50 lies between backslash
    // (49) and semicolon (51), the search stops at semicolon, and the comparison turns that into
    // null. The end test must come first, since there is no row to read there.
    if (found == std::end(table) || found->sdl_scancode != sdl_scancode)
        return nullptr;
    return found;
}

const KeyCode* key_code_for_key(uint8_t key)
{
    // A uint8_t cannot exceed the 256 slots, so no range check is needed. Key 0x1E gives position
    // 0, the A row; key 0x00 gives -1 and thus null.
    const int16_t i = key_index[key];
    return i < 0 ? nullptr : &table[i];
}

}  // namespace platform
