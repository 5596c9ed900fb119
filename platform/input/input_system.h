// The input devices the game polls: the system keyboard and mouse, one game controller
// ("joystick") and the first pad read as a controller of the XInput kind. Keys are numbered by
// the system key codes of key_codes.h; joystick axes read -1000..1000. One implementation sits
// on SDL, another (fake_input.h) is fed by tests.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/window/window.h"

namespace platform {

inline constexpr int32_t joystick_axis_limit = 1000;
inline constexpr uint32_t pov_centred = 0xFFFFFFFFu;  // a hat at rest
inline constexpr uint8_t input_pressed = 0x80;        // the high bit of a pressed key or button

struct KeyboardState {
    uint8_t keys[256];  // by system key code
};

struct MouseState {
    int32_t x;  // movement since the last read
    int32_t y;
    int32_t z;  // wheel movement
    uint8_t buttons[8];  // 0 left, 1 right, 2 middle, 3 and 4 the side buttons
};

struct JoystickState {
    int32_t x, y, z;
    int32_t rx, ry, rz;
    int32_t sliders[2];
    uint32_t pov[4];  // hundredths of a degree clockwise from up, pov_centred at rest
    uint8_t buttons[128];
};

// Button word bits of a pad.
enum PadButton : uint16_t {
    pad_dpad_up = 0x0001,
    pad_dpad_down = 0x0002,
    pad_dpad_left = 0x0004,
    pad_dpad_right = 0x0008,
    pad_start = 0x0010,
    pad_back = 0x0020,
    pad_left_thumb = 0x0040,
    pad_right_thumb = 0x0080,
    pad_left_shoulder = 0x0100,
    pad_right_shoulder = 0x0200,
    pad_a = 0x1000,
    pad_b = 0x2000,
    pad_x = 0x4000,
    pad_y = 0x8000,
};

struct PadState {
    uint32_t packet;   // changes whenever the state changes
    uint16_t buttons;  // PadButton bits
    uint8_t left_trigger;   // 0..255
    uint8_t right_trigger;
    int16_t thumb_lx, thumb_ly;  // up and right positive
    int16_t thumb_rx, thumb_ry;
};

struct DeviceCaps {
    uint32_t axes;
    uint32_t buttons;
    uint32_t povs;
};

enum class InputDevice { keyboard, mouse, joystick };

enum class DeviceStatus {
    ok,
    input_lost,    // taken away (focus lost, unplugged): acquire again
    not_acquired,
    failed,
};

enum class ControllerType { joystick, gamepad, other };

class InputSystem {
public:
    virtual ~InputSystem() = default;

    // The window whose focus the keyboard and mouse follow: they read only while it has it.
    virtual void set_window(WindowHandle window) = 0;

    // Takes a device for reading; false when it cannot be taken now (no focus, no device).
    virtual bool acquire(InputDevice device) = 0;
    virtual DeviceCaps caps(InputDevice device) const = 0;

    virtual DeviceStatus read_keyboard(KeyboardState& out) = 0;
    virtual DeviceStatus read_mouse(MouseState& out) = 0;

    // Attached game controllers, in the order the system lists them.
    virtual int controller_count() = 0;
    virtual ControllerType controller_type(int index) = 0;
    // Opens one as the joystick, closing the one open before.
    virtual bool open_joystick(int index) = 0;
    virtual void close_joystick() = 0;
    virtual bool joystick_open() const = 0;
    // Brings the joystick's state up to date, then reads it.
    virtual DeviceStatus poll_joystick() = 0;
    virtual DeviceStatus read_joystick(JoystickState& out) = 0;

    // Pad 0..3; false (and out cleared) when that pad is not connected.
    virtual bool read_pad(int index, PadState& out) = 0;
    // Motor speeds 0..65535 until changed.
    virtual void set_pad_rumble(int index, uint16_t low_frequency, uint16_t high_frequency) = 0;

    // Whether the key is held now, whatever the window's focus; and whether the window has the
    // keyboard focus.
    virtual bool key_held_now(uint8_t key) const = 0;
    virtual bool keyboard_focused() const = 0;
};

// The devices of the system, on SDL; joysticks and pads need SDL's joystick subsystems, which
// this starts and stops.
std::unique_ptr<InputSystem> create_sdl_input();

// The input system that answers the key queries below: the one made last (tests install a fake).
InputSystem* current_input();
void set_current_input(InputSystem* input);

// The key held now, false when no input system exists.
bool input_key_held(uint8_t key);
// Whether the game window has the keyboard focus, false when no input system exists.
bool input_keyboard_focused();

}  // namespace platform
