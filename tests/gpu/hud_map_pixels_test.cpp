// The on-foot map drawn on the OpenGL device with the demo map face and read back: its round face
// keeps everything inside the rim, and the contacts light up where the map places them.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

#include "hud/hud_canvas.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/screen_size.h"
#include "support/sensor_world.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

constexpr int map_screen_w = 320;
constexpr int map_screen_h = 240;
constexpr int map_centre_x = 160;
constexpr int map_centre_y = 150;
constexpr int map_radius = 50;
constexpr uint32_t map_pixels_black = 0xff000000;
constexpr uint32_t map_pixels_colour = 0x80FFC000;

int map_pixels_brightness(uint32_t argb)
{
    return static_cast<int>((argb >> 16 & 0xff) + (argb >> 8 & 0xff) + (argb & 0xff));
}

class HudMapPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(test_support::demo_data_dir() / "data" / "gfx" / "fphudmap.bmp"))
            GTEST_SKIP() << "demo data not built";
        // The world's tables take the file layer down; the renderer starts it again in the
        // working directory.
        world = std::make_unique<test_support::SensorWorld>();
        test_support::copy_demo_files(data, fs::path("data") / "gfx", {"fphudmap.bmp", "caret.bmp"});
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        gl = std::make_unique<test_support::GlRenderer>(map_screen_w, map_screen_h);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        world->walk();
        craft_control& walker = *craft_control_of(player_craft);
        walker.menu_flag_b = 3;  // everything that moves
        walker.menu_flag_c = 3;   // 40 m to 0.65 of the radius
    }

    void TearDown() override
    {
        world.reset();
        gl.reset();
        workingDir.reset();
    }

    std::vector<uint32_t> frame()
    {
        gl->gfx->beginScene();
        gl->gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, map_pixels_black, 1.0f, 0);
        hud_map_draw(map_centre_x, map_centre_y, map_radius, map_radius, 0, map_pixels_colour);
        hud_target().flush();
        gl->gfx->endScene();
        return gl->screen();
    }

    uint32_t at(const std::vector<uint32_t>& image, int x, int y) const
    {
        return image[static_cast<size_t>(y) * map_screen_w + x];
    }

    test_support::ScreenSizeScope screen{map_screen_w, map_screen_h};
    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
    std::unique_ptr<test_support::GlRenderer> gl;
    std::unique_ptr<test_support::SensorWorld> world;
};

TEST_F(HudMapPixelsTest, NothingIsDrawnOutsideTheRimAndContactsLightInside)
{
    // 20 m ahead lies 0.325 of the radius up the map, 20 m to the side as far across it.
    world->make(test_support::SENSOR_FIGHTER, {20, 0, 0}, test_support::sensor_enemy_race, world->terra);
    world->make(test_support::SENSOR_FIGHTER, {0, -20, 0}, test_support::sensor_enemy_race, world->terra);
    const std::vector<uint32_t> image = frame();
    const int reach = static_cast<int>(0.325 * map_radius);
    EXPECT_GT(map_pixels_brightness(at(image, map_centre_x, map_centre_y - reach)), 300) << "the contact ahead";
    EXPECT_GT(map_pixels_brightness(at(image, map_centre_x + reach, map_centre_y)), 300) << "the contact aside";
    // Below the read-out row above the map, only the face and what lies on it may be lit.
    int outside = 0;
    int rim = 0;
    for (int y = map_centre_y - map_radius; y < map_screen_h; ++y) {
        for (int x = 0; x < map_screen_w; ++x) {
            const double r = std::hypot(x - map_centre_x, y - map_centre_y);
            const bool lit = at(image, x, y) != map_pixels_black;
            if (lit && r > map_radius + 1.5 && outside++ == 0)
                ADD_FAILURE() << "lit outside the rim at " << x << "," << y;
            if (lit && r > map_radius - 4 && r <= map_radius + 1.5)
                ++rim;
        }
    }
    EXPECT_EQ(outside, 0);
    EXPECT_GT(rim, 100) << "the face's rim";
}

}  // namespace
