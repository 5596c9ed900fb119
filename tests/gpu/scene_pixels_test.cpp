// A flight frame on the OpenGL device, drawn by draw_all from the player's cockpit: the sky box
// behind, a planet, three demo ships and a station, read back where each projects.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_defaults.h"
#include "core/config_mgr.h"
#include "core/fixed_math.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_text.h"
#include "model/model_file.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "scene/frame_drawing.h"
#include "scene/sky_box.h"
#include "support/effect_files.h"
#include "support/flight_scene.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/scene_light_scope.h"
#include "support/temp_dir.h"
#include "terrain/planet_sphere.h"
#include "terrain/terrain_frame.h"

namespace {

namespace fs = std::filesystem;

// The face ahead of the player's nose and the others, exact in the 5-6-5 textures.
constexpr uint32_t scene_sky_ahead = 0xff0000ff;
constexpr uint32_t scene_sky_other = 0xff00ff00;
constexpr uint32_t scene_planet_colour = 0xffc06030;
constexpr double scene_ship_range = 60.0;

bool scene_pixels_near(uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 8)
            return false;
    }
    return true;
}

class ScenePixelsTest : public ::testing::Test {
protected:
    static constexpr int screen_w = 256;
    static constexpr int screen_h = 192;

    void SetUp() override
    {
        const fs::path demo = test_support::demo_data_dir();
        if (!fs::exists(demo / "Models" / "DEMOSHIP.3D"))
            GTEST_SKIP() << "demo data not built";
        test_support::copy_demo_effect_files(data);
        test_support::copy_demo_files(data, "Models", {"DEMOSHIP.3D", "DEMOSHIP.bmp", "DEMOSTATION.3D", "DEMOSTATION.bmp"});
        writeSky();
        data.write("ORBITA.dds", test_support::tga_file(2, 2, std::vector<uint32_t>(4, scene_planet_colour)));
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        host_services.read_model_file = model_read_file;
        host_services.free_model = model_free;
        preload_done = false;
        flight = std::make_unique<test_support::FlightScene>("test", "SKY\\TEST");
        if (HasFailure())
            return;
        gl = std::make_unique<test_support::GlRenderer>(screen_w, screen_h);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        gfx = gl->gfx.get();
        gfx->startLoaderThreads("Models", false);
        gfx->startLoaderThreads("Models", true);
        config_mgr.setSettingTable(default_settings, default_setting_count);
        ShaderMgr::instance()->loadEffects();
        screen_width = screen_w;
        screen_height = screen_h;
        sine_table_fill();
        sqrt_table_init(sqrt_table);
    }

    void TearDown() override
    {
        g2d_release();
        planet_free();
        planet_texture_cache_reset();
        bitmap_free_all();
        ShaderMgr::instance()->renderQueue.clear();
        if (gl != nullptr && gl->gfx != nullptr) {
            ShaderMgr::instance()->unloadEffects();
            gl->gfx->stopLoaderThreads();
        }
        flight.reset();
        config_mgr.setSettingTable(nullptr, 0);
        preload_done = false;
        host_services = savedHost;
        gl.reset();
        workingDir.reset();
    }

    // Six 8 x 8 faces, the one ahead of an unturned craft in its own colour, and the colours of
    // skybox.ini in step with them.
    void writeSky()
    {
        const char* const suffixes[] = {"_BK", "_FR", "_LF", "_RT", "_DN", "_UP"};
        for (const char* suffix : suffixes) {
            const uint32_t colour = std::string(suffix) == "_BK" ? scene_sky_ahead : scene_sky_other;
            data.write(fs::path("sky") / (std::string("TEST") + suffix + ".png"),
                test_support::png_file(8, 8, std::vector<uint32_t>(64, colour)));
        }
        data.write("skybox.ini", "TEST\r\n0 0 255\r\n0 255 0\r\n0 255 0\r\n0 255 0\r\n0 255 0\r\n0 255 0\r\n");
    }

    std::vector<uint32_t> drawFrame()
    {
        gfx->beginScene();
        draw_all();
        gfx->endScene();
        return gl->screen();
    }

