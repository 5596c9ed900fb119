// The device part of the configuration store: opening, polling and the command scan.
#include "core/input_devices.h"

#include <cstring>

#include "core/config_mgr.h"

namespace {

using platform::DeviceStatus;
using platform::InputDevice;

// The right Ctrl and Alt codes are the left ones plus 0x80 (0x1D and 0x9D), so the key array is
// indexed by the full eight-bit code.
constexpr uint8_t key_left_shift = 0x2A;
constexpr uint8_t key_right_shift = 0x36;
constexpr uint8_t key_left_ctrl = 0x1D;
constexpr uint8_t key_right_ctrl = 0x9D;
constexpr uint8_t key_left_alt = 0x38;
constexpr uint8_t key_right_alt = 0xB8;

// A device that keeps reporting itself lost after being taken again is given up on.
constexpr int max_joystick_retries = 4;

bool pressed(uint8_t state)
{
    return (state & platform::input_pressed) != 0;
}

bool is_modifier_key(int scan)
{
    return scan == key_left_shift || scan == key_right_shift || scan == key_left_ctrl ||
        scan == key_right_ctrl || scan == key_left_alt || scan == key_right_alt;
}

// Only these two states are answered by acquiring the device and reading again; any other failure
// is left as it is.
bool needs_acquire(DeviceStatus status)
{
    return status == DeviceStatus::input_lost || status == DeviceStatus::not_acquired;
}

struct PadButtonName {
    uint16_t bit;
    const char* name;
};

// The order matters when several buttons are held, because pressedInputText names the first match.
constexpr PadButtonName pad_button_names[] = {
    {platform::pad_start, "XBOX START"}, {platform::pad_back, "XBOX BACK"},
    {platform::pad_left_shoulder, "XBOX LB"}, {platform::pad_right_shoulder, "XBOX RB"},
    {platform::pad_x, "XBOX X"}, {platform::pad_y, "XBOX Y"}, {platform::pad_a, "XBOX A"},
    {platform::pad_b, "XBOX B"}, {platform::pad_left_thumb, "XBOX LTHUMB"},
    {platform::pad_right_thumb, "XBOX RTHUMB"},
};

// Pad stick value as a -1000..1000 axis, truncated.
int pad_axis(int16_t value)
{
    // The product is computed in int, so it cannot overflow: -32768 gives -1000 and 32767 gives
    // 999.
    return value * 1000 / 32768;
}

}  // namespace

std::unique_ptr<platform::InputSystem> create_direct_input()
{
    return platform::create_sdl_input();
}

bool ConfigMgr::initInput(platform::WindowHandle window, std::unique_ptr<platform::InputSystem> input)
{
    // Tested before anything is released, so a null argument leaves the current devices in place.
    if (!input)
        return false;
    // The old system has to close its joystick before the assignment below replaces it.
    releaseInput();
    input_.system = std::move(input);
    input_.window = window;
    platform::InputSystem& system = *input_.system;
    system.set_window(window);
    system.acquire(InputDevice::keyboard);
    system.acquire(InputDevice::mouse);
    openJoystick();
    input_.keyboard_caps = system.caps(InputDevice::keyboard);
    input_.mouse_caps = system.caps(InputDevice::mouse);
    input_.joystick_caps = system.caps(InputDevice::joystick);
    return true;
}

// After this the null system pointer makes polling, rumble and openJoystick return early. The
// joystick caps are zeroed so that loops over its buttons and hats find none.
void ConfigMgr::releaseInput()
{
    if (input_.system)
        input_.system->close_joystick();
    input_.system.reset();
    input_.joystick_caps = {};
}

// Picks a controller for the current Controller setting, closing the open one first, so it can be
// called again when the setting changes.
void ConfigMgr::openJoystick()
{
    if (!input_.system)
        return;
    platform::InputSystem& system = *input_.system;
    system.close_joystick();
    const int controller = getController();
    const int count = system.controller_count();
    int chosen = -1;
    for (int i = 0; i < count; ++i) {
        const platform::ControllerType type = system.controller_type(i);
        const bool matches = (controller == controller_joystick &&
                                 type == platform::ControllerType::joystick) ||
            (controller == controller_gamepad && type == platform::ControllerType::gamepad);
        // The first controller is taken as a fallback and any match replaces it, so the last match
        // wins. With a gamepad, a joystick and another joystick attached, the joystick setting
        // chooses index 2; with only a gamepad attached it still chooses index 0.
        if (chosen < 0 || matches)
            chosen = i;
    }
    if (chosen >= 0 && system.open_joystick(chosen))
        system.acquire(InputDevice::joystick);
    input_.joystick_caps = system.caps(InputDevice::joystick);
}

