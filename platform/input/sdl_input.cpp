// The input devices on SDL. Keyboard and mouse follow the game window's focus, as foreground
// devices do: without it they read as lost. A recognised game controller opened as the joystick
// is laid out as the classic pad of that era: X and Y the left stick, Z and Rz the right one,
// buttons 1-12 X, A, B, Y, LB, RB, LT, RT, Back, Start, left and right stick press, hat 0 the
// pad's cross. Other joysticks give their axes in the order X, Y, Z, Rz, Rx, Ry, slider 0 and 1.
// The keys the test hook's input script holds read as held, as the window's key state has them.
#include "platform/input/input_system.h"

#include <SDL.h>

#include <atomic>
#include <cstring>

#include "platform/input/key_codes.h"

namespace platform {

namespace {

// Sizes both pads_ and last_pad_, and bounds the index that pad_at accepts.
constexpr int max_pads = 4;
// Must match the number of targets listed in read_plain_joystick, because the axis count is
// clamped to it before that list is indexed.
constexpr int joystick_axis_slots = 8;
constexpr uint32_t rumble_duration_ms = 0xFFFF;  // the longest SDL keeps a rumble going

// SDL axes run from -32768 to 32767. Each sign has its own divisor so that both ends land exactly
// on plus or minus joystick_axis_limit, and 0 stays 0.
int32_t scale_axis(int32_t value)
{
    const int32_t scaled = value >= 0 ? value * joystick_axis_limit / 32767
                                      : value * joystick_axis_limit / 32768;
    return scaled;
}

// Angles are hundredths of a degree, clockwise from up: right and down together give 13500, or 135
// degrees. Combinations that point nowhere, such as up with down, fall to the default and read as
// centred.
uint32_t hat_angle(Uint8 hat)
{
    switch (hat) {
    case SDL_HAT_UP: return 0;
    case SDL_HAT_RIGHTUP: return 4500;
    case SDL_HAT_RIGHT: return 9000;
    case SDL_HAT_RIGHTDOWN: return 13500;
    case SDL_HAT_DOWN: return 18000;
    case SDL_HAT_LEFTDOWN: return 22500;
    case SDL_HAT_LEFT: return 27000;
    case SDL_HAT_LEFTUP: return 31500;
    default: return pov_centred;
    }
}

// Maps 0..32767 to 0..255, rounding down: 16384 gives 127 and 32767 gives 255. Negative values are
// cut to 0 first, as the cast would otherwise wrap them to large bytes.
uint8_t trigger_byte(Sint16 value)
{
    return static_cast<uint8_t>(value <= 0 ? 0 : value * 255 / 32767);
}

// Pad stick Y grows downwards on SDL and upwards on the pad state.
int16_t flip_axis(Sint16 value)
{
    // Negating -32768 gives 32768, which does not fit in 16 bits and would wrap back to full
    // deflection the wrong way, hence the special case.
    return static_cast<int16_t>(value == -32768 ? 32767 : -value);
}

// The classic pad's buttons 1-12 on a recognised controller.
constexpr SDL_GameControllerButton classic_buttons[] = {
    SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_Y, SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
    SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, SDL_CONTROLLER_BUTTON_INVALID,
    SDL_CONTROLLER_BUTTON_INVALID, SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
};
// Zero-based positions in classic_buttons, so the triggers are buttons 7 and 8. The list holds
// INVALID there because SDL reports triggers as axes; read_classic_pad tests these positions
// before it looks at the list.
constexpr int classic_left_trigger_button = 6;
constexpr int classic_right_trigger_button = 7;
// About half of the trigger's travel counts as a press.
constexpr Sint16 trigger_pressed_level = 16384;

// Serves two separate views of the controllers: one joystick opened by index through
// open_joystick, and up to four pads that pad_at finds and opens on demand. The same device may be
// open in both, since SDL counts the opens and each view closes its own. Keyboard and mouse must
// be acquired before they are read; wheel steps and device changes come in through an event watch
// and wait in atomics until the next read.
class SdlInput final : public InputSystem {
public:
    SdlInput()
    {
        // When this fails the object still serves keyboard and mouse, while controller_count,
        // open_joystick and pad_at answer as if no device were attached.
        subsystems_ = SDL_InitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER) == 0;
        if (subsystems_)
            SDL_AddEventWatch(&SdlInput::watch_event, this);
        set_current_input(this);
    }

