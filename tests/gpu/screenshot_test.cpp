/*
 * Requests screenshots, has them taken at once and checks the SHOTS directory for the result:
 * numbered files appear in order, and nothing is added once the numbers run out.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "shell/frame_loop.h"
#include "support/gl_renderer.h"

namespace {

class ScreenshotTest : public test_support::GlRendererTest {
protected:
    void SetUp() override
    {
        GlRendererTest::SetUp();
        // The counter is global and would otherwise carry on from an earlier test.
        photo_counter = 0;
    }

    bool photo_exists(const char* name) const { return std::filesystem::exists(data.path() / "SHOTS" / name); }

    static void shoot()
    {
        request_screenshot();
        take_requested_screenshot();
    }
};

TEST_F(ScreenshotTest, EachRequestSavesTheNextFreeNumber)
{
    gfx->clear(1);
    shoot();
    ASSERT_TRUE(photo_exists("PHOTO000.PNG"));
    EXPECT_GT(std::filesystem::file_size(data.path() / "SHOTS" / "PHOTO000.PNG"), 0u);
    shoot();
    EXPECT_TRUE(photo_exists("PHOTO001.PNG"));
    EXPECT_EQ(screenshot_requested, 0);
}

TEST_F(ScreenshotTest, NothingIsSavedWhenEveryNumberIsTaken)
{
    // Takes 000 to 998 with empty files, which leaves the search no free number.
    for (int i = 0; i < 999; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "SHOTS/PHOTO%03d.PNG", i);
        data.write(name, "");
    }
    const auto before = std::distance(std::filesystem::directory_iterator(data.path() / "SHOTS"), {});
    shoot();
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(data.path() / "SHOTS"), {}), before);
}

}  // namespace