void ConfigMgr::setPadRumble(uint16_t low, uint16_t high)
{
    if (input_.system)
        input_.system->set_pad_rumble(0, low, high);
}

bool ConfigMgr::refreshDevices()
{
    return pollDevices();
}

// Refreshes the live states and the held copies. The result concerns only the joystick: it is
// false when an open one could not be read, and true when there is no system or no open joystick,
// whatever the keyboard and mouse reported.
bool ConfigMgr::pollDevices()
{
    if (!input_.system)
        return true;
    platform::InputSystem& system = *input_.system;
    if (getController() == controller_pad)
        system.read_pad(0, input_.pad);
    // Copied before the command scan can clear buttons in the live state, so isButtonDown still
    // sees a press that has already produced a command.
    input_.pad_held = input_.pad;

    // One retry per poll: the keyboard is read again only if it was lost and could be acquired.
    if (needs_acquire(system.read_keyboard(input_.keyboard)) &&
        system.acquire(InputDevice::keyboard)) {
        system.read_keyboard(input_.keyboard);
    }
    if (needs_acquire(system.read_mouse(input_.mouse)) && system.acquire(InputDevice::mouse))
        system.read_mouse(input_.mouse);

    if (!system.joystick_open())
        return true;
    // Both states are cleared first, so a failed read leaves no button held from the previous
    // poll.
    std::memset(&input_.joystick, 0, sizeof input_.joystick);
    std::memset(&input_.joystick_held, 0, sizeof input_.joystick_held);
    if (needs_acquire(system.poll_joystick()) && system.acquire(InputDevice::joystick))
        system.poll_joystick();
    DeviceStatus status = system.read_joystick(input_.joystick);
    // With the read above this makes at most five reads, and it stops early when the device cannot
    // be acquired.
    for (int tries = 0; needs_acquire(status) && tries < max_joystick_retries; ++tries) {
        if (!system.acquire(InputDevice::joystick))
            break;
        status = system.read_joystick(input_.joystick);
    }
    if (status != DeviceStatus::ok) {
        // Clears whatever the failed reads may have left in the live state; the held copy is still
        // zero from above.
        std::memset(&input_.joystick, 0, sizeof input_.joystick);
        return false;
    }
    input_.joystick_held = input_.joystick;
    return true;
}

// Starts a new scan over fresh states and returns its first command. Callers get the rest from
// nextCommand, without another poll, until it returns 0.
int ConfigMgr::pollCommand()
{
    input_.scan_position = scan_mouse_first;
    pollDevices();
    return nextCommand();
}

int ConfigMgr::nextCommand()
{
    const int controller = getController();
    while (input_.scan_position < scan_end) {
        // Advanced before the position is handled, so the next call resumes after the input that
        // gave the last command.
        const int position = input_.scan_position++;
        int command = 0;
        if (position < scan_mouse_end) {
            command = nextMouseCommand(position - scan_mouse_first);
        } else if (position < scan_buttons_first) {
            // Jumps over the unused positions: the scan goes from 8 straight to 256, and likewise
            // from 384 to 512.
            input_.scan_position = scan_buttons_first;
        } else if (position < scan_buttons_end) {
            command = nextButtonCommand(position - scan_buttons_first, controller);
        } else if (position < scan_keys_first) {
            input_.scan_position = scan_keys_first;
        } else {
            command = nextKeyCommand(position - scan_keys_first);
        }
        if (command != 0)
            return command;
    }
    return 0;
}

int ConfigMgr::nextMouseCommand(int n)
{
    if (static_cast<uint32_t>(n) >= input_.mouse_caps.buttons || !pressed(input_.mouse.buttons[n]))
        return 0;
    const int command = mouse_buttons_[n];
    // A press is consumed only when a command is bound to it; an unbound button stays pressed in
    // the live state.
    if (command != 0)
        input_.mouse.buttons[n] = 0;
    return command;
}

