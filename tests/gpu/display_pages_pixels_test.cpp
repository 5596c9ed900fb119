// The displays on the OpenGL device at 1024 x 768, read back: the first display's outline with its
// strip of page tabs from the demo icon sheet, the current page's tab lit and the others not; and
// the object view's picture, which clears the depth inside its rectangle only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "core/object_types.h"
#include "core/vec3d.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/frame_conversions.h"
#include "draw/texture_tree.h"
#include "hud/display_frames.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/object_view_picture.h"
#include "model/model_file.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/host_services.h"
#include "render/loader_threads.h"
#include "render/shader_mgr.h"
#include "scene/object_drawing.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/object_kit.h"
#include "support/screen_size.h"
#include "support/temp_dir.h"
#include "world/object_groups.h"

namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

constexpr int pages_screen_w = 1024;
constexpr int pages_screen_h = 768;
constexpr uint32_t pages_black = 0xff000000;
constexpr uint32_t pages_backdrop = 0xff204060;
constexpr int pages_first_display_page = 3;
// About the demo ship's size: the object view's depth planes lie around it.
constexpr float pages_ship_radius = 10.0f;

bool pages_near(uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 8)
            return false;
    }
    return true;
}

// A rectangle of the screen, edges included.
struct PixelBox {
    int left;
    int top;
    int right;
    int bottom;

    bool holds(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

class DisplayPagesPixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        const fs::path demo = test_support::demo_data_dir();
        if (!fs::exists(demo / "Models" / "DEMOSHIP.3D") || !fs::exists(demo / "data" / "gfx" / "icons1.tga"))
            GTEST_SKIP() << "demo data not built";
        test_support::copy_demo_effect_files(data);
        test_support::copy_demo_files(data, "Models", {"DEMOSHIP.3D", "DEMOSHIP.bmp"});
        test_support::copy_demo_files(data, fs::path("data") / "gfx", {"icons1.tga"});
        objects.types({test_support::object_type("NONE.3D", OBJTYPE_CARGO, 0)});
        objects.craft_slots();
        workingDir = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        host_services.read_model_file = model_read_file;
        host_services.free_model = model_free;
        preload_done = false;
        gl = std::make_unique<test_support::GlRenderer>(pages_screen_w, pages_screen_h);
        ASSERT_TRUE(gl->ok()) << SDL_GetError();
        gfx = gl->gfx.get();
        gfx->startLoaderThreads("Models", false);
        gfx->startLoaderThreads("Models", true);
        view_origin = {};
    }

