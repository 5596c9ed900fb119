/*
 * Simulates the input devices from fields that a test sets, and records what the caller asked of
 * them. Keyboard and mouse must be acquired while focused is true before they read; the joystick
 * needs an opened controller instead. The fault fields override the stored state, and a failed
 * read still leaves its output in a cleared state.
 */
#include "platform/input/fake_input.h"

#include <cstring>

namespace platform {

FakeInput::FakeInput()
{
    // Zero would mean a hat pushed up, so each one is set to its rest value.
    for (uint32_t& pov : joystick.pov)
        pov = pov_centred;
    set_current_input(this);
}

FakeInput::~FakeInput()
{
    // A newer input system may have taken over since; it must stay installed.
    if (current_input() == this)
        set_current_input(nullptr);
}

bool FakeInput::acquire(InputDevice device)
{
    // Counts attempts, including those that fail.
    ++acquire_count[static_cast<int>(device)];
    switch (device) {
    case InputDevice::keyboard:
        keyboard_acquired_ = focused;
        // A loss is cleared only by an acquire made with focus. The acquired flag keeps its value
        // until the next acquire, so changing focused alone does not stop reads.
        keyboard_lost = keyboard_lost && !focused;
        return keyboard_acquired_;
    case InputDevice::mouse:
        mouse_acquired_ = focused;
        mouse_lost = mouse_lost && !focused;
        return mouse_acquired_;
    case InputDevice::joystick:
        if (opened_controller < 0)
            return false;
        joystick_lost = false;
        return true;
    }
    return false;
}

DeviceCaps FakeInput::caps(InputDevice device) const
{
    switch (device) {
    case InputDevice::keyboard: return {0, 256, 0};
    case InputDevice::mouse: return mouse_caps;
    case InputDevice::joystick: return opened_controller >= 0 ? joystick_caps : DeviceCaps{};
    }
    return {};
}

DeviceStatus FakeInput::read_keyboard(KeyboardState& out)
{
    std::memset(&out, 0, sizeof out);
    // Loss is checked first, so a device both lost and not acquired reports input_lost.
    if (keyboard_lost)
        return DeviceStatus::input_lost;
    if (!keyboard_acquired_)
        return DeviceStatus::not_acquired;
    out = keyboard;
    return DeviceStatus::ok;
}

DeviceStatus FakeInput::read_mouse(MouseState& out)
{
    std::memset(&out, 0, sizeof out);
    if (mouse_lost)
        return DeviceStatus::input_lost;
    if (!mouse_acquired_)
        return DeviceStatus::not_acquired;
    out = mouse;
    // Movement is relative, so a second read without new movement gives 0 while buttons stay held.
    mouse.x = mouse.y = mouse.z = 0;
    return DeviceStatus::ok;
}

ControllerType FakeInput::controller_type(int index)
{
    if (index < 0 || index >= controller_count())
        return ControllerType::other;
    return controllers[static_cast<size_t>(index)];
}

bool FakeInput::open_joystick(int index)
{
    if (index < 0 || index >= controller_count())
        return false;
    opened_controller = index;
    return true;
}

DeviceStatus FakeInput::poll_joystick()
{
    // A failure or missing controller outranks a loss, which acquiring could clear.
    if (opened_controller < 0 || joystick_fails)
        return DeviceStatus::failed;
    return joystick_lost ? DeviceStatus::input_lost : DeviceStatus::ok;
}

DeviceStatus FakeInput::read_joystick(JoystickState& out)
{
    std::memset(&out, 0, sizeof out);
    // Done before the checks, so even a failed read shows hats at rest.
    for (uint32_t& pov : out.pov)
        pov = pov_centred;
    if (opened_controller < 0 || joystick_fails)
        return DeviceStatus::failed;
    if (joystick_lost)
        return DeviceStatus::input_lost;
    out = joystick;
    return DeviceStatus::ok;
}

bool FakeInput::read_pad(int index, PadState& out)
{
    std::memset(&out, 0, sizeof out);
    if (index != 0 || !pad_connected)
        return false;
    out = pad;
    return true;
}

void FakeInput::set_pad_rumble(int index, uint16_t low_frequency, uint16_t high_frequency)
{
    if (index != 0 || !pad_connected)
        return;
    rumble_low = low_frequency;
    rumble_high = high_frequency;
}

}  // namespace platform