// For the pad, slots 0 and 1 are the left and right trigger, and from slot 4 on the slot number is
// the bit number in the button mask, so slot 4 tests 0x10. A pad slot without a command falls
// through to the joystick test, which yields no command under the pad setting.
int ConfigMgr::nextButtonCommand(int k, int controller)
{
    if (controller == controller_pad) {
        platform::PadState& pad = input_.pad;
        uint8_t* trigger = k == 0 ? &pad.left_trigger : k == 1 ? &pad.right_trigger : nullptr;
        // Any deflection above zero counts as a press. Each trigger is cleared separately, so both
        // can give a command in the same poll.
        if (trigger && *trigger != 0 && pad_buttons_[k] != 0) {
            *trigger = 0;
            return pad_buttons_[k];
        }
        if (k >= 4 && k < pad_table_size && (pad.buttons & (1u << k)) && pad_buttons_[k] != 0) {
            pad.buttons = 0;  // one pad button per poll
            return pad_buttons_[k];
        }
    }
    if (static_cast<uint32_t>(k) >= input_.joystick_caps.buttons ||
        !pressed(input_.joystick.buttons[k])) {
        return 0;
    }
    int command = 0;
    // Joystick and gamepad have separate binding tables; under the other settings the command
    // stays 0 and the press is not consumed.
    if (controller == controller_joystick)
        command = joystick_buttons_[k];
    else if (controller == controller_gamepad)
        command = gamepad_buttons_[k];
    if (command != 0)
        input_.joystick.buttons[k] = 0;
    return command;
}

int ConfigMgr::nextKeyCommand(int scan)
{
    uint8_t* keys = input_.keyboard.keys;
    // Modifier keys give no command of their own and are never cleared here, so they still count
    // for keys later in the scan.
    if (is_modifier_key(scan) || !pressed(keys[scan]))
        return 0;
    // Unlike mouse and controller buttons, a key is consumed even if no command is bound to the
    // combination.
    keys[scan] = 0;
    const bool shift = pressed(keys[key_left_shift]) || pressed(keys[key_right_shift]);
    const bool ctrl = pressed(keys[key_left_ctrl]) || pressed(keys[key_right_ctrl]);
    const bool alt = pressed(keys[key_left_alt]) || pressed(keys[key_right_alt]);
    return key_commands_[key_command_index(scan, shift, ctrl, alt)];
}

// Writes the name of one pressed input and returns the buffer, or null when nothing nameable is
// pressed. The order is pad, mouse, controller buttons, keys, and the first hit wins.
const char* ConfigMgr::pressedInputText(char* out, size_t size)
{
    if (!out || size == 0)
        return nullptr;
    // This poll overwrites the live states, so presses consumed by an earlier scan reappear while
    // they are held.
    pollDevices();
    const int controller = getController();
    if (controller == controller_pad) {
        for (const PadButtonName& button : pad_button_names) {
            if (input_.pad.buttons & button.bit) {
                std::snprintf(out, size, "%s", button.name);
                return out;
            }
        }
        // When both triggers are pulled, the left one is named.
        if (input_.pad.left_trigger != 0 || input_.pad.right_trigger != 0) {
            std::snprintf(out, size, "%s", input_.pad.left_trigger != 0 ? "XBOX LT" : "XBOX RT");
            return out;
        }
    }
    for (int n = 0; n < mouse_table_size; ++n) {
        if (pressed(input_.mouse.buttons[n])) {
            std::snprintf(out, size, "MBUTTON%02d", n);
            return out;
        }
    }
    if (controller != controller_pad) {
        for (uint32_t k = 0; k < input_.joystick_caps.buttons && k < button_table_size; ++k) {
            if (pressed(input_.joystick.buttons[k])) {
                // Controller buttons are numbered from 1 in the text, so index 0 reads BUTTON 1,
                // while the mouse loop above starts at MBUTTON00.
                std::snprintf(out, size, "BUTTON %u", k + 1);
                return out;
            }
        }
    }
    const uint8_t* keys = input_.keyboard.keys;
    for (int scan = 0; scan < 256; ++scan) {
        // Modifiers appear only as prefixes, and a key without a name is passed over so that a
        // later one can still be reported.
        if (is_modifier_key(scan) || !pressed(keys[scan]) || !*key_name(scan))
            continue;
        // The prefixes have a fixed order: Shift and Alt held with a key named F give SHIFT+ALT+F.
        std::snprintf(out, size, "%s%s%s%s",
            pressed(keys[key_left_shift]) || pressed(keys[key_right_shift]) ? "SHIFT+" : "",
            pressed(keys[key_left_ctrl]) || pressed(keys[key_right_ctrl]) ? "CTRL+" : "",
            pressed(keys[key_left_alt]) || pressed(keys[key_right_alt]) ? "ALT+" : "",
            key_name(scan));
        return out;
    }
    return nullptr;
}