    ~SdlInput() override
    {
        // Another object may have registered itself since, and its registration must stay.
        if (current_input() == this)
            set_current_input(nullptr);
        // After SDL_Quit the devices are gone already and must not be touched.
        if (!subsystems_ || SDL_WasInit(SDL_INIT_JOYSTICK) == 0)
            return;
        // The watch holds a raw pointer to this object, so it has to go before the members it
        // writes to. SDL finds it by function and pointer together, which must equal those given
        // in the constructor.
        SDL_DelEventWatch(&SdlInput::watch_event, this);
        close_joystick();
        for (SDL_GameController*& pad : pads_) {
            if (pad)
                SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK | SDL_INIT_GAMECONTROLLER);
    }

    void set_window(WindowHandle window) override { window_ = window; }

    // Keyboard and mouse can be acquired only while the game has the focus. If the focus goes
    // later, the next read reports input_lost once and drops the acquisition; reads after that say
    // not_acquired until the caller acquires again. The joystick keeps no such flag: it has to be
    // open and still attached.
    bool acquire(InputDevice device) override
    {
        switch (device) {
        case InputDevice::keyboard:
            keyboard_acquired_ = keyboard_focused();
            return keyboard_acquired_;
        case InputDevice::mouse:
            mouse_acquired_ = keyboard_focused();
            // SDL gives the movement since the previous call, so this call throws away what piled
            // up before the acquisition.
            if (mouse_acquired_)
                SDL_GetRelativeMouseState(nullptr, nullptr);  // start the movement afresh
            return mouse_acquired_;
        case InputDevice::joystick:
            return joystick_ != nullptr && SDL_JoystickGetAttached(joystick_);
        }
        return false;
    }

    DeviceCaps caps(InputDevice device) const override
    {
        switch (device) {
        // Covers the whole range of a uint8_t key code, not just the mapped keys.
        case InputDevice::keyboard: return {0, 256, 0};
        // The third axis is the wheel, which read_mouse returns in z.
        case InputDevice::mouse: return {3, 5, 0};
        case InputDevice::joystick: return joystick_caps_;
        }
        return {};
    }

    DeviceStatus read_keyboard(KeyboardState& out) override
    {
        // Cleared before any check, so a caller that ignores a failed status sees all keys
        // released.
        std::memset(&out, 0, sizeof out);
        if (!keyboard_acquired_)
            return DeviceStatus::not_acquired;
        if (!keyboard_focused()) {
            keyboard_acquired_ = false;
            return DeviceStatus::input_lost;
        }
        // SDL owns this array, which is indexed by scancode and changes as events are pumped; it
        // must not be freed.
        const Uint8* state = SDL_GetKeyboardState(nullptr);
        for (const KeyCode& entry : key_code_table()) {
            // Goes by the table, so keys without an entry never show up. Right Ctrl, for example,
            // sets keys[0x9D], that is 0x1D with the extended bit.
            if (state[entry.sdl_scancode] || script_key_held(entry.key))
                out.keys[entry.key] = input_pressed;
        }
        return DeviceStatus::ok;
    }

    DeviceStatus read_mouse(MouseState& out) override
    {
        std::memset(&out, 0, sizeof out);
        if (!mouse_acquired_)
            return DeviceStatus::not_acquired;
        if (!keyboard_focused()) {
            mouse_acquired_ = false;
            return DeviceStatus::input_lost;
        }
        int dx = 0;
        int dy = 0;
        // Also resets SDL's counters, so each movement is delivered once; a second reader would
        // take its share away from this one.
        SDL_GetRelativeMouseState(&dx, &dy);
        const Uint32 buttons = SDL_GetMouseState(nullptr, nullptr);
        out.x = dx;
        out.y = dy;
        // Takes and zeroes the total in one step. With a separate read and reset, a wheel event
        // arriving between the two would be lost.
        out.z = wheel_.exchange(0);
        // SDL numbers the middle button 2 and the right one 3, while the result has right before
        // middle, so the order is spelled out.
        constexpr int sdl_buttons[5] = {SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE,
            SDL_BUTTON_X1, SDL_BUTTON_X2};
        for (int i = 0; i < 5; ++i) {
            if (buttons & SDL_BUTTON(sdl_buttons[i]))
                out.buttons[i] = input_pressed;
        }
        return DeviceStatus::ok;
    }

    int controller_count() override { return subsystems_ ? SDL_NumJoysticks() : 0; }

