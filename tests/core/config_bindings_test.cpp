/*
 * Checks how typed binding text becomes a command table and how device state read through that
 * table comes back as commands. The first two tests need no store: they cover splitting the text
 * and the key name table. The rest share a fixture whose store runs on defaults in a temporary
 * folder and reads a fake device set. A test sets fields on the fake, polls the store, and
 * compares commands, axes or printed names with literals. The chosen controller decides which
 * button table and device count, so it is set before the controller is opened.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "platform/input/fake_input.h"
#include "support/temp_dir.h"

namespace {

using platform::ControllerType;
using platform::input_pressed;

// The modifiers come out as flags and the remainder as the name, whatever the letter case. Both
// '+' and '_' separate parts, so "ctrl_alt+F1" gives ctrl, alt and "F1". A space does not
// separate, which keeps "BUTTON 5" whole. Text made of separators alone gives an empty name, not
// an error.
TEST(BindingText, SplitsIntoModifiersAndKeyName)
{
    struct Case {
        const char* text;
        bool shift, ctrl, alt;
        const char* name;
    };
    const Case cases[] = {
        {"SHIFT+A", true, false, false, "A"},
        {"ctrl_alt+F1", false, true, true, "F1"},
        {"Shift+Ctrl+Alt+DEL", true, true, true, "DEL"},
        {"SHIFT+;", true, false, false, ";"},
        {"NUM+", false, false, false, "NUM+"},        // keypad plus keeps its '+'
        {"SHIFT+NUM+", true, false, false, "NUM+"},
        {"A+", false, false, false, "A"},
        {"A+B", false, false, false, "B"},            // the last name wins
        {"ALT", false, false, true, ""},
        {"BUTTON 5", false, false, false, "BUTTON 5"},
        {"++__", false, false, false, ""},
        {"", false, false, false, ""},
    };
    for (const Case& c : cases) {
        const BindingKey key = ConfigMgr::splitBindingText(c.text);
        EXPECT_EQ(key.shift, c.shift) << c.text;
        EXPECT_EQ(key.ctrl, c.ctrl) << c.text;
        EXPECT_EQ(key.alt, c.alt) << c.text;
        EXPECT_STREQ(key.name, c.name) << c.text;
    }
    // An overlong name is cut, not refused: 1000 characters in, 254 out.
    const std::string long_name(1000, 'K');
    EXPECT_EQ(std::strlen(ConfigMgr::splitBindingText(long_name.c_str()).name), 254u);
}

TEST(KeyNames, NamesAndCodesAgree)
{
    EXPECT_STREQ(key_name(0x37), "NUM*");
    EXPECT_STREQ(key_name(0xC8), "UP");
    // A code without a name, 0x54, and one outside the 256 codes, 300, both give an empty string,
    // so callers can read the result without a null check. The reverse lookup answers -1 for an
    // unknown name and ignores letter case.
    EXPECT_STREQ(key_name(0x54), "");
    EXPECT_STREQ(key_name(300), "");
    EXPECT_EQ(key_by_name("num*"), 0x37);
    EXPECT_EQ(key_by_name(";"), 0x27);
    EXPECT_EQ(key_by_name("rwin"), 0xDC);
    EXPECT_EQ(key_by_name("NOPE"), -1);
    // The total guards the whole table: a name dropped or added by accident changes the count even
    // if the spot checks above still pass.
    int named = 0;
    for (int code = 0; code < 256; ++code)
        named += *key_name(code) != 0;
    EXPECT_EQ(named, 106);
}

// The store on defaults in a temporary folder, with fake devices.
class ConfigInput : public ::testing::Test {
protected:
    // Defaults go in before the devices, so the binding tables are filled when the first poll
    // happens. The raw pointer is taken before the move because the unique_ptr is empty
    // afterwards. The axis count of 4 and the single hat set here are what later tests read back
    // through the store.
    void SetUp() override
    {
        ASSERT_TRUE(config.setupDefaults());
        auto devices = std::make_unique<platform::FakeInput>();
        fake = devices.get();
        fake->controllers = {ControllerType::joystick};
        fake->joystick_caps = {4, 12, 1};
        ASSERT_TRUE(config.initInput(nullptr, std::move(devices)));
    }

    // The kind must be set first, because opening picks the attached controller by the kind chosen
    // at that moment.
    void use_controller(int controller)
    {
        config.setController(controller);
        config.openJoystick();
    }

    std::string binding_of(int command) const
    {
        char text[256];
        const char* found = config.bindingText(command, text, sizeof text);
        return found ? found : "<none>";
    }

    // Every command of one poll.
    std::string poll_all()
    {
        // pollCommand reads the devices and gives the first command, nextCommand gives the others,
        // and 0 ends the list. Each number is followed by a space, so A and F5 both bound to 35
        // read as "35 35 ".
        std::string out;
        for (int c = config.pollCommand(); c != 0; c = config.nextCommand())
            out += std::to_string(c) + " ";
        return out;
    }

    // Members are built in this order and destroyed in reverse. The folder must exist before it
    // becomes the working directory, and the store goes away before either of them.
    test_support::TempDir dir;
    test_support::ScopedWorkingDir in_dir{dir.path()};
    CustomizedConfig config;
    // Not owned here: SetUp hands the object to the store, and this pointer only lets a test
    // change device state between polls.
    platform::FakeInput* fake = nullptr;
};

// The printed form is normalised: upper case, modifiers in the order SHIFT, CTRL, ALT, joined by
// '+'. So "ctrl+alt+j" prints as "CTRL+ALT+J". Joystick buttons are accepted from 1 to 128, and
// both 0 and 129 leave nothing to print.
TEST_F(ConfigInput, BindingsParseAndPrintBack)
{
    struct Case {
        int command;
        const char* text;
        int controller;
        const char* printed;
    };
    const Case cases[] = {
        {41, "SHIFT+A", controller_mouse, "SHIFT+A"},
        {60, "ctrl+alt+j", controller_mouse, "CTRL+ALT+J"},
        {61, "SHIFT+CTRL+ALT+F1", controller_mouse, "SHIFT+CTRL+ALT+F1"},
        {62, "NUM*", controller_mouse, "NUM*"},
        {63, "shift+num+", controller_mouse, "SHIFT+NUM+"},
        {64, "SHIFT", controller_mouse, "SHIFT"},         // a modifier alone: scan code 0
        {48, "MBUTTON03", controller_mouse, "MBUTTON03"},
        {26, "BUTTON 5", controller_joystick, "BUTTON 5"},
        {108, "BUTTON 7", controller_gamepad, "BUTTON 7"},
        {27, "BUTTON 128", controller_joystick, "BUTTON 128"},
        {28, "BUTTON 0", controller_joystick, "<none>"},
        {29, "BUTTON 129", controller_joystick, "<none>"},
        {30, "MBUTTON8", controller_mouse, "<none>"},
        {112, "XBOX LB", controller_pad, "<none>"},      // pad bindings have no text
        {65, "NOSUCHKEY", controller_mouse, "<none>"},
    };
    // The store is not reset between rows, so each row uses a command of its own. The controller
    // is set before printing because button text is looked up in the table of the current
    // controller.
    for (const Case& c : cases) {
        config.parseBinding(c.command, c.text);
        config.setController(c.controller);
        EXPECT_EQ(binding_of(c.command), c.printed) << c.text;
    }
}

// The text is identical for both commands, so it is the command number that picks the table.
// Button 13 can therefore serve 108 on a gamepad and 26 on a joystick without one replacing the
// other.
TEST_F(ConfigInput, ButtonBindingsSplitBetweenJoystickAndGamepad)
{
    config.parseBinding(108, "BUTTON 13");
    config.parseBinding(26, "BUTTON 13");
    config.setController(controller_gamepad);
    EXPECT_EQ(binding_of(108), "BUTTON 13");
    EXPECT_EQ(binding_of(26), "<none>");
    config.setController(controller_joystick);
    EXPECT_EQ(binding_of(26), "BUTTON 13");
    EXPECT_EQ(binding_of(108), "<none>");
}

// Parsing a new key does not release the old one. With A (0x1E) and F5 (0x3F) both held, the
// command is reported once for each key.
TEST_F(ConfigInput, RebindingAddsToWhatIsBound)
{
    config.parseBinding(35, "F5");  // StrafeLeft was A
    fake->press_key(0x1E);
    fake->press_key(0x3F);
    EXPECT_EQ(poll_all(), "35 35 ");
}

// Two places hold a binding: the row with its text, and the key table that polling and printing
// use. Parsing updates the row's text too, so what is later saved matches what was bound. When two
// rows claim one key, only the key table changes owner.
TEST_F(ConfigInput, ParsingStoresTheTextInTheBinding)
{
    config.parseBinding(33, "UP");
    for (int i = 0; i < config.bindingCount(); ++i) {
        if (config.binding(i).command == 33) {
            EXPECT_STREQ(config.binding(i).text, "UP");
        }
    }
    // PitchLeft and Run share SHIFT+W; the later row owns the key, PitchLeft keeps its text.
    EXPECT_EQ(binding_of(43), "<none>");
    EXPECT_EQ(binding_of(50), "SHIFT+W");
}

// Modifiers must match exactly: Ctrl+A finds nothing and does not fall back to the 35 of plain A.
// Left and right Shift (0x2A and 0x36) count as the same modifier, and a modifier held alone
// reports nothing here.
TEST_F(ConfigInput, KeysReportTheirCommandOncePerPoll)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> held;
        const char* commands;
    };
    const Case cases[] = {
        {"A", {0x1E}, "35 "},
        {"Shift+A", {0x2A, 0x1E}, "41 "},
        {"right Shift+A", {0x36, 0x1E}, "41 "},
        {"Ctrl+A (unbound)", {0x1D, 0x1E}, ""},
        {"Shift alone", {0x2A}, ""},
        {"Shift+W", {0x2A, 0x11}, "50 "},
        {"Shift+;", {0x36, 0x27}, "54 "},
        {"W and S", {0x11, 0x1F}, "33 34 "},
        {"unbound key", {0x23}, ""},
    };
    for (const Case& c : cases) {
        // Keys stay held on the fake until cleared, so without this a row would also see the keys
        // of the row before.
        fake->keyboard = {};
        for (uint8_t key : c.held)
            fake->press_key(key);
        EXPECT_EQ(poll_all(), c.commands) << c.name;
        // A second poll with the key still down gives the same answer: commands follow the held
        // state, not the moment of pressing.
        EXPECT_EQ(poll_all(), c.commands) << c.name << ", next frame";
    }
}

TEST_F(ConfigInput, MouseButtonsReportTheirCommand)
{
    fake->mouse.buttons[0] = input_pressed;
    EXPECT_EQ(poll_all(), "32 ");
    fake->mouse_caps.buttons = 0;  // a button the mouse does not have
    config.initInput(nullptr, nullptr);
    EXPECT_EQ(poll_all(), "32 ");
}

// The same two physical buttons are held throughout. They mean 17 and 25 in the joystick table, 98
// and 100 in the gamepad table, and nothing for the other settings.
TEST_F(ConfigInput, ControllerSettingDecidesWhichButtonTableReports)
{
    fake->joystick.buttons[0] = input_pressed;  // BUTTON 1
    fake->joystick.buttons[8] = input_pressed;  // BUTTON 9
    struct Case {
        int controller;
        const char* commands;
    };
    const Case cases[] = {
        {controller_none, ""},
        {controller_joystick, "17 25 "},
        {controller_mouse, ""},
        {controller_gamepad, "98 100 "},
        {controller_pad, ""},
    };
    for (const Case& c : cases) {
        use_controller(c.controller);
        EXPECT_EQ(poll_all(), c.commands) << c.controller;
        // Raw button state does not depend on the binding tables: button 0 reads as down even for
        // the none and mouse settings, which report no command. Pad mode is excepted because it
        // looks at the pad's own buttons, and none is held there.
        EXPECT_TRUE(config.isButtonDown(0) || c.controller == controller_pad) << c.controller;
    }
    use_controller(controller_gamepad);
    EXPECT_TRUE(config.isCommandButtonDown(98));
    EXPECT_FALSE(config.isCommandButtonDown(96));
    // Indexes outside the button range answer false, so callers need not check them first.
    EXPECT_FALSE(config.isButtonDown(200));
    EXPECT_FALSE(config.isButtonDown(-1));
}

// With X and Y both held, only X's 114 is reported, yet direct queries still see Y. Triggers are
// handled apart from the buttons: both can report in one poll, and a pull of 1 is already enough.
TEST_F(ConfigInput, PadReportsOneButtonPerPoll)
{
    use_controller(controller_pad);
    fake->pad_connected = true;
    fake->pad.buttons = platform::pad_x | platform::pad_y;
    EXPECT_EQ(poll_all(), "114 ");
    EXPECT_TRUE(config.isButtonDown(15));  // the held copy still shows Y
    EXPECT_TRUE(config.isCommandButtonDown(118));
    EXPECT_FALSE(config.isCommandButtonDown(121));  // triggers are not buttons here
    fake->pad = {};
    fake->pad.left_trigger = 200;
    fake->pad.right_trigger = 1;
    EXPECT_EQ(poll_all(), "121 116 ");
    fake->pad = {};
    fake->pad.buttons = platform::pad_dpad_up;  // no binding
    EXPECT_EQ(poll_all(), "");
    // The A bit is set while the pad is disconnected, so the empty result shows that the
    // connection is checked before the button bits count.
    fake->pad_connected = false;
    fake->pad.buttons = platform::pad_a;
    EXPECT_EQ(poll_all(), "");
}

// Pad sticks are scaled by 1000/32768 and truncated, with the vertical axes negated. So 32767
// gives 999 and not 1000, 16384 on the left vertical gives -500, and -100 on the right vertical
// gives 3.
TEST_F(ConfigInput, AxesScaleByController)
{
    use_controller(controller_pad);
    fake->pad_connected = true;
    fake->pad.thumb_lx = -32768;
    fake->pad.thumb_ly = 16384;
    fake->pad.thumb_rx = 32767;
    fake->pad.thumb_ry = -100;
    config.pollDevices();
    EXPECT_EQ(config.getAxis(0), -1000);
    EXPECT_EQ(config.getAxis(1), -500);
    EXPECT_EQ(config.getAxis(2), 999);
    EXPECT_EQ(config.getAxis(3), 3);
    EXPECT_EQ(config.getAxis(4), 0);

    use_controller(controller_joystick);
    fake->joystick.x = 10;
    fake->joystick.y = -20;
    fake->joystick.z = 30;
    fake->joystick.rz = -40;
    fake->joystick.sliders[0] = 500;
    config.pollDevices();
    // Joystick values pass through unscaled. Index 3 holds rz and index 6 the first slider; the
    // axes left at zero on the fake read as 0.
    const int expected[] = {10, -20, 30, -40, 0, 0, 500, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(config.getAxis(i), expected[i]) << i;
    EXPECT_EQ(config.joystickAxisCount(), 4);
}

// Angles are in hundredths of a degree, and a turn is the fraction of a full circle: 9000 / 36000
// = 0.25. A centred hat reads as -1, since 0 is a real direction.
TEST_F(ConfigInput, HatsReadAsAnglesAndTurns)
{
    use_controller(controller_joystick);
    fake->joystick.pov[0] = 9000;
    config.pollDevices();
    EXPECT_EQ(config.joystickPovCount(), 1);
    EXPECT_EQ(config.povAngle(0), 9000);
    EXPECT_EQ(config.povAngle(1), -1);  // the joystick has one hat
    EXPECT_EQ(config.povAngle(-1), -1);
    EXPECT_FLOAT_EQ(config.hatTurn(), 0.25f);
    // There is no pollDevices call between this change and the next check, so hatTurn has to fetch
    // the device state itself.
    fake->joystick.pov[0] = platform::pov_centred;
    EXPECT_FLOAT_EQ(config.hatTurn(), -1.0f);
    fake->joystick_fails = true;
    // Direction 0 would read as 0.0, so the -1 below can only come from the failed read.
    fake->joystick.pov[0] = 0;
    EXPECT_FLOAT_EQ(config.hatTurn(), -1.0f);
}

// The wheel value is the movement seen by the latest poll, not a running total. A second poll
// without new movement therefore returns it to 0.
TEST_F(ConfigInput, MouseWheelNeedsAThirdAxis)
{
    fake->mouse.z = 120;
    config.pollDevices();
    EXPECT_EQ(config.mouseWheel(), 120);
    config.pollDevices();
    EXPECT_EQ(config.mouseWheel(), 0);
}

// Reacquiring happens inside the poll that finds the loss, so the held key and button still arrive
// in that same poll and no frame of input is dropped.
TEST_F(ConfigInput, LostDevicesAreTakenAgain)
{
    use_controller(controller_joystick);
    fake->press_key(0x1E);
    fake->keyboard_lost = true;
    fake->mouse_lost = true;
    fake->joystick_lost = true;
    fake->joystick.buttons[1] = input_pressed;
    EXPECT_EQ(poll_all(), "18 35 ");
    EXPECT_FALSE(fake->keyboard_lost);
    EXPECT_FALSE(fake->mouse_lost);
}

// A failed read clears the joystick state instead of keeping old values. Otherwise a button held
// when the device failed would stay pressed.
TEST_F(ConfigInput, AJoystickThatCannotBeReadReadsAsNothing)
{
    use_controller(controller_joystick);
    fake->joystick.buttons[0] = input_pressed;
    fake->joystick.x = 700;
    fake->joystick_fails = true;
    EXPECT_FALSE(config.pollDevices());
    EXPECT_EQ(config.getAxis(0), 0);
    EXPECT_FALSE(config.isButtonDown(0));
    EXPECT_EQ(poll_all(), "");
}

// The key remains held on the fake the whole time. Without focus it must not show; once focus
// returns, the lost keyboard is taken again and the key reports without a new press.
TEST_F(ConfigInput, WithoutFocusNothingIsPressed)
{
    fake->press_key(0x1E);
    fake->focused = false;
    fake->keyboard_lost = true;
    EXPECT_EQ(poll_all(), "");
    fake->focused = true;
    EXPECT_EQ(poll_all(), "35 ");
}

// Of several controllers of the wanted kind the last one is opened: with gamepads at 0 and 2 the
// answer is 2. If none matches, the first controller of whatever kind is used, and -1 means none
// is attached.
TEST_F(ConfigInput, TheControllerOfTheChosenKindIsOpened)
{
    struct Case {
        std::vector<ControllerType> attached;
        int controller;
        int opened;
    };
    const Case cases[] = {
        {{ControllerType::gamepad, ControllerType::joystick, ControllerType::gamepad}, controller_joystick, 1},
        {{ControllerType::gamepad, ControllerType::joystick, ControllerType::gamepad}, controller_gamepad, 2},
        {{ControllerType::gamepad, ControllerType::joystick}, controller_mouse, 0},
        {{ControllerType::other}, controller_joystick, 0},
        {{}, controller_joystick, -1},
    };
    // The order of rows matters: the last one leaves no controller attached, and the checks after
    // the loop rely on that.
    for (const Case& c : cases) {
        fake->controllers = c.attached;
        use_controller(c.controller);
        EXPECT_EQ(fake->opened_controller, c.opened) << c.controller;
    }
    EXPECT_EQ(config.joystickAxisCount(), 0);
    EXPECT_EQ(poll_all(), "");
}

// Mouse and joystick buttons take precedence over a held key, and modifiers alone are not yet an
// input. Numbering differs by device: mouse index 1 prints as "MBUTTON01", joystick index 2 as
// "BUTTON 3". In pad mode a held joystick button is ignored.
TEST_F(ConfigInput, PressedInputIsNamedForRebinding)
{
    struct Case {
        int controller;
        std::vector<uint8_t> keys;
        int mouse_button;
        int joystick_button;
        uint16_t pad_buttons;
        uint8_t left_trigger;
        const char* name;
    };
    const Case cases[] = {
        {controller_mouse, {0x2A, 0x1D, 0x38, 0x1E}, -1, -1, 0, 0, "SHIFT+CTRL+ALT+A"},
        {controller_mouse, {0x2A}, -1, -1, 0, 0, "<none>"},
        {controller_mouse, {0x54, 0xC8}, -1, -1, 0, 0, "UP"},  // keys without a name are passed
        {controller_mouse, {0x1E}, 1, -1, 0, 0, "MBUTTON01"},
        {controller_joystick, {0x1E}, -1, 2, 0, 0, "BUTTON 3"},
        {controller_pad, {}, -1, 2, platform::pad_a | platform::pad_back, 0, "XBOX BACK"},
        {controller_pad, {}, -1, 2, 0, 9, "XBOX LT"},
        {controller_pad, {}, -1, 2, 0, 0, "<none>"},
    };
    for (const Case& c : cases) {
        use_controller(c.controller);
        // Clear the devices after switching controller, so each row starts from nothing held. No
        // poll follows, as pressedInputText reads the devices itself.
        fake->keyboard = {};
        fake->mouse = {};
        fake->joystick = {};
        fake->pad = {};
        fake->pad_connected = true;
        for (uint8_t key : c.keys)
            fake->press_key(key);
        if (c.mouse_button >= 0)
            fake->mouse.buttons[c.mouse_button] = input_pressed;
        if (c.joystick_button >= 0)
            fake->joystick.buttons[c.joystick_button] = input_pressed;
        fake->pad.buttons = c.pad_buttons;
        fake->pad.left_trigger = c.left_trigger;
        char text[256];
        const char* name = config.pressedInputText(text, sizeof text);
        EXPECT_STREQ(name ? name : "<none>", c.name);
    }
}

// A store without devices can still be polled. pollDevices returns true here because there was
// nothing to read, unlike a joystick whose read fails, and the values are the neutral ones.
TEST_F(ConfigInput, NoDevicesMeansNoInput)
{
    CustomizedConfig bare;
    EXPECT_FALSE(bare.initInput(nullptr, nullptr));
    EXPECT_TRUE(bare.pollDevices());
    EXPECT_EQ(bare.pollCommand(), 0);
    EXPECT_EQ(bare.getAxis(0), 0);
    EXPECT_FLOAT_EQ(bare.hatTurn(), -1.0f);
}

}  // namespace
