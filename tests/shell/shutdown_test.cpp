// The graphics shutdown on every way out: the quit after the top loop, the destroyed window, and a
// fatal end.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "core/diagnostics.h"
#include "render/texture_entry.h"
#include "shell/entry.h"
#include "shell/layer_links.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "recording_renderer.h"

namespace {

using platform::Message;

void destroy_window()
{
    window_proc(nullptr, Message::destroy, 0, 0);
}

void quit_after_top_loop()
{
    shutdown_graphics();
}

// The code of the quit message waiting in the queue; -1 when there is none.
int posted_quit_code()
{
    platform::WindowMessage message;
    while (platform::peek_message(message)) {
        if (message.message == Message::quit)
            return static_cast<int>(message.wparam);
    }
    return -1;
}

struct ExitOrder {
    const char* name;
    void (*first)();
    void (*second)();
};

class GraphicsShutdownTest : public shell_test::RecordingRendererTest,
                             public testing::WithParamInterface<ExitOrder> {};

// Either way out may be followed by the other (a window closed while the game quits): the device
// goes once, with everything made on it, and the renderer is deleted.
TEST_P(GraphicsShutdownTest, ReleasesTheDeviceOnceAndDeletesTheRenderer)
{
    virtual_backbuffer = game->createTexture(1024, 768, "Virtual Backbuffer", 0, TEX_RENDER_TARGET);
    ASSERT_GE(virtual_backbuffer, 0);
    ASSERT_GT(device->default_pool_count(), 0u);
    // The test's own reference keeps the device readable and shows how many the game drops.
    device->add_ref();

    GetParam().first();
    EXPECT_EQ(renderer, nullptr);
    EXPECT_EQ(virtual_backbuffer, -1);
    EXPECT_EQ(device->default_pool_count(), 0u);
    GetParam().second();

    // The destroyed window also asks the pump to end the process with code 0.
    EXPECT_EQ(posted_quit_code(), 0);
    EXPECT_EQ(device->release(), 0u) << "the game's reference must go exactly once";
}

INSTANTIATE_TEST_SUITE_P(ExitOrders, GraphicsShutdownTest,
    testing::Values(ExitOrder{"QuitThenWindowDestroyed", quit_after_top_loop, destroy_window},
        ExitOrder{"WindowDestroyedThenQuit", destroy_window, quit_after_top_loop}),
    [](const testing::TestParamInfo<ExitOrder>& info) { return std::string(info.param.name); });

using FatalShutdownDeathTest = shell_test::RecordingRendererTest;

// A fatal end (a failed allocation, a damaged class file) runs the hook the diagnostics call before
// the process ends: it must give the device back as a quit does, on the main thread.
TEST_F(FatalShutdownDeathTest, ReleasesTheDeviceOnTheMainThreadOnly)
{
    EXPECT_EXIT(
        {
            device->add_ref();
            link_lower_layers();
            std::thread([] { fatal_shutdown(); }).join();
            const bool kept_off_the_main_thread = renderer != nullptr;
            fatal_shutdown();
            std::fprintf(stderr, "kept %d released %d", kept_off_the_main_thread, renderer == nullptr && device->release() == 0);
            // What the test fixture would free is left to the ending process, unchecked for leaks.
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "kept 1 released 1");
}

}  // namespace
