// Binding texts: "SHIFT+A", "MBUTTON00", "BUTTON 5", "XBOX LB" and the command tables they fill.
#include "core/config_mgr.h"

#include <cstdlib>
#include <cstring>
#include <strings.h>

namespace {

// Command ids below this go to the joystick button table, the others to the gamepad table.
constexpr int first_gamepad_command = 96;

// The slot is the index in the pad button table that receives the command.
struct PadName {
    const char* name;
    int slot;
};

// Longer names before the shorter ones that begin them.
constexpr PadName pad_names[] = {
    {"XBOX LTHUMB", 6}, {"XBOX RTHUMB", 7}, {"XBOX LT", 0}, {"XBOX RT", 1},
    {"XBOX START", 4}, {"XBOX BACK", 5}, {"XBOX LB", 8}, {"XBOX RB", 9},
    {"XBOX A", 12}, {"XBOX B", 13}, {"XBOX X", 14}, {"XBOX Y", 15},
};

// Ignores case and whatever follows the prefix, which is why the order of pad_names matters.
bool starts_with(const char* text, const char* prefix)
{
    return strncasecmp(text, prefix, std::strlen(prefix)) == 0;
}

// A space is not a separator, so "XBOX LB" and "BUTTON 5" stay one word each.
bool is_separator(char c)
{
    return c == '_' || c == '+' || c == '\t' || c == '\n';
}

// Key-table offsets in the order a binding text is looked for, with their modifier words.
struct Combination {
    // The sum of 4 for SHIFT, 2 for CTRL and 1 for ALT; SHIFT+ALT is 5.
    int offset;
    const char* words;
};
constexpr Combination combinations[] = {
    {0, ""}, {4, "SHIFT"}, {2, "CTRL"}, {1, "ALT"}, {6, "SHIFT+CTRL"}, {5, "SHIFT+ALT"},
    {3, "CTRL+ALT"}, {7, "SHIFT+CTRL+ALT"},
};

}  // namespace

// Cuts the text at separators. Modifier words set flags in any order, and any other word becomes
// the key name, a later one replacing an earlier. "SHIFT+A" gives the shift flag and the name "A".
BindingKey ConfigMgr::splitBindingText(const char* text)
{
    BindingKey key;
    if (!text)
        return key;
    const char* p = text;
    while (*p) {
        while (*p && is_separator(*p))
            ++p;
        const char* start = p;
        while (*p && !is_separator(*p))
            ++p;
        size_t length = static_cast<size_t>(p - start);
        // Only separators were left, so the text is finished.
        if (length == 0)
            break;
        // A '+' that ends the text belongs to a key name that has it: "NUM+" is keypad plus.
        const bool plus_ends_text = *p == '+' && p[1] == '\0';
        // The comparison covers just the word's own length, so "AL" would pass it; the length test
        // rules out such beginnings.
        if (strncasecmp(start, "ALT", length) == 0 && length == 3) {
            key.alt = true;
        } else if (strncasecmp(start, "CTRL", length) == 0 && length == 4) {
            key.ctrl = true;
        } else if (strncasecmp(start, "SHIFT", length) == 0 && length == 5) {
            key.shift = true;
        } else {
            // Leaves room for a '+' and the zero byte that may be added below.
            if (length > sizeof key.name - 2)
                length = sizeof key.name - 2;
            std::memcpy(key.name, start, length);
            key.name[length] = '\0';
            if (plus_ends_text) {
                key.name[length] = '+';
                key.name[length + 1] = '\0';
                // The plus is kept only if the longer name is a known key. Otherwise it is taken
                // off again and the loop skips it as a separator.
                if (key_by_name(key.name) >= 0)
                    break;
                key.name[length] = '\0';
            }
        }
    }
    return key;
}

// Records the text, then tries mouse, pad, numbered button and keyboard in turn, and the first
// kind that fits takes the command. Modifiers count for keyboard keys only.
void ConfigMgr::parseBinding(int command, const char* text)
{
    if (!text)
        text = "";
    for (ConfigBinding& binding : bindings_) {
        if (binding.command == command) {
            std::snprintf(binding.text, sizeof binding.text, "%s", text);
            break;
        }
    }
    BindingKey key;
    if (parse_modifiers_)
        key = splitBindingText(text);
    else
        std::snprintf(key.name, sizeof key.name, "%s", text);

    if (starts_with(key.name, "MBUTTON")) {
        // Mouse buttons count from 0, so "MBUTTON00" fills entry 0.
        const int n = std::atoi(key.name + 7);
        if (n >= 0 && n < mouse_table_size)
            mouse_buttons_[n] = command;
        return;
    }
    for (const PadName& pad : pad_names) {
        if (starts_with(key.name, pad.name)) {
            pad_buttons_[pad.slot] = command;
            return;
        }
    }
    if (starts_with(key.name, "BUTTON ")) {
        const int n = std::atoi(key.name + 7);
        // These buttons count from 1: "BUTTON 5" fills entry 4, and a text without a number gives
        // 0 and is ignored.
        if (n >= 1 && n <= button_table_size) {
            int* table = command < first_gamepad_command ? joystick_buttons_ : gamepad_buttons_;
            table[n - 1] = command;
        }
        return;
    }
    const int scan = key_by_name(key.name);
    // An unknown key name, or modifier parsing being off, leaves the key table as it was.
    if (scan >= 0 && parse_modifiers_)
        key_commands_[key_command_index(scan, key.shift, key.ctrl, key.alt)] = command;
}

// The reverse of parseBinding: searches the keyboard, then the mouse, then the current
// controller's buttons, and writes the first place that holds the command. Within one key the
// plain press comes before the combinations.
const char* ConfigMgr::bindingText(int command, char* out, size_t size) const
{
    if (!out || size == 0)
        return nullptr;
    for (int scan = 0; scan < 256; ++scan) {
        for (const Combination& combination : combinations) {
            if (key_commands_[scan * key_modifier_combinations + combination.offset] != command)
                continue;
            const char* name = key_name(scan);
            // Scan code 0 is written as the modifier words alone, without a key name.
            if (scan == 0)
                std::snprintf(out, size, "%s", combination.words);
            else if (combination.offset == 0)
                std::snprintf(out, size, "%s", name);
            else
                std::snprintf(out, size, "%s+%s", combination.words, name);
            return out;
        }
    }
    for (int n = 0; n < mouse_table_size; ++n) {
        if (mouse_buttons_[n] == command) {
            std::snprintf(out, size, "MBUTTON%02d", n);
            return out;
        }
    }
    // Only the table of the controller in use is searched, so a command bound on the other kind is
    // not reported.
    const int controller = getController();
    for (int n = 0; n < button_table_size; ++n) {
        if ((controller == controller_gamepad && gamepad_buttons_[n] == command) ||
            (controller == controller_joystick && joystick_buttons_[n] == command)) {
            // Adds back the 1 that parseBinding took off, so the text reads back into the same
            // entry.
            std::snprintf(out, size, "BUTTON %d", n + 1);
            return out;
        }
    }
    return nullptr;
}
