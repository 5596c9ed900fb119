// The LOGISTIX power page's bar on the OpenGL device, read back: a consumer at half its maximum
// shows the demo slider's fill over half the bar's inner width, in the fill's colour.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "computers/logistix.h"
#include "frontend/ui_toolkit.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "support/asset_classes.h"
#include "support/crew_record_kit.h"
#include "support/effect_files.h"
#include "support/game_process.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

constexpr int power_screen_w = 1024;
constexpr int power_screen_h = 768;
constexpr int power_bar_top = 142;
constexpr int power_bar_left = 808;
// The demo slider's fill colour.
constexpr uint32_t power_fill_colour = 0xFF00C8FF;

// Compares red, green and blue, each within 8, and ignores alpha. The casts to int matter: an
// unsigned difference such as 192 - 200 would wrap to a huge number.
bool power_near(uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 8)
            return false;
    }
    return true;
}

class PowerPagePixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // TearDown still runs after a skip, so it has to work with a null gl_ and bitmaps that
        // were never loaded.
        if (!fs::exists(test_support::demo_data_dir() / "data" / "interface" / "slider02.bmp"))
            GTEST_SKIP() << "demo data not built";
        test_support::copy_demo_files(data_, fs::path("data") / "interface", {"slider01.bmp", "slider02.bmp"});
        data_.write("shaders/blit.fx", test_support::demo_effect_file("blit.fx"));
        // Entered before the renderer is made, so relative file names are looked up under data_.
        working_dir_ = std::make_unique<test_support::ScopedWorkingDir>(data_.path());
        gl_ = std::make_unique<test_support::GlRenderer>(power_screen_w, power_screen_h);
        ASSERT_TRUE(gl_->ok());
        // The global only borrows the renderer that gl_ owns, so TearDown clears it before gl_ is
        // reset.
        renderer = gl_->gfx.get();
        // Maximum first, minimum second; the engine runs at 5 of 10.
        test_support::command_first_asset_class(*kit_.record, "CLASS\n{\n    ASSET { carrier, alliance, ARK, ARK.3D, 0 }\n"
                                                              "    POWER\n    {\n        engine, 10, 2;\n    }\n}\n");
        kit_.record->powerAllocation[0] = 5;
    }

    void TearDown() override
    {
        // The bitmaps go first, while the renderer they were loaded with still exists.
        ui_bitmap_free(&frame_);
        ui_bitmap_free(&fill_);
        asset_manager.parse("");
        renderer = nullptr;
        gl_.reset();
        working_dir_.reset();
    }

    // Also fills in frame_ and fill_, so a test may read their sizes only after this call.
    std::vector<uint32_t> draw_engine_bar()
    {
        ui_bitmap_load("slider01.bmp", &frame_);
        ui_bitmap_load("slider02.bmp", &fill_);
        renderer->beginScene();
        renderer->clear(platform::gpu::clear_target);
        logistix_draw_bar(frame_, fill_, power_bar_top, power_bar_left, logistix_power_fill(0));
        renderer->endScene();
        return gl_->screen();
    }

    // Declared ahead of working_dir_ and so destroyed after it: the directory is left before it is
    // removed.
    test_support::TempDir data_;
    std::unique_ptr<test_support::ScopedWorkingDir> working_dir_;
    std::unique_ptr<test_support::GlRenderer> gl_;
    test_support::CrewRecordKit kit_;
    ui_bitmap frame_ = {0, 0, -1, 0};
    ui_bitmap fill_ = {0, 0, -1, 0};
};

TEST_F(PowerPagePixelsTest, AConsumerAtHalfItsMaximumFillsHalfTheBarInTheFillsColour)
{
    const std::vector<uint32_t> image = draw_engine_bar();
    // Catches a fill that failed to load, and keeps the width less 4 used below positive.
    ASSERT_GT(fill_.width, 4);
    // One row through the middle of the fill, counted from 4 rows below the bar's top.
    const int y = power_bar_top + 4 + fill_.height / 2;
    int filled = 0;
    int first = -1;
    for (int x = power_bar_left; x < power_bar_left + frame_.width; ++x) {
        if (power_near(image[static_cast<size_t>(y) * power_screen_w + x], power_fill_colour)) {
            ++filled;
            // Keeps the leftmost match; it stays -1 when nothing matches, and the check on first
            // then fails.
            if (first < 0)
                first = x;
        }
    }
    // Checked apart from the pixels, so a wrong percentage can be told from wrong drawing: 5 of 10
    // is 50.
    EXPECT_EQ(logistix_power_fill(0), 50);
    EXPECT_EQ(first, power_bar_left + 13) << "the fill starts inside the frame";
    // The percentage applies to the width less 4, and 4 columns are added whatever it is. A fill
    // 104 wide would give 50 * 100 / 100 + 4 = 54.
    EXPECT_EQ(filled, 50 * (fill_.width - 4) / 100 + 4);
}

}  // namespace
