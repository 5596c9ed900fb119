// The region scene on the OpenGL device: the sky box behind, three demo ships and a station drawn
// in the frame's order (sky, stars, region scene, render queue) and read back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/scene_setup.h"
#include "draw/sky_box.h"
#include "model/dv_model.h"
#include "model/model_file.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "scene/region_scene.h"
#include "scene/sky_box.h"
#include "scene/starfield.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/temp_dir.h"
#include "world/object_groups.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

// The face in front of an unturned camera (the sky box turns the camera's axes into the
// renderer's, so that is _UP) and the others, exact in the 5-6-5 textures.
constexpr uint32_t scene_sky_front = 0xff0000ff;
constexpr uint32_t scene_sky_other = 0xff00ff00;
constexpr float scene_ship_depth = 60.0f;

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
        const char* const suffixes[] = {"_BK", "_FR", "_LF", "_RT", "_DN", "_UP"};
        for (const char* suffix : suffixes) {
            const uint32_t colour = std::string(suffix) == "_UP" ? scene_sky_front : scene_sky_other;
            data.write(fs::path("sky") / (std::string("TEST") + suffix + ".png"),
                test_support::png_file(8, 8, std::vector<uint32_t>(64, colour)));
        }
        data.write("skybox.ini", "TEST\r\n0 255 0\r\n0 255 0\r\n0 255 0\r\n0 255 0\r\n0 255 0\r\n0 0 255\r\n");
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        host_services.read_model_file = model_read_file;
        host_services.free_model = model_free;
        preload_done = false;
        gl = std::make_unique<test_support::GlRenderer>(screen_w, screen_h);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        gfx = gl->gfx.get();
        gfx->startLoaderThreads("Models", false);
        gfx->startLoaderThreads("Models", true);
        screen_width = screen_w;
        screen_height = screen_h;
        sine_table_fill();
        sqrt_table_init(sqrt_table);
        init_stars();
        frame3d_identity(camera);
        view_origin = {};
        camera_base = {};
        view_fov = 60.0f;
        space.prefix_name = "test";
        space.location_name = "SKY\\TEST";
    }

    void TearDown() override
    {
        objects.clear();
        sky_box_release();
        release_region_light();
        while (flush_groups()) {
        }
        ShaderMgr::instance()->renderQueue.clear();
        if (gl != nullptr && gl->gfx != nullptr)
            gl->gfx->stopLoaderThreads();
        preload_done = false;
        host_services = savedHost;
        gl.reset();
        workingDir.reset();
    }

    // A live object of the demo model at pos, listed in the region.
    dynamic& place(const char* model, const vec3d& pos)
    {
        objects.push_back(std::make_unique<dynamic>());
        dynamic& o = *objects.back();
        o.flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        o.status = STATUS_ACTIVE;
        o.model_group = find_group(model);
        o.radius = o.model_group != nullptr ? o.model_group->radius : 10.0f;
        frame3d_identity(o.orient);
        o.pos = pos;
        o.orient.origin = pos;
        o.objdef_index = -1;
        o.next = space.objects;
        space.objects = &o;
        return o;
    }

    std::vector<uint32_t> drawFrame()
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xff000000, 1.0f, 0);
        draw_skybox(camera, &space);
        draw_stars(&space, camera, 0);
        gfx->setState(RS_ZENABLE, 1);
        gfx->setState(RS_ZWRITEENABLE, 1);
        draw_region_scene(&space);
        ShaderMgr::instance()->drawRenderQueue(false);
        gfx->endScene();
        return gl->screen();
    }

    // Where a point in front of the unturned camera lands (60 degree vertical field).
    static std::pair<int, int> projected(const vec3d& p)
    {
        const double scale = (screen_h / 2.0) / std::tan(30.0 * M_PI / 180.0);
        return {static_cast<int>(screen_w / 2.0 + p.x / p.z * scale), static_cast<int>(screen_h / 2.0 - p.y / p.z * scale)};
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
    region space;
    std::vector<std::unique_ptr<dynamic>> objects;
};

TEST_F(ScenePixelsTest, ShipsAndAStationShowWhereTheyProjectOverTheSkyBox)
{
    const vec3d places[] = {{-18.0, 0.0, scene_ship_depth}, {0.0, 10.0, scene_ship_depth}, {18.0, -8.0, scene_ship_depth},
                            {0.0, -40.0, 3.0 * scene_ship_depth}};
    for (const vec3d& p : places)
        place(p.z > scene_ship_depth ? "DEMOSTATION.3D" : "DEMOSHIP.3D", p);
    // The first frame makes the clones' device objects and asks for their textures; the queue
    // leaves a mesh out until its texture has streamed in, so the checked frame waits for that.
    drawFrame();
    gfx->startLoaderThreads("Models", true);
    const std::vector<uint32_t> pixels = drawFrame();
    for (const auto& [x, y] : {std::pair{0, 0}, {screen_w - 1, 0}, {0, screen_h - 1}, {screen_w - 1, screen_h - 1}})
        EXPECT_TRUE(scene_pixels_near(at(pixels, x, y), scene_sky_front)) << std::hex << at(pixels, x, y) << " at " << x << "," << y;
    for (const vec3d& p : places) {
        const auto [x, y] = projected(p);
        EXPECT_FALSE(scene_pixels_near(at(pixels, x, y), scene_sky_front)) << "object at " << p.x << "," << p.y;
    }
    // Between the ships and above them nothing projects.
    const auto [gap_x, gap_y] = projected({-9.0, 25.0, scene_ship_depth});
    EXPECT_TRUE(scene_pixels_near(at(pixels, gap_x, gap_y), scene_sky_front)) << std::hex << at(pixels, gap_x, gap_y);
}

}  // namespace
