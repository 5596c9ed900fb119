// The input devices the configuration store owns: the keyboard, the mouse, one game controller
// and the pad read when the Controller setting is 4, with the states of the last poll.
#pragma once

#include <memory>

#include "platform/input/input_system.h"

// The system's input devices, handed to ConfigMgr::initInput at start-up.
std::unique_ptr<platform::InputSystem> create_direct_input();

// Controller setting values.
enum ControllerSetting : int {
    controller_none = 0,
    controller_joystick = 1,
    controller_mouse = 2,  // no preferred controller
    controller_gamepad = 3,
    controller_pad = 4,    // the pad read as XInput controller 0
};

// Positions of the command scan: mouse buttons, then controller buttons, then keys.
inline constexpr int scan_mouse_first = 0;
inline constexpr int scan_mouse_end = 8;
inline constexpr int scan_buttons_first = 256;
inline constexpr int scan_buttons_end = 384;
inline constexpr int scan_keys_first = 512;
inline constexpr int scan_end = 768;

struct ConfigInput {
    std::unique_ptr<platform::InputSystem> system;
    platform::WindowHandle window = nullptr;

    // The last poll; the live states are consumed by the command scan, the held copies are not.
    platform::MouseState mouse{};
    platform::KeyboardState keyboard{};
    platform::PadState pad{};
    platform::PadState pad_held{};
    platform::JoystickState joystick{};
    platform::JoystickState joystick_held{};
    platform::DeviceCaps keyboard_caps{};
    platform::DeviceCaps mouse_caps{};
    platform::DeviceCaps joystick_caps{};

    int scan_position = scan_end;
};