// Reads the held copies, so the answer does not depend on how far the command scan has come. Under
// the pad setting i is a bit number of the button mask; an index out of range gives false.
bool ConfigMgr::isButtonDown(int i) const
{
    if (getController() == controller_pad)
        return i >= 0 && i < pad_table_size && (input_.pad_held.buttons & (1u << i)) != 0;
    return i >= 0 && i < button_table_size && pressed(input_.joystick_held.buttons[i]);
}

bool ConfigMgr::isCommandButtonDown(int command) const
{
    if (getController() == controller_pad) {
        for (int slot = 3; slot < pad_table_size; ++slot) {
            // The first slot bound to the command decides, even when it is up; later slots with
            // the same command are not tested.
            if (pad_buttons_[slot] == command)
                return (input_.pad_held.buttons & (1u << slot)) != 0;
        }
        return false;
    }
    for (int n = 0; n < button_table_size - 1; ++n) {
        if (gamepad_buttons_[n] == command)
            return isButtonDown(n);
    }
    return false;
}

// Reads the live state, whose axes the command scan leaves alone. Indices without an axis give 0.
int ConfigMgr::getAxis(int i) const
{
    if (getController() == controller_pad) {
        const platform::PadState& pad = input_.pad;
        switch (i) {
        case 0: return pad_axis(pad.thumb_lx);
        // XInput counts up as positive; the sign is turned so that pushing the stick up gives a
        // negative value.
        case 1: return -pad_axis(pad.thumb_ly);
        case 2: return pad_axis(pad.thumb_rx);
        case 3: return -pad_axis(pad.thumb_ry);
        default: return 0;
        }
    }
    const platform::JoystickState& stick = input_.joystick;
    switch (i) {
    case 0: return stick.x;
    case 1: return stick.y;
    case 2: return stick.z;
    case 3: return stick.rz;
    case 6: return stick.sliders[0];
    default: return 0;
    }
}

// Returns -1 for a hat the device does not have; the last test keeps the index within the four
// hats handled.
int ConfigMgr::povAngle(int i) const
{
    if (i < 0 || static_cast<uint32_t>(i) >= input_.joystick_caps.povs || i >= 4)
        return -1;
    return static_cast<int>(input_.joystick.pov[i]);
}

// Gives the hat's direction as a fraction of a full turn, so 9000 becomes 0.25, or -1 when it is
// centred or unreadable. It reads the joystick anew into the held copy, which also changes what
// isButtonDown sees.
float ConfigMgr::hatTurn()
{
    if (!input_.system || !input_.system->joystick_open())
        return -1.0f;
    if (input_.system->read_joystick(input_.joystick_held) != DeviceStatus::ok)
        return -1.0f;
    const uint32_t pov = input_.joystick_held.pov[0];
    // Only the low 16 bits are compared, so a centred hat is recognised whether it is reported as
    // 0xFFFF or 0xFFFFFFFF.
    if ((pov & 0xFFFF) == 0xFFFF)
        return -1.0f;
    return static_cast<float>(pov) / 36000.0f;
}

int ConfigMgr::mouseWheel() const
{
    // The wheel is the third mouse axis, so a mouse with two axes reports 0.
    return input_.mouse_caps.axes > 2 ? input_.mouse.z : 0;
}

int ConfigMgr::joystickAxisCount() const
{
    return static_cast<int>(input_.joystick_caps.axes);
}

int ConfigMgr::joystickPovCount() const
{
    return static_cast<int>(input_.joystick_caps.povs);
}
