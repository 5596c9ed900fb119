// One frame of input: poll every device and map what is pressed to commands. The path uses
// only fixed-size state, so it allocates nothing per frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/config_mgr.h"
#include "platform/input/fake_input.h"
#include "shell/controller_input.h"
#include "shell/key_input.h"
#include "support/temp_dir.h"

namespace {

void poll_and_map_commands(benchmark::State& state)
{
    test_support::TempDir dir;
    // Declared after the directory, so it is destroyed first, before the directory it points at.
    test_support::ScopedWorkingDir in_dir(dir.path());
    CustomizedConfig config;
    config.setupDefaults();
    auto devices = std::make_unique<platform::FakeInput>();
    // Ownership of the devices moves into config below; this reference still reaches the fake
    // afterwards, to set its state.
    platform::FakeInput& fake = *devices;
    fake.controllers = {platform::ControllerType::joystick};
    fake.joystick_caps = {4, 12, 2};
    config.setController(static_cast<int>(state.range(0)));
    config.initInput(nullptr, std::move(devices));
    fake.pad_connected = true;
    // Keys, mouse, joystick and pad each get something pressed before the timed loop, so whichever
    // controller the argument selects has input waiting and no iteration pays for the set-up.
    fake.press_key(0x2A);
    fake.press_key(0x1E);
    fake.press_key(0x11);
    fake.mouse.buttons[0] = platform::input_pressed;
    fake.joystick.buttons[1] = platform::input_pressed;
    fake.pad.buttons = platform::pad_x;
    for (auto _ : state) {
        int commands = 0;
        // pollCommand starts the walk over the pressed commands and nextCommand continues it; a
        // zero ends it.
        for (int c = config.pollCommand(); c != 0; c = config.nextCommand())
            ++commands;
        benchmark::DoNotOptimize(commands);
        benchmark::DoNotOptimize(config.getAxis(0));
        benchmark::DoNotOptimize(config.isCommandButtonDown(98));
    }
}
BENCHMARK(poll_and_map_commands)->Arg(controller_joystick)->Arg(controller_mouse)->Arg(controller_pad);

void held_keys_and_command_codes(benchmark::State& state)
{
    platform::FakeInput fake;
    fake.press_key(0x2A);
    fake.press_key(0xC8);
    for (auto _ : state) {
        // Pushed anew in each iteration, so that the read after it has a code to take.
        push_command_key(59);
        benchmark::DoNotOptimize(read_command_key());
        // 72 is 0xC8, pressed above, without its 0x80 bit; 42 is 0x2A, the other pressed key.
        benchmark::DoNotOptimize(key_down(72));
        benchmark::DoNotOptimize(key_down(42));
    }
}
BENCHMARK(held_keys_and_command_codes);

}  // namespace
