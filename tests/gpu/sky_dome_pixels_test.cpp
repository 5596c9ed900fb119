// The sky dome on the OpenGL device with the demo "sky.fx", sun and flare: the sun shows where it
// stands, and with the sun low to one side the sky ahead runs smoothly across the screen, with no
// edge where the half of the sky that faces the sun begins.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/dv_math.h"
#include "platform/gpu/device_types.h"
#include "render/scene_light.h"
#include "render/shader_program.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/scene_light_scope.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/sky_dome.h"
#include "terrain/terrain_view.h"

namespace {

namespace gpu = platform::gpu;

constexpr uint32_t sky_pixels_fog = 0xFF9AB4D0;
constexpr uint32_t sky_pixels_blue = 0xFF3060C0;

class SkyDomePixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        data.write("shaders/sky.fx", test_support::demo_effect_file("sky.fx"));
        for (const char* name : {"Sun.png", "Flare.png"}) {
            data.write(name, test_support::read_file(test_support::demo_data_dir() / "data" / "textures" / name));
        }
        data.write("yale65.txt", "");
        GlRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        type_ = {};
        std::strcpy(type_.name, "EARTH");
        type_.has_fog_table = 1;
        pte_current_type = &type_;
        terrain.day_length = 1440;
        // Noon, clear weather, above the water.
        local_time = 720;
        weather_level = 0;
        current_weather = {};
        view_height = 10.0f;
        sky_dome_init(32, 187500.0f);
        for (int i = 0; i < sky_lut_entries; i += 2) {
            sky_dome.lut[i] = sky_pixels_fog;
            sky_dome.lut[i + 1] = sky_pixels_blue;
        }
        gfx->setPerspective(60.0f, 10.0f, 400000.0f);
        gfx->identityWorld();
        gfx->setViewMatrix(dvMatrix());
    }

    void TearDown() override
    {
        sky_dome_release();
        pte_current_type = nullptr;
        local_time = 0;
        GlRendererTest::TearDown();
    }

    // The dome alone on black.
    std::vector<uint32_t> frame()
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xFF000000, 1.0f, 0);
        sky_dome_draw();
        gfx->endScene();
        return screen();
    }

    pte_planet_type type_{};
    test_support::SceneLightScope light_;
};

int sky_pixels_brightness(uint32_t pixel)
{
    return static_cast<int>((pixel >> 16 & 0xFF) + (pixel >> 8 & 0xFF) + (pixel & 0xFF));
}

// The largest change of brightness from one pixel to the next along the row.
int sky_pixels_largest_step(const std::vector<uint32_t>& image, int width, int row)
{
    int largest = 0;
    for (int x = 1; x < width; ++x) {
        const int step = std::abs(sky_pixels_brightness(image[static_cast<size_t>(row * width + x)]) -
                                  sky_pixels_brightness(image[static_cast<size_t>(row * width + x - 1)]));
        largest = std::max(largest, step);
    }
    return largest;
}

TEST_F(SkyDomePixelsTest, TheSunShowsWhereItStandsAndTheSkyHasNoEdgeWhereItsHalfBegins)
{
    ASSERT_EQ(sky_dome.built, 1);
    ASSERT_NE(sky_dome.program->effect(), nullptr) << "sky.fx builds";
    // Looking level along +z; the sky takes the light's y, z and x as its x, y and z.
    SceneLight::instance()->setDirection(dvVector(0.0f, 1.0f, 0.2f));
    const std::vector<uint32_t> aside = frame();
    for (const int row : {screen_h / 8, screen_h / 4, screen_h * 3 / 8})
        EXPECT_LT(sky_pixels_largest_step(aside, screen_w, row), 12) << "an edge across the sky in row " << row;

    SceneLight::instance()->setDirection(dvVector(1.0f, 0.0f, 0.5f));
    const std::vector<uint32_t> ahead = frame();
    int brightest_row = 0;
    for (int y = 0; y < screen_h / 2; ++y) {
        if (sky_pixels_brightness(ahead[static_cast<size_t>(y * screen_w + screen_w / 2)]) >
            sky_pixels_brightness(ahead[static_cast<size_t>(brightest_row * screen_w + screen_w / 2)]))
            brightest_row = y;
    }
    EXPECT_GT(sky_pixels_brightness(ahead[static_cast<size_t>(brightest_row * screen_w + screen_w / 2)]), 600)
        << "the sun ahead";
    EXPECT_LT(sky_pixels_brightness(ahead[static_cast<size_t>(brightest_row * screen_w)]), 450)
        << "the sky to the side of the sun";
}

}  // namespace