    void TearDown() override
    {
        player_craft = nullptr;
        ship.reset();
        // The icon sheet and its named texture belong to this renderer: a later one makes its own.
        bitmap_free_all();
        texture_tree_free();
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

    void beginFrame(uint32_t colour, float depth)
    {
        gfx->beginScene();
        gfx->device->clear(0, nullptr, gpu::clear_target | gpu::clear_zbuffer, colour, depth, 0);
    }

    std::vector<uint32_t> endFrame()
    {
        hud_target().flush();
        gfx->endScene();
        return gl->screen();
    }

    static uint32_t at(const std::vector<uint32_t>& image, int x, int y)
    {
        return image[static_cast<size_t>(y) * pages_screen_w + x];
    }

    // A live demo ship ahead of the camera, which looks down +z from two radii behind it.
    dynamic& placeShipAhead()
    {
        ship = std::make_unique<dynamic>();
        ship->flags = DYN_FLAG_PLACED | DYN_FLAG_LIVE;
        ship->status = STATUS_ACTIVE;
        ship->model_group = find_group("DEMOSHIP.3D");
        EXPECT_NE(ship->model_group, nullptr);
        ship->radius = pages_ship_radius;
        ship->objdef_index = -1;
        frame3d_identity(ship->orient);
        ship->pos = {0.0, 0.0, 1000.0};
        ship->orient.origin = ship->pos;
        frame3d_identity(camera);
        camera.origin = {0.0, 0.0, -(1000.0 - 2.0 * ship->radius)};
        return *ship;
    }

    // The ship drawn in the main view, as the scene would, through the depth buffer.
    void drawShipInMainView()
    {
        gfx->selectView(0);
        gfx->pushView();
        dvMatrix eye;
        gfx->setViewMatrix(frame3d_to_matrix(eye, camera));
        gfx->pushState(RS_ZENABLE, 1);
        gfx->pushState(RS_ZWRITEENABLE, 1);
        frame3d frame = ship->orient;
        draw_object(nullptr, ship.get(), frame, 1, 1, 1);
        ShaderMgr::instance()->drawRenderQueue(false);
        gfx->popState(RS_ZWRITEENABLE);
        gfx->popState(RS_ZENABLE);
        gfx->popView();
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> workingDir;
    HostServices savedHost = host_services;
    test_support::ScreenSizeScope screen{pages_screen_w, pages_screen_h};
    test_support::ObjectKit objects;
    std::unique_ptr<test_support::GlRenderer> gl;
    GfxD3D* gfx = nullptr;
    std::unique_ptr<dynamic> ship;
    frame3d camera{};
};

TEST_F(DisplayPagesPixelsTest, TheFirstDisplaysFrameAndTabsLightTheCurrentPage)
{
    dynamic& craft = craft_slots[0];
    craft.flags = DYN_FLAG_LIVE;
    craft.objdef = &object_types[0];
    player_craft = &craft;
    craft_control& control = *craft_control_of(&craft);
    control.is_command_craft = 1;
    control.mfd_toggle_b = 1;
    control.mfd_toggle_a = 0;  // the other two displays are hidden: no tabs of theirs
    control.mfd2_on = 0;
    control.mfd1_page = pages_first_display_page;

    beginFrame(pages_black, 1.0f);
    mfd1_frame_draw(255, 169, 42, 0);
    hud_target().textureMode(true);
    display_tabs_draw();
    hud_target().textureMode(false);
    const std::vector<uint32_t> image = endFrame();

    // The outline's top edge and its bottom edge, in the frame colour.
    const uint32_t frame_colour = 0xffffa92a;
    const int mid_x = hud_w(540);
    bool top_edge = false;
    bool bottom_edge = false;
    for (int dy = -1; dy <= 1; ++dy) {
        top_edge = top_edge || pages_near(at(image, mid_x, hud_h(344) + dy), frame_colour);
        bottom_edge = bottom_edge || pages_near(at(image, mid_x, hud_h(477) + dy), frame_colour);
    }
    EXPECT_TRUE(top_edge) << std::hex << at(image, mid_x, hud_h(344));
    EXPECT_TRUE(bottom_edge) << std::hex << at(image, mid_x, hud_h(477));

    // The command craft's eight tabs: yellow light on the current page's, blue on the others.
    const int tab_tops[] = {352, 366, 380, 394, 408, 422, 436, 450};
    for (int page = 0; page < 8; ++page) {
        const PixelBox tab{hud_w(423), hud_h(static_cast<float>(tab_tops[page])), hud_w(442),
                           hud_h(static_cast<float>(tab_tops[page] + 12))};
        int yellow = 0;
        int blue = 0;
        for (int y = tab.top; y <= tab.bottom; ++y) {
            for (int x = tab.left; x <= tab.right; ++x) {
                const uint32_t p = at(image, x, y);
                const int r = static_cast<int>(p >> 16 & 0xff);
                const int b = static_cast<int>(p & 0xff);
                yellow += r > 120 && b < r / 2;
                blue += b > 120 && r < b / 2;
            }
        }
        if (page == pages_first_display_page) {
            EXPECT_GT(yellow, 0) << "page " << page;
            EXPECT_EQ(blue, 0) << "page " << page;
        } else {
            EXPECT_GT(blue, 0) << "page " << page;
            EXPECT_EQ(yellow, 0) << "page " << page;
        }
    }

    // Nothing else: left of the strip and above the display the screen stays black.
    const PixelBox drawn{hud_w(422) - 1, hud_h(344) - 1, pages_screen_w - 1, pages_screen_h - 1};
    int stray = 0;
    for (int y = 0; y < pages_screen_h; y += 4) {
        for (int x = 0; x < pages_screen_w; x += 4)
            if (!drawn.holds(x, y) && at(image, x, y) != pages_black && stray++ < 5)
                ADD_FAILURE() << std::hex << at(image, x, y) << std::dec << " at " << x << "," << y;
    }
    EXPECT_EQ(stray, 0);
}

TEST_F(DisplayPagesPixelsTest, TheObjectViewClearsTheDepthInsideItsRectangleOnly)
{
    dynamic& object = placeShipAhead();
    ASSERT_NE(object.model_group, nullptr);
    const PixelBox panel{hud_w(444), hud_h(346), hud_w(635), hud_h(475)};
    const int panel_x = (panel.left + panel.right) / 2;
    const int panel_y = (panel.top + panel.bottom) / 2;
    const int centre_x = pages_screen_w / 2;
    const int centre_y = pages_screen_h / 2;
    ASSERT_FALSE(panel.holds(centre_x, centre_y));

    // The first frame makes the model's device objects and asks for its texture.
    beginFrame(pages_backdrop, 1.0f);
    drawShipInMainView();
    endFrame();
    gfx->startLoaderThreads("Models", true);

    // With the depth free the main view's ship covers the screen's centre.
    beginFrame(pages_backdrop, 1.0f);
    drawShipInMainView();
    const std::vector<uint32_t> free_depth = endFrame();
    ASSERT_FALSE(pages_near(at(free_depth, centre_x, centre_y), pages_backdrop));

    // A scene whose depth lies in front of everything: only the panel's cleared rectangle takes
    // a picture, and the main view's ship stays hidden outside it.
    beginFrame(pages_backdrop, 0.0f);
    object_view_picture(panel.left, panel.right, panel.top, panel.bottom, camera, object, false);
    EXPECT_EQ(gfx->currentView, 0) << "the main view is selected again";
    drawShipInMainView();
    const std::vector<uint32_t> image = endFrame();
    EXPECT_FALSE(pages_near(at(image, panel_x, panel_y), pages_backdrop)) << "no picture in the panel";
    EXPECT_TRUE(pages_near(at(image, centre_x, centre_y), pages_backdrop))
        << std::hex << at(image, centre_x, centre_y) << ": the depth outside the panel was cleared";
    // The colour is never cleared: the panel's corners keep the backdrop around the ship.
    EXPECT_TRUE(pages_near(at(image, panel.left + 1, panel.top + 1), pages_backdrop));
    EXPECT_TRUE(pages_near(at(image, panel.right - 1, panel.bottom - 1), pages_backdrop));
}

}  // namespace
