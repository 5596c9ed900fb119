// The graphics shutdown on both ways out: the quit after the top loop, and the destroyed window.
#include <gtest/gtest.h>

#include "render/texture_entry.h"
#include "shell/entry.h"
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

}  // namespace