    // A device with a controller mapping counts as a gamepad whatever type it declares. Of the
    // rest, those of unknown type pass as joysticks, and types such as wheels or guitars become
    // other.
    ControllerType controller_type(int index) override
    {
        if (SDL_IsGameController(index))
            return ControllerType::gamepad;
        switch (SDL_JoystickGetDeviceType(index)) {
        case SDL_JOYSTICK_TYPE_GAMECONTROLLER: return ControllerType::gamepad;
        case SDL_JOYSTICK_TYPE_UNKNOWN:
        case SDL_JOYSTICK_TYPE_FLIGHT_STICK:
        case SDL_JOYSTICK_TYPE_ARCADE_STICK:
        case SDL_JOYSTICK_TYPE_THROTTLE: return ControllerType::joystick;
        default: return ControllerType::other;
        }
    }

    // Closes the previous device first, so after a failure no joystick is open and the caps are
    // empty. A recognised controller that fails to open is not tried again as a plain joystick.
    bool open_joystick(int index) override
    {
        close_joystick();
        if (!subsystems_)
            return false;
        if (SDL_IsGameController(index)) {
            joystick_pad_ = SDL_GameControllerOpen(index);
            if (!joystick_pad_)
                return false;
            // Borrowed from the controller, which owns it; close_joystick therefore closes only
            // the controller in this case.
            joystick_ = SDL_GameControllerGetJoystick(joystick_pad_);
            // Describes the fixed classic layout of 4 axes, 12 buttons and one hat, whatever the
            // pad really has.
            joystick_caps_ = {4, std::size(classic_buttons), 1};
            return true;
        }
        joystick_ = SDL_JoystickOpen(index);
        if (!joystick_)
            return false;
        // These clamped counts are the loop limits in read_plain_joystick and keep it inside the
        // arrays of JoystickState: a device with 10 axes is used with its first 8.
        joystick_caps_.axes = clamp_count(SDL_JoystickNumAxes(joystick_), joystick_axis_slots);
        joystick_caps_.buttons = clamp_count(SDL_JoystickNumButtons(joystick_), 128);
        joystick_caps_.povs = clamp_count(SDL_JoystickNumHats(joystick_), 4);
        return true;
    }

    void close_joystick() override
    {
        // The order of the tests matters: with a controller open both pointers are set, and
        // closing the joystick too would release it twice.
        if (joystick_pad_)
            SDL_GameControllerClose(joystick_pad_);
        else if (joystick_)
            SDL_JoystickClose(joystick_);
        joystick_pad_ = nullptr;
        joystick_ = nullptr;
        joystick_caps_ = {};
    }

    bool joystick_open() const override { return joystick_ != nullptr; }

    // Refreshes SDL's device state. read_joystick does not do so itself and returns the values of
    // the latest update, so call this first when no event pump has run.
    DeviceStatus poll_joystick() override
    {
        if (!joystick_)
            return DeviceStatus::failed;
        SDL_JoystickUpdate();
        return SDL_JoystickGetAttached(joystick_) ? DeviceStatus::ok : DeviceStatus::input_lost;
    }

    DeviceStatus read_joystick(JoystickState& out) override
    {
        std::memset(&out, 0, sizeof out);
        // Zero is a real direction, straight up, so clearing the memory is not enough to leave the
        // hats neutral.
        for (uint32_t& pov : out.pov)
            pov = pov_centred;
        if (!joystick_)
            return DeviceStatus::failed;
        if (!SDL_JoystickGetAttached(joystick_))
            return DeviceStatus::input_lost;
        if (joystick_pad_)
            read_classic_pad(out);
        else
            read_plain_joystick(out);
        return DeviceStatus::ok;
    }

