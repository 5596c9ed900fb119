// Terra at noon from 50 m, drawn by the game's surface frame on the OpenGL device from the demo
// data: the sky above the horizon, and below it the ground's tile colour over land or the water
// where the map lies under sea level.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_setup.h"
#include "platform/gpu/device_types.h"
#include "scene/region_light.h"
#include "scene/starfield.h"
#include "scene/surface_scene.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/scene_light_scope.h"
#include "support/temp_dir.h"
#include "support/terrain_shader_reset.h"
#include "terrain/pte_climate.h"
#include "terrain/pte_interface.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_terrain.h"
#include "terrain/terrain_cells.h"
#include "terrain/terrain_view.h"
#include "world/surface_objects.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

constexpr double terra_half_map = 409600.0;
constexpr double terra_cell = 800.0;
constexpr int terra_noon = 720;

struct terra_mean {
    double red = 0;
    double green = 0;
    double blue = 0;
};

// The mean colour of the rows from `top` to `bottom` (fractions of the height).
terra_mean terra_rows_mean(const std::vector<uint32_t>& image, int width, double top, double bottom)
{
    const int height = static_cast<int>(image.size()) / width;
    terra_mean sum;
    int count = 0;
    for (int y = static_cast<int>(top * height); y < static_cast<int>(bottom * height); ++y) {
        for (int x = 0; x < width; ++x) {
            const uint32_t p = image[static_cast<size_t>(y) * width + x];
            sum.red += p >> 16 & 0xFF;
            sum.green += p >> 8 & 0xFF;
            sum.blue += p & 0xFF;
            ++count;
        }
    }
    return {sum.red / count, sum.green / count, sum.blue / count};
}

// Whether the mean has the tile's hue: each channel's share of the brightness within 6%, whatever
// the light made of the brightness.
bool terra_same_hue(const terra_mean& mean, uint32_t tile)
{
    const double tile_channels[3] = {static_cast<double>(tile >> 16 & 0xFF), static_cast<double>(tile >> 8 & 0xFF),
        static_cast<double>(tile & 0xFF)};
    const double seen[3] = {mean.red, mean.green, mean.blue};
    const double tile_sum = tile_channels[0] + tile_channels[1] + tile_channels[2];
    const double seen_sum = seen[0] + seen[1] + seen[2];
    for (int c = 0; c < 3; ++c) {
        const double share = seen[c] / seen_sum * 3.0;
        const double expected = tile_channels[c] / tile_sum * 3.0;
        if (share < expected - 0.06 || share > expected + 0.06)
            return false;
    }
    return true;
}

class TerraSurfacePixelsTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        test_support::copy_demo_effect_files(data);
        for (const char* folder : {"terrain", "textures"}) {
            for (const auto& entry : fs::directory_iterator(test_support::demo_data_dir() / "data" / folder))
                data.write(fs::path(folder) / entry.path().filename(), test_support::read_file(entry.path()));
        }
        GlRendererTest::SetUp();
        if (HasFatalFailure())
            return;
        // An empty region: no objects, effects or weather to draw over the terrain.
        saved_hooks_ = surface_hooks;
        surface_hooks.region_objects = [](region*, frame3d, bool*) {};
        surface_hooks.region_effects = [](region*, const frame3d&) {};
        surface_hooks.weather = [] {};
        item_.day_length = 1440;
        terra_.name = "Terra";
        terra_.entry_item = &item_;
        terra_.surface_kind = 7;
        pte_full_load = 1;
        pte_init();
    }

    void TearDown() override
    {
        pte_shutdown();
        pte_full_load = 0;
        current_weather = {};
        // The camera and the ground under it go back to the origin the other drawing tests assume.
        frame3d_identity(camera);
        camera_base = {};
        view_origin = {};
        view_ground = 0.0f;
        surface_hooks = saved_hooks_;
        // The engine's programs and the star light were made on this test's renderer.
        test_support::release_terrain_shader_set();
        test_support::release_billboard_programs();
        release_region_light();
        GlRendererTest::TearDown();
    }

    // Stands `height` above the ground (or the sea) at the middle of the map cell, looking level
    // along the map's columns, at local noon; as the frame loop does, the sun and the star light
    // are set before the surface frame.
    std::vector<uint32_t> frame(int cell_u, int cell_v, float height)
    {
        // The camera's rows take the view's x, height and depth from the world's y, z and x.
        frame3d_identity(camera);
        std::memset(camera.rotation, 0, sizeof camera.rotation);
        camera.rotation[0][1] = 1.0f;
        camera.rotation[1][2] = 1.0f;
        camera.rotation[2][0] = 1.0f;
        eye_position = {};
        camera_base = {terra_half_map - (cell_v + 0.5) * terra_cell, (cell_u + 0.5) * terra_cell - terra_half_map, 0.0};
        view_origin = camera_base;
        pte_update_camera(&terra_, camera, 0, pte_place_surface_objects);
        camera_base.z = (view_ground > 0.0f ? view_ground : 0.0f) + height;
        view_origin = camera_base;
        pte2SetClock(terrain, terrain.clock + terra_noon - local_time);
        gfx->setPerspective(60.0f, 1.0f, 200000.0f);
        // The first frames build the window textures and settle the climate on the new clock.
        for (int k = 0; k < 3; ++k) {
            frame3d sun_frame;
            update_sun(&terra_, terra_.surface_kind, sun_frame, camera);
            set_region_light(terra_);
            gfx->beginScene();
            gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, 0xFFFF00FF, 1.0f, 0);
            bool first_view = false;
            draw_surface_scene(&terra_, camera, &first_view);
            gfx->endScene();
        }
        return screen();
    }

    region_item item_;
    region terra_;
    surface_scene_hooks saved_hooks_{};
    test_support::SceneLightScope light_;
};

TEST_F(TerraSurfacePixelsTest, AtNoonFrom50mTheSkyIsAboveTheGroundTilesOrTheWaterBelow)
{
    struct Case {
        const char* where;
        int cell_u;
        int cell_v;
        bool sea;
    };
    // Cells of the demo map, each in a stretch of a dozen cells that is all land or all sea.
    const Case cases[] = {{"land", 248, 64, false}, {"sea", 768, 56, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        const std::vector<uint32_t> image = frame(c.cell_u, c.cell_v, 50.0f);
        ASSERT_EQ(local_time, terra_noon);
        const TerrainCell& here = terrain_cells[view_cell_u][view_cell_v];
        ASSERT_EQ(here.material == 0, c.sea) << "the map under the view";

        const terra_mean sky = terra_rows_mean(image, screen_w, 0.0, 0.15);
        EXPECT_GT(sky.blue, sky.red + 8) << "sky above the horizon";
        const terra_mean below = terra_rows_mean(image, screen_w, 0.75, 1.0);
        if (c.sea) {
            EXPECT_GT(below.blue, below.red + 24) << "water below the horizon";
            EXPECT_GT(below.blue, below.green + 8);
        } else {
            // The demo's snow ground, which covers this stretch.
            ASSERT_STREQ(terrain.ground_sets[here.material].name, "snow");
            EXPECT_TRUE(terra_same_hue(below, 0xF0F0F8))
                << "ground tile below the horizon: " << below.red << " " << below.green << " " << below.blue;
            EXPECT_GT(below.red + below.green + below.blue, 3 * 140.0)
                << "the noon sun lights the ground: " << below.red << " " << below.green << " " << below.blue;
        }
    }
}

}  // namespace
