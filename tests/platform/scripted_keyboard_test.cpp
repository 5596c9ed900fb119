// Keys held by the input script reach the keyboard device, as the game's command and held-key
// reads take them from there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/input/input_system.h"
#include "platform/window/window.h"
#include "support/temp_dir.h"

namespace {

constexpr uint8_t key_a = 0x1E;
constexpr uint8_t key_s = 0x1F;
constexpr uint8_t key_left_ctrl = 0x1D;

// The script's messages have no window to go to; the held state is what the test reads.
void pump()
{
    for (platform::WindowMessage message; platform::peek_message(message);) {
    }
}

// The window's pump looks for the script once in a process, at its first call: this is the only
// test of the executable that pumps messages. A plain window without GL stands for the game's
// (the GL driver would leak at exit).
class ScriptedKeyboard : public testing::Test {
protected:
    void SetUp() override
    {
        setenv("DEEPFIELD_INPUT_SCRIPT", script_.string().c_str(), 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        window_ = SDL_CreateWindow("keys", 0, 0, 64, 64, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr);
        input_ = platform::create_sdl_input();
        input_->set_window(window_);
        pump();
    }

    void TearDown() override
    {
        input_.reset();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        unsetenv("DEEPFIELD_INPUT_SCRIPT");
    }

    void write(const char* lines) const
    {
        std::ofstream(script_, std::ios::binary | std::ios::app) << lines;
    }

    bool device_reads_held(uint8_t key)
    {
        platform::KeyboardState state{};
        if (!input_->acquire(platform::InputDevice::keyboard) ||
            input_->read_keyboard(state) != platform::DeviceStatus::ok)
            return false;
        return (state.keys[key] & platform::input_pressed) != 0;
    }

    test_support::TempDir dir_;
    std::filesystem::path script_ = dir_.path() / "input.txt";
    platform::WindowHandle window_ = nullptr;
    std::unique_ptr<platform::InputSystem> input_;
};

TEST_F(ScriptedKeyboard, TheDeviceAndTheHeldKeyQueryFollowTheScriptsPressesReleasesAndTaps)
{
    EXPECT_FALSE(device_reads_held(key_a));

    // A press ends what one pump reads: the release waits for the next pump.
    write("key down 0x1E\nkey down 0x1D\nkey up 0x1E\n");
    pump();
    EXPECT_TRUE(device_reads_held(key_a));
    EXPECT_TRUE(platform::input_key_held(key_a));
    EXPECT_FALSE(device_reads_held(key_s)) << "a key the script never pressed";

    pump();
    EXPECT_TRUE(device_reads_held(key_left_ctrl));
    pump();
    EXPECT_FALSE(device_reads_held(key_a));
    EXPECT_FALSE(platform::input_key_held(key_a));
    EXPECT_TRUE(platform::input_key_held(key_left_ctrl)) << "still held";

    // A tap pressed and released between two readings reads as held once, by either reader.
    struct Reader {
        const char* name;
        std::function<bool()> held;
    };
    const Reader readers[] = {
        {"device", [this] { return device_reads_held(key_s); }},
        {"held-key query", [] { return platform::input_key_held(key_s); }},
    };
    for (const Reader& reader : readers) {
        write("key down 0x1F\nkey up 0x1F\n");
        pump();
        pump();
        EXPECT_TRUE(reader.held()) << reader.name;
        EXPECT_FALSE(reader.held()) << reader.name << ": the tap shows once";
    }
}

}  // namespace