    // Where a world point lands seen from the craft: 60 degrees of view height, the forward view
    // looking 3.5 degrees (0x02800000 of a turn) below the nose.
    static std::pair<int, int> projected(const vec3d& p)
    {
        const double scale = (screen_h / 2.0) / std::tan(30.0 * M_PI / 180.0);
        const double pitch = 360.0 * 0x02800000 / 4294967296.0 * M_PI / 180.0;
        const double depth = p.x * std::cos(pitch) - p.z * std::sin(pitch);
        const double up = p.x * std::sin(pitch) + p.z * std::cos(pitch);
        return {static_cast<int>(screen_w / 2.0 + p.y / depth * scale), static_cast<int>(screen_h / 2.0 - up / depth * scale)};
    }

    // The projected radius of a sphere far away, in pixels.
    static int projectedRadius(const vec3d& centre, double radius)
    {
        const double scale = (screen_h / 2.0) / std::tan(30.0 * M_PI / 180.0);
        return static_cast<int>(radius / std::sqrt(centre.x * centre.x + centre.y * centre.y + centre.z * centre.z) * scale);
    }

    static uint32_t at(const std::vector<uint32_t>& pixels, int x, int y)
    {
        return pixels[static_cast<size_t>(y * screen_w + x)];
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
    HostServices savedHost = host_services;
    std::unique_ptr<test_support::GlRenderer> gl;
    GfxD3D* gfx = nullptr;
    std::unique_ptr<test_support::FlightScene> flight;
    test_support::SceneLightScope light;
};

TEST_F(ScenePixelsTest, AFlightFrameShowsTheShipsStationAndPlanetWhereTheyProjectOverTheSkyBox)
{
    const vec3d ships[] = {{scene_ship_range, 18.0, 0.0}, {scene_ship_range, 0.0, 10.0}, {scene_ship_range, -18.0, -8.0}};
    const vec3d station{3.0 * scene_ship_range, 0.0, -40.0};
    const vec3d planet{10000.0, -4000.0, 2000.0};
    constexpr float planet_radius = 1000.0f;
    for (const vec3d& p : ships)
        flight->place("DEMOSHIP.3D", p);
    flight->place("DEMOSTATION.3D", station);
    flight->place_planet("ORBITA", planet, planet_radius);
    // The first frame makes the clones' device objects and asks for their textures; the queue
    // leaves a mesh out until its texture has streamed in, so the checked frame waits for that.
    drawFrame();
    gfx->startLoaderThreads("Models", true);
    const std::vector<uint32_t> pixels = drawFrame();
    const auto sky_at = [&](int x, int y) { return scene_pixels_near(at(pixels, x, y), scene_sky_ahead); };
    for (const auto& [x, y] : {std::pair{0, 0}, {screen_w - 1, 0}, {0, screen_h - 1}, {screen_w - 1, screen_h - 1}})
        EXPECT_TRUE(sky_at(x, y)) << std::hex << at(pixels, x, y) << " at " << std::dec << x << "," << y;
    for (const vec3d& p : {ships[0], ships[1], ships[2], station}) {
        const auto [x, y] = projected(p);
        EXPECT_FALSE(sky_at(x, y)) << "object at " << p.y << "," << p.z;
    }
    // The planet covers its disc, and its edge ends there (its colour is the planet program's).
    const auto [planet_x, planet_y] = projected(planet);
    const int r = projectedRadius(planet, planet_radius);
    for (const auto& [dx, dy] : {std::pair{0, 0}, {r * 2 / 3, 0}, {-r * 2 / 3, 0}, {0, r * 2 / 3}, {0, -r * 2 / 3}})
        EXPECT_FALSE(sky_at(planet_x + dx, planet_y + dy)) << "planet disc at " << dx << "," << dy;
    for (const auto& [dx, dy] : {std::pair{r * 3 / 2, 0}, {-r * 3 / 2, 0}, {0, r * 3 / 2}, {0, -r * 3 / 2}})
        EXPECT_TRUE(sky_at(planet_x + dx, planet_y + dy)) << "beside the planet at " << dx << "," << dy;
    // Between the ships and above them nothing projects.
    const auto [gap_x, gap_y] = projected({scene_ship_range, -9.0, 25.0});
    EXPECT_TRUE(sky_at(gap_x, gap_y)) << std::hex << at(pixels, gap_x, gap_y);
}

}  // namespace
