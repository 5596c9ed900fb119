// The main menu's picture on a renderer made on a recording device, over a data folder of tiny
// pictures of the two screen shapes.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "render/render_fixture.h"
#include "render/shader_mgr.h"
#include "render/texture_prefetch.h"
#include "shell/main_menu.h"
#include "support/image_files.h"
#include "support/screen_size.h"

namespace {

struct PictureScreen {
    int width;
    int height;
    int picture_width;  // the size it is drawn at, in its own shape
    int picture_height;
};

class MainMenuPictureTest : public render_test::RendererTest, public testing::WithParamInterface<PictureScreen> {
protected:
    void SetUp() override
    {
        RendererTest::SetUp();
        dir.write("gfx/mmenu_1024x768.png", test_support::png_file(8, 6, std::vector<uint32_t>(48, 0xFF203040)));
        dir.write("gfx/mmenu_1280x720.png", test_support::png_file(16, 9, std::vector<uint32_t>(144, 0xFF405060)));
        working = std::make_unique<test_support::ScopedWorkingDir>(dir.path());
        ASSERT_TRUE(fsmgr_init());
    }

    void TearDown() override
    {
        renderer = nullptr;
        ShaderMgr::instance()->unloadEffects();
        RendererTest::TearDown();
        drop_prefetched_pictures();
        fsmgr_shutdown();
        working.reset();
    }

    test_support::TempDir dir;
    std::unique_ptr<test_support::ScopedWorkingDir> working;
};

// The picture is drawn once, as large as the screen takes it in its own shape.
TEST_P(MainMenuPictureTest, ThePictureIsLoadedAtTheSizeItIsDrawn)
{
    const PictureScreen size = GetParam();
    ASSERT_NO_FATAL_FAILURE(createRenderer(size.width, size.height));
    renderer = gfx.get();
    const test_support::ScreenSizeScope screen(size.width, size.height);
    const int picture = main_menu_load_background();
    ASSERT_GE(picture, 0);
    EXPECT_EQ(gfx->textureWidth(picture), size.picture_width);
    EXPECT_EQ(gfx->textureHeight(picture), size.picture_height);
    gfx->releaseTexture(picture);
}

// A 4:3 screen and a taller one, which keeps the 4:3 picture, letterboxed.
INSTANTIATE_TEST_SUITE_P(Screens, MainMenuPictureTest,
                         testing::Values(PictureScreen{1024, 768, 1024, 768}, PictureScreen{1280, 1024, 1280, 960}));

}  // namespace
