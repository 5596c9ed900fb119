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
#include "core/region_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_text.h"
#include "hud/cockpit_zoom.h"
#include "menus/command_state.h"
#include "model/model_file.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "scene/frame_drawing.h"
#include "scene/sky_box.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/image_files.h"
#include "support/object_kit.h"
#include "support/temp_dir.h"
#include "terrain/planet_sphere.h"
#include "terrain/terrain_frame.h"
#include "world/object_groups.h"
#include "world/region_load.h"

namespace {

namespace fs = std::filesystem;

// The face ahead of the player's nose and the others, exact in the 5-6-5 textures.
constexpr uint32_t scene_sky_ahead = 0xff0000ff;
constexpr uint32_t scene_sky_other = 0xff00ff00;
constexpr uint32_t scene_planet_colour = 0xffc06030;
constexpr double scene_ship_range = 60.0;
constexpr int scene_first_item = 100;

bool scene_pixels_near(uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 8)
            return false;
    }
    return true;
}

// The region is the kit's "Sol"; the player's craft sits at its origin with an unturned frame,
// so the world's +x is ahead, +y to the right and +z up.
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
        // The kit's scene files take the file layer for the region's load; the renderer then
        // starts it over the test's folder.
        buildRegion();
        if (HasFatalFailure())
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
        if (sol != nullptr) {
            test_support::free_region_objects(sol);
            sol->items = nullptr;
            sol->item_count = 0;
            free_regions();
        }
        player_craft = nullptr;
        view_toggle = 0;
        skybox_region = nullptr;
        g2d_release();
        planet_free();
        planet_texture_cache_reset();
        bitmap_free_all();
        ShaderMgr::instance()->renderQueue.clear();
        if (gl != nullptr && gl->gfx != nullptr) {
            ShaderMgr::instance()->unloadEffects();
            gl->gfx->stopLoaderThreads();
        }
        config_mgr.setSettingTable(nullptr, 0);
        preload_done = false;
        host_services = savedHost;
        kit.reset();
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

    void buildRegion()
    {
        kit = std::make_unique<test_support::ObjectKit>();
        using test_support::class_of;
        using test_support::object_type;
        kit->classes({class_of("OBJECT", 0, {}), class_of("FIGHTER", 1, {"OBJECT"})});
        kit->types({object_type("NONE.3D", 0), object_type("FIGHTER.3D", 22)});
        kit->regions({"Sol"});
        kit->craft_slots();
        sol = region_load(kit->region_named("Sol"), false, false);
        ASSERT_NE(sol, nullptr);
        sol->prefix_name = "test";
        sol->location_name = "SKY\\TEST";
        player_craft = &craft_slots[1];
        player_craft->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        player_craft->status = STATUS_ACTIVE;
        frame3d_identity(player_craft->orient);
        sol->insert_object(player_craft, nullptr);
        view_mode = 6;
        view_toggle = 1;  // the HUD switched off: nothing but the world on the screen
        external_view_on = 0;
        map_region = nullptr;
        view_zoom = 1.0f;
        view_origin = {};
        camera_base = {};
    }

    // A live object of the demo model at pos, in the region.
    dynamic& place(const char* model, const vec3d& pos)
    {
        dynamic* const o = new dynamic;
        o->slot = -1;  // not a craft slot: the kit frees it
        o->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        o->status = STATUS_ACTIVE;
        o->model_group = find_group(model);
        o->radius = o->model_group != nullptr ? o->model_group->radius : 10.0f;
        o->objdef_index = -1;
        frame3d_identity(o->orient);
        o->pos = pos;
        o->orient.origin = pos;
        sol->insert_object(o, nullptr);
        return *o;
    }

    // A planet of the region at pos, its surface region named after its texture.
    void placePlanet(const vec3d& pos, float radius)
    {
        planetSurface.name = "ORBITA";
        surfaceLink = &planetSurface;
        planetItem.type = REGION_ITEM_PLANET;
        planetItem.day_length = 1440;
        planetItem.links = &surfaceLink;
        planetItem.link_count = 1;
        sol->items = &planetItem;
        sol->item_count = 1;
        sol->first_item = scene_first_item;
        dynamic* const body = new dynamic;
        body->slot = -1;
        body->flags = DYN_FLAG_PLACED;
        body->objdef_index = scene_first_item;
        body->radius = radius;
        body->pos = pos;
        frame3d_identity(body->orient);
        body->orient.origin = pos;
        body->region = sol;
        planetItem.object = body;
        sol->insert_object(body, nullptr);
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
    std::unique_ptr<test_support::ObjectKit> kit;
    region* sol = nullptr;
    region planetSurface;
    region* surfaceLink = nullptr;
    region_item planetItem;
};

TEST_F(ScenePixelsTest, AFlightFrameShowsTheShipsStationAndPlanetWhereTheyProjectOverTheSkyBox)
{
    const vec3d ships[] = {{scene_ship_range, 18.0, 0.0}, {scene_ship_range, 0.0, 10.0}, {scene_ship_range, -18.0, -8.0}};
    const vec3d station{3.0 * scene_ship_range, 0.0, -40.0};
    const vec3d planet{10000.0, -4000.0, 2000.0};
    constexpr float planet_radius = 1000.0f;
    for (const vec3d& p : ships)
        place("DEMOSHIP.3D", p);
    place("DEMOSTATION.3D", station);
    placePlanet(planet, planet_radius);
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