    bool read_pad(int index, PadState& out) override
    {
        std::memset(&out, 0, sizeof out);
        // Also checks the index, which makes the later access to last_pad_[index] valid.
        SDL_GameController* pad = pad_at(index);
        if (!pad)
            return false;
        auto button = [pad](SDL_GameControllerButton b, uint16_t bit) -> uint16_t {
            return SDL_GameControllerGetButton(pad, b) ? bit : 0;
        };
        out.buttons = button(SDL_CONTROLLER_BUTTON_DPAD_UP, pad_dpad_up) |
            button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, pad_dpad_down) |
            button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, pad_dpad_left) |
            button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT, pad_dpad_right) |
            button(SDL_CONTROLLER_BUTTON_START, pad_start) |
            button(SDL_CONTROLLER_BUTTON_BACK, pad_back) |
            button(SDL_CONTROLLER_BUTTON_LEFTSTICK, pad_left_thumb) |
            button(SDL_CONTROLLER_BUTTON_RIGHTSTICK, pad_right_thumb) |
            button(SDL_CONTROLLER_BUTTON_LEFTSHOULDER, pad_left_shoulder) |
            button(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, pad_right_shoulder) |
            button(SDL_CONTROLLER_BUTTON_A, pad_a) | button(SDL_CONTROLLER_BUTTON_B, pad_b) |
            button(SDL_CONTROLLER_BUTTON_X, pad_x) | button(SDL_CONTROLLER_BUTTON_Y, pad_y);
        out.left_trigger = trigger_byte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
        out.right_trigger = trigger_byte(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
        out.thumb_lx = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
        out.thumb_ly = flip_axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
        out.thumb_rx = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX);
        out.thumb_ry = flip_axis(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
        PadState& last = last_pad_[index];
        // The old packet number is copied in before the comparison so that only input differences
        // count. If the last packet was 7, pressing A gives 8, and further reads stay at 8 until
        // something changes.
        out.packet = last.packet;
        if (std::memcmp(&last, &out, sizeof out) != 0)
            out.packet = last.packet + 1;
        last = out;
        return true;
    }

    // Each call replaces the previous rumble, and zero strengths stop it. SDL ends it by itself
    // after 65535 ms, so a longer effect has to be set again.
    void set_pad_rumble(int index, uint16_t low_frequency, uint16_t high_frequency) override
    {
        if (SDL_GameController* pad = pad_at(index))
            SDL_GameControllerRumble(pad, low_frequency, high_frequency, rumble_duration_ms);
    }

    // Needs no acquisition and does not look at the focus, unlike read_keyboard. Codes without a
    // table entry read as released, even if the script holds them.
    bool key_held_now(uint8_t key) const override
    {
        const KeyCode* entry = key_code_for_key(key);
        if (!entry)
            return false;
        return SDL_GetKeyboardState(nullptr)[entry->sdl_scancode] != 0 || script_key_held(key);
    }

    // Headless drivers give no window the focus: there the game window counts as focused, as it
    // counts as the active window.
    bool keyboard_focused() const override
    {
        SDL_Window* focus = SDL_GetKeyboardFocus();
        // Until set_window has given a window, any window of the program with the keyboard focus
        // is enough.
        return window_ ? focus == window_ || is_active_window(window_) : focus != nullptr;
    }

