// Input devices that tests feed: they report whatever the public fields hold.
#pragma once

#include <vector>

#include "platform/input/input_system.h"

namespace platform {

class FakeInput final : public InputSystem {
public:
    // Becomes the current input system, and stops being it when destroyed.
    FakeInput();
    ~FakeInput() override;
    FakeInput(const FakeInput&) = delete;
    FakeInput& operator=(const FakeInput&) = delete;

    void press_key(uint8_t key) { keyboard.keys[key] = input_pressed; }
    void release_key(uint8_t key) { keyboard.keys[key] = 0; }

    void set_window(WindowHandle window) override { this->window = window; }
    bool acquire(InputDevice device) override;
    DeviceCaps caps(InputDevice device) const override;
    DeviceStatus read_keyboard(KeyboardState& out) override;
    DeviceStatus read_mouse(MouseState& out) override;
    int controller_count() override { return static_cast<int>(controllers.size()); }
    ControllerType controller_type(int index) override;
    bool open_joystick(int index) override;
    void close_joystick() override { opened_controller = -1; }
    bool joystick_open() const override { return opened_controller >= 0; }
    DeviceStatus poll_joystick() override;
    DeviceStatus read_joystick(JoystickState& out) override;
    bool read_pad(int index, PadState& out) override;
    void set_pad_rumble(int index, uint16_t low_frequency, uint16_t high_frequency) override;
    bool key_held_now(uint8_t key) const override { return (keyboard.keys[key] & input_pressed) != 0; }
    bool keyboard_focused() const override { return focused; }

    // The devices' state.
    KeyboardState keyboard{};
    MouseState mouse{};  // movement is consumed by a read, buttons stay
    DeviceCaps mouse_caps{3, 8, 0};
    std::vector<ControllerType> controllers;  // attached game controllers
    DeviceCaps joystick_caps{};               // of whichever controller is opened
    JoystickState joystick{};
    PadState pad{};  // pad 0
    bool pad_connected = false;
    bool focused = true;

    // Faults: a lost device reads as lost until acquired again; a failing joystick never reads.
    bool keyboard_lost = false;
    bool mouse_lost = false;
    bool joystick_lost = false;
    bool joystick_fails = false;

    // What the game did.
    WindowHandle window = nullptr;
    int opened_controller = -1;
    int acquire_count[3] = {};  // by InputDevice
    uint16_t rumble_low = 0;
    uint16_t rumble_high = 0;

private:
    bool keyboard_acquired_ = false;
    bool mouse_acquired_ = false;
};

}  // namespace platform
