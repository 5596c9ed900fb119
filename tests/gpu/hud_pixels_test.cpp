// The HUD of a fighter in space drawn through the 2-D layer on the OpenGL device and read back at
// two screen sizes: the HUD colour at the gun cross and inside the instruments' places, nothing
// drawn anywhere else.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/object_types.h"
#include "draw/camera_view.h"
#include "hud/cockpit_view.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "ship/screens.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"
#include "support/screen_size.h"

namespace {

namespace gpu = platform::gpu;

constexpr int pixels_fighter_slot = 1;
constexpr int pixels_view_fighter_forward = 6;
constexpr int32_t pixels_type_flies = 0x20;
constexpr uint32_t pixels_black = 0xff000000;

// A rectangle of the 640 x 480 layout, edges included.
struct LayoutBox {
    const char* name;
    int left;
    int top;
    int right;
    int bottom;
};

// Where the instruments of a fighter in space may draw: the heading read-out above the flight-path
// box, the box with the ladder and the gun cross, the speed read-out left of it, the hot buttons with their
// read-outs at both sides, the clock line at the lower left and the three displays along the bottom with their
// frames and page tabs.
constexpr LayoutBox pixels_places[] = {
    {"heading read-out", 300, 115, 340, 135},
    {"flight box", 241, 140, 402, 317},
    {"speed read-out", 150, 200, 240, 240},
    {"left hot buttons", 0, 218, 112, 324},
    {"right hot buttons", 578, 290, 639, 324},
    {"clock line", 0, 315, 200, 345},
    {"displays", 0, 326, 639, 479},
};

struct ScreenSize {
    int width;
    int height;
};

class HudPixelsTest : public testing::TestWithParam<ScreenSize> {
protected:
    void SetUp() override
    {
        const ScreenSize size = GetParam();
        gl = std::make_unique<test_support::GlRenderer>(size.width, size.height);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, pixels_type_flies)});
        objects.craft_slots();
        dynamic& fighter = craft_slots[pixels_fighter_slot];
        fighter.objdef = &object_types[0];
        fighter.flags = DYN_FLAG_LIVE;
        frame3d_init(fighter.orient);
        // Engines on and guns charged: the gun cross shows in the HUD colour.
        craft_control& control = craft_slots[pixels_fighter_slot];
        control.engine_on = 1;
        control.iod_level = 10;
        control.weapon_charge = 30000;
        player_craft = &fighter;
        view_mode = pixels_view_fighter_forward;
        frame3d_identity(camera_frame);
    }

    void TearDown() override
    {
        player_craft = nullptr;
        view_mode = 0;
    }

    std::vector<uint32_t> frame()
    {
        gl->gfx->beginScene();
        gl->gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, pixels_black, 1.0f, 0);
        cockpit_view_draw(nullptr, camera_frame);
        hud_target().flush();
        gl->gfx->endScene();
        return gl->screen();
    }

    bool inside(const LayoutBox& box, int x, int y) const
    {
        const ScreenSize size = GetParam();
        return x >= box.left * size.width / 640 && x <= box.right * size.width / 640 + 1 &&
               y >= box.top * size.height / 480 && y <= box.bottom * size.height / 480 + 1;
    }

    static bool near_colour(uint32_t pixel, uint32_t wanted)
    {
        for (int shift = 0; shift < 24; shift += 8) {
            if (std::abs(static_cast<int>(pixel >> shift & 0xff) - static_cast<int>(wanted >> shift & 0xff)) > 8)
                return false;
        }
        return true;
    }

    test_support::ScreenSizeScope screen{GetParam().width, GetParam().height};
    std::unique_ptr<test_support::GlRenderer> gl;
    test_support::ObjectKit objects;
    frame3d camera_frame{};
};

TEST_P(HudPixelsTest, TheHudColourShowsAtTheCrossAndInItsPlacesOnly)
{
    const std::vector<uint32_t> image = frame();
    const ScreenSize size = GetParam();
    const uint32_t colour = hud_colour_argb();
    std::vector<int> lit_in(std::size(pixels_places), 0);
    int outside = 0;
    // The gun cross reaches 3 layout units from the aim point.
    const int cross_x = 3 * size.width / 640 + 1;
    const int cross_y = 3 * size.height / 480 + 1;
    bool cross = false;
    for (int y = 0; y < size.height; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const uint32_t pixel = image[static_cast<size_t>(y) * size.width + x];
            if (pixel == pixels_black)
                continue;
            bool placed = false;
            for (size_t k = 0; k < std::size(pixels_places); ++k) {
                if (inside(pixels_places[k], x, y)) {
                    placed = true;
                    lit_in[k] += near_colour(pixel, colour) ? 1 : 0;
                }
            }
            if (!placed && outside++ == 0)
                ADD_FAILURE() << "lit outside the layout at " << x << "," << y;
            if (std::abs(x - size.width / 2) <= cross_x && std::abs(y - size.height / 2) <= cross_y)
                cross = cross || near_colour(pixel, colour);
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_TRUE(cross) << "no gun cross at the centre";
    for (size_t k = 0; k < std::size(pixels_places); ++k)
        EXPECT_GT(lit_in[k], 0) << pixels_places[k].name;
}

// The comm panel's band along the top of the screen, 12 layout units high: with the comm system
// unpowered the panel writes "MALFUNCTION" there, centred, on both sides of the middle.
TEST_P(HudPixelsTest, TheCommPanelWritesInItsBandAlongTheTop)
{
    // The panel runs on the player's craft: engines off and no reserve leave it without power.
    craft_control& control = craft_slots[pixels_fighter_slot];
    control.engine_on = 0;
    control.system_level_b = 0;
    active_screen = screen_flight;
    const std::vector<uint32_t> image = frame();
    active_screen = 0;
    const ScreenSize size = GetParam();
    const int band = 12 * size.height / 480;
    int left = 0;
    int right = 0;
    for (int y = 0; y < band; ++y) {
        for (int x = 0; x < size.width; ++x) {
            const uint32_t pixel = image[static_cast<size_t>(y) * size.width + x];
            const bool bright = (pixel >> 16 & 0xff) > 128 || (pixel >> 8 & 0xff) > 128 || (pixel & 0xff) > 128;
            if (bright)
                ++(x < size.width / 2 ? left : right);
        }
    }
    EXPECT_GT(left, 10) << "text left of the middle";
    EXPECT_GT(right, 10) << "text right of the middle";
}

INSTANTIATE_TEST_SUITE_P(Screens, HudPixelsTest, testing::Values(ScreenSize{1024, 768}, ScreenSize{1280, 720}),
                         [](const testing::TestParamInfo<ScreenSize>& info) {
                             return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

}  // namespace
