/*
 * Checks what constructing a g2d_frame does to the viewport, texture mode, render states and
 * screen, and covers the flash-dependent clear colour and the resending of materials. The routines
 * work on globals, and their effects are read back from the recording gfx object. The fixture
 * therefore puts the flash and view_mode back before the base teardown runs.
 */
#include <gtest/gtest.h>

#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "fake_gfx.h"

namespace draw_test {
namespace {

class FrameTest : public DrawTest {
protected:
    void TearDown() override
    {
        screen_flash_ms = 0;
        screen_flash_colour = 0;
        view_mode = 1;
        DrawTest::TearDown();
    }
};

TEST_F(FrameTest, BeginningAFrameResetsViewportTextureModeAndStates)
{
    set_viewport(10, 20, 300, 200);
    EXPECT_EQ(viewport.left, 10);
    EXPECT_EQ(viewport.right, 300);
    EXPECT_EQ(viewport.top, 20);
    EXPECT_EQ(viewport.bottom, 200);
    texture_mode_on();
    ASSERT_EQ(texture_mode, 1);
    {
        g2d_frame frame;
        EXPECT_EQ(viewport.left, 0);
        // Viewport ends are inclusive: a screen 1024 wide ends at 1023.
        EXPECT_EQ(viewport.right, 1023);
        EXPECT_EQ(viewport.top, 0);
        EXPECT_EQ(viewport.bottom, 767);
        EXPECT_EQ(texture_mode, 0);
        EXPECT_EQ(gfx.getState(RS_ZENABLE), 0);
        EXPECT_EQ(gfx.getState(RS_ZWRITEENABLE), 1);
        EXPECT_EQ(static_cast<uint32_t>(gfx.getState(RS_AMBIENT)), 0xFFFFFFFEu);
        EXPECT_EQ(gfx.getState(RS_CULLMODE), 3);
        EXPECT_EQ(gfx.getState(RS_ALPHABLENDENABLE), 1);
        ASSERT_EQ(gfx.clears.size(), 1u);
        EXPECT_EQ(gfx.clears[0].first, 7u);
        EXPECT_EQ(gfx.clears[0].second, 0xFF000000u) << "opaque black without a flash";
    }
}

TEST_F(FrameTest, ANewFrameEndsTheOneHeldInTheGuard)
{
    g2d_frame first;
    frame_guard = &first;
    g2d_frame second;
    // first is still in scope, so it is the constructor of second that empties the guard.
    EXPECT_EQ(frame_guard, nullptr);
}

TEST_F(FrameTest, TheClearColourFollowsTheScreenFlash)
{
    screen_flash_ms = 500;
    screen_flash_colour = 0xFF000000;
    clear_screen();
    ASSERT_EQ(gfx.clears.size(), 1u);
    // The flash colour keeps red in its top byte. With 500 ms left it is at half strength: 255 / 2
    // cut to 127, or 0x7F.
    EXPECT_EQ(gfx.clears[0].second, 0xFF7F0000u);
}

TEST_F(FrameTest, MaterialsAreSentOnlyWhenTheyChange)
{
    const platform::gpu::Material other = {{0.5f, 0.5f, 0.5f, 1}, {}, {}, {}, 0};
    g2d_set_material(&other);
    g2d_set_material(&other);
    EXPECT_EQ(gfx.materials.size(), 1u);
    view_mode = 32;
    g2d_set_material(&other);
    ASSERT_EQ(gfx.materials.size(), 2u);
    EXPECT_EQ(gfx.materials[1], &white_material) << "the map view draws in white";
}

}  // namespace
}  // namespace draw_test