private:
    // SDL reports errors as negative counts, which become 0 here; the cast alone would turn them
    // into huge limits.
    static uint32_t clamp_count(int count, uint32_t limit)
    {
        if (count < 0)
            return 0;
        return static_cast<uint32_t>(count) < limit ? static_cast<uint32_t>(count) : limit;
    }

    // Wheel steps and device changes arrive only as events; the watch sees them without taking
    // them from the window's queue.
    static int SDLCALL watch_event(void* self_pointer, SDL_Event* event)
    {
        // SDL may call this on a thread other than the reader's, so it touches only atomic
        // members. It sets a flag instead of opening devices, leaving that work to the next
        // pad_at. SDL ignores the result of a watch.
        auto* self = static_cast<SdlInput*>(self_pointer);
        switch (event->type) {
        case SDL_MOUSEWHEEL:
            self->wheel_ += event->wheel.y * 120;  // one notch, as the wheel axis counts it
            break;
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
            self->pads_changed_ = true;
            break;
        default:
            break;
        }
        return 1;
    }

    // Y keeps SDL's direction, growing downwards; only the pad state of read_pad flips it.
    void read_classic_pad(JoystickState& out) const
    {
        auto axis = [this](SDL_GameControllerAxis a) {
            return scale_axis(SDL_GameControllerGetAxis(joystick_pad_, a));
        };
        out.x = axis(SDL_CONTROLLER_AXIS_LEFTX);
        out.y = axis(SDL_CONTROLLER_AXIS_LEFTY);
        out.z = axis(SDL_CONTROLLER_AXIS_RIGHTX);
        out.rz = axis(SDL_CONTROLLER_AXIS_RIGHTY);
        for (size_t i = 0; i < std::size(classic_buttons); ++i) {
            bool down = false;
            if (i == classic_left_trigger_button || i == classic_right_trigger_button) {
                const auto trigger = i == classic_left_trigger_button ? SDL_CONTROLLER_AXIS_TRIGGERLEFT
                                                                      : SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
                down = SDL_GameControllerGetAxis(joystick_pad_, trigger) >= trigger_pressed_level;
            } else {
                down = SDL_GameControllerGetButton(joystick_pad_, classic_buttons[i]) != 0;
            }
            out.buttons[i] = down ? input_pressed : 0;
        }
        // Builds the same bit mask a real hat gives, so hat_angle serves both layouts: up and left
        // pressed together make 31500.
        Uint8 hat = SDL_HAT_CENTERED;
        if (SDL_GameControllerGetButton(joystick_pad_, SDL_CONTROLLER_BUTTON_DPAD_UP))
            hat |= SDL_HAT_UP;
        if (SDL_GameControllerGetButton(joystick_pad_, SDL_CONTROLLER_BUTTON_DPAD_DOWN))
            hat |= SDL_HAT_DOWN;
        if (SDL_GameControllerGetButton(joystick_pad_, SDL_CONTROLLER_BUTTON_DPAD_LEFT))
            hat |= SDL_HAT_LEFT;
        if (SDL_GameControllerGetButton(joystick_pad_, SDL_CONTROLLER_BUTTON_DPAD_RIGHT))
            hat |= SDL_HAT_RIGHT;
        out.pov[0] = hat_angle(hat);
    }

    void read_plain_joystick(JoystickState& out) const
    {
        // Position i receives SDL axis i, so Rz comes before Rx. Axes that the device lacks keep
        // the 0 set by read_joystick.
        int32_t* slots[joystick_axis_slots] = {&out.x, &out.y, &out.z, &out.rz, &out.rx, &out.ry,
            &out.sliders[0], &out.sliders[1]};
        for (uint32_t i = 0; i < joystick_caps_.axes; ++i)
            *slots[i] = scale_axis(SDL_JoystickGetAxis(joystick_, static_cast<int>(i)));
        for (uint32_t i = 0; i < joystick_caps_.buttons; ++i)
            out.buttons[i] = SDL_JoystickGetButton(joystick_, static_cast<int>(i)) ? input_pressed : 0;
        for (uint32_t i = 0; i < joystick_caps_.povs; ++i)
            out.pov[i] = hat_angle(SDL_JoystickGetHat(joystick_, static_cast<int>(i)));
    }

    // The index-th attached game controller, opened once and kept while attached.
    SDL_GameController* pad_at(int index)
    {
        if (!subsystems_ || index < 0 || index >= max_pads)
            return nullptr;
        // The exchange stands first so that the first scan also uses up a pending flag; the other
        // way round, a second scan would follow at once. Clearing the flag before scanning keeps a
        // change that arrives meanwhile for the next call.
        if (pads_changed_.exchange(false) || !pads_scanned_)
            rescan_pads();
        SDL_GameController* pad = pads_[index];
        // Catches a pad that went away before its removal event was seen. After the rescan the
        // slot may be empty or hold a pad that moved down.
        if (pad && !SDL_GameControllerGetAttached(pad)) {
            rescan_pads();
            pad = pads_[index];
        }
        return pad;
    }

    // Closes and reopens everything, filling the slots from 0 in SDL's device order. When the pad
    // in slot 0 leaves, the one in slot 1 takes its place, so handles from pad_at must not be kept
    // across calls.
    void rescan_pads()
    {
        pads_scanned_ = true;
        for (SDL_GameController*& pad : pads_) {
            if (pad)
                SDL_GameControllerClose(pad);
            pad = nullptr;
        }
        int found = 0;
        const int count = SDL_NumJoysticks();
        // i counts all joysticks and found only controllers: with a plain joystick at 0 and a pad
        // at 1, the pad gets slot 0.
        for (int i = 0; i < count && found < max_pads; ++i) {
            if (SDL_IsGameController(i))
                pads_[found++] = SDL_GameControllerOpen(i);
        }
    }

    bool subsystems_ = false;
    WindowHandle window_ = nullptr;
    bool keyboard_acquired_ = false;
    bool mouse_acquired_ = false;
    // Wheel movement not yet read, 120 to a notch; written by watch_event and emptied by
    // read_mouse.
    std::atomic<int32_t> wheel_{0};
    std::atomic<bool> pads_changed_{false};
    bool pads_scanned_ = false;
    // Owned only while joystick_pad_ is null; otherwise it belongs to that controller.
    SDL_Joystick* joystick_ = nullptr;
    SDL_GameController* joystick_pad_ = nullptr;
    DeviceCaps joystick_caps_{};
    SDL_GameController* pads_[max_pads] = {};
    // The previous result for each slot, kept to tell whether the packet number must rise.
    PadState last_pad_[max_pads] = {};
};

}  // namespace

// The caller owns the object, but the constructor has already made it the current input;
// destroying it withdraws that.
std::unique_ptr<InputSystem> create_sdl_input()
{
    return std::make_unique<SdlInput>();
}

}  // namespace platform
