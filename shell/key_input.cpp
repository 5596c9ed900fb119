#include "shell/key_input.h"

#include <cstdint>

#include "menus/popup_menu.h"
#include "platform/input/input_system.h"
#include "platform/input/key_codes.h"
#include "shell/keyboard_overlays.h"
#include "shell/window_proc.h"

namespace {

constexpr int input_scan_enter = 28;
constexpr int input_scan_space = 57;
constexpr int input_scan_up = 72;
constexpr int input_scan_down = 80;
constexpr int input_scan_left_ctrl = 29;
constexpr int input_scan_left_shift = 42;
constexpr int input_scan_left_alt = 56;

struct PseudoKeys {
    int codes[pseudo_key_capacity];
    int count;
    int write;
    int read;
};
PseudoKeys pseudo_keys{};

bool held(uint8_t key)
{
    return platform::input_key_held(key);
}

// The keypad digits and point share their scan codes with the cursor block, so a handler
// polling the arrows also sees the keypad, whatever Num Lock says.
bool is_keypad_navigation(int scan)
{
    return (scan >= 71 && scan <= 73) || (scan >= 75 && scan <= 77) || (scan >= 79 && scan <= 83);
}

// A scan code stands for a key kind, not one key: both Shift keys, both Enter keys and so on.
bool key_kind_held(int scan)
{
    if (is_keypad_navigation(scan))
        return held(static_cast<uint8_t>(scan)) ||
            held(static_cast<uint8_t>(scan | platform::extended_key_bit));
    const platform::KeyCode* key = platform::key_code_for_key(static_cast<uint8_t>(scan));
    if (!key)
        return false;
    for (const platform::KeyCode& other : platform::key_code_table()) {
        if (other.vk == key->vk && held(other.key))
            return true;
    }
    return false;
}

}  // namespace

bool key_down(int scan)
{
    if (scan < 0 || scan > 255)
        return false;
    if (open_menus && open_menus->takes_keyboard &&
        (scan == input_scan_enter || scan == input_scan_space || scan == input_scan_up || scan == input_scan_down)) {
        return false;
    }
    if (overlay_state != 0 && scan != input_scan_left_ctrl && scan != input_scan_left_shift &&
        scan != input_scan_left_alt) {
        return false;
    }
    if (!platform::input_keyboard_focused())
        return false;
    return key_kind_held(scan);
}

int read_command_key()
{
    if (pseudo_keys.count > 0) {
        const int code = pseudo_keys.codes[pseudo_keys.read];
        pseudo_keys.read = (pseudo_keys.read + 1) % pseudo_key_capacity;
        --pseudo_keys.count;
        return code;
    }
    const int entry = next_window_key();
    if (entry == 0)
        return 0;
    // The modifiers held as the key went down: read later, a quick Shift+9 at a slow frame
    // would be a plain 9.
    return command_code((entry >> 8) & 0xFF, (entry & key_ring_shift_bit) != 0, (entry & key_ring_alt_bit) != 0,
                        (entry & key_ring_ctrl_bit) != 0);
}

int push_command_key(int code)
{
    if (pseudo_keys.count >= pseudo_key_capacity)
        return 0;
    pseudo_keys.codes[pseudo_keys.write] = code;
    pseudo_keys.write = (pseudo_keys.write + 1) % pseudo_key_capacity;
    return ++pseudo_keys.count;
}

void flush_command_keys()
{
    while (read_command_key() != 0) {
    }
}

void keyboard_open()
{
    pseudo_keys = PseudoKeys{};
    flush_command_keys();
}

int read_char_key()
{
    return next_window_char();
}
