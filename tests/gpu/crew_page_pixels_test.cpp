// The TACTICAL crew page on the OpenGL device, read back: three pilots fill the first three rows,
// each with his name in the page's grey and his life factor in the colour of his health.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "computers/tactical.h"
#include "frontend/ui_toolkit.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "ship/crew_classes.h"
#include "support/crew_record_kit.h"
#include "support/effect_files.h"
#include "support/gl_renderer.h"
#include "support/temp_dir.h"

namespace {

constexpr int crew_screen_w = 1024;
constexpr int crew_screen_h = 768;
// The pilots' table: rows from y 192, 20 apart; the name column from x 76, the life column
// from x 268, 88 wide.
constexpr int crew_first_row_y = 192;
constexpr int crew_row_height = 20;
constexpr int crew_name_left = 76;
constexpr int crew_life_left = 268;
constexpr int crew_life_width = 88;

// Each colour channel may differ by up to 8 and alpha is ignored: 0x80 is near 0x88 but not 0x89.
bool crew_near(uint32_t a, uint32_t b)
{
    for (const int shift : {16, 8, 0}) {
        if (std::abs(static_cast<int>(a >> shift & 0xff) - static_cast<int>(b >> shift & 0xff)) > 8)
            return false;
    }
    return true;
}

// Counts over a half-open box, right and bottom excluded, in an image stored row by row. The box
// is not clipped, so it must lie inside the 1024 x 768 screen.
int crew_pixels_of(const std::vector<uint32_t>& image, uint32_t colour, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x)
            count += crew_near(image[static_cast<size_t>(y) * crew_screen_w + x], colour) ? 1 : 0;
    }
    return count;
}

class CrewPagePixelsTest : public testing::Test {
protected:
    void SetUp() override
    {
        data_.write("shaders/blit.fx", test_support::demo_effect_file("blit.fx"));
        // The renderer is made after the move into the temporary folder, so relative paths such as
        // shaders/blit.fx lead to the file just written.
        working_dir_ = std::make_unique<test_support::ScopedWorkingDir>(data_.path());
        gl_ = std::make_unique<test_support::GlRenderer>(crew_screen_w, crew_screen_h);
        ASSERT_TRUE(gl_->ok());
        renderer = gl_->gfx.get();
    }

    void TearDown() override
    {
        // The global pointer is only borrowed from gl_, so it is cleared before the renderer goes;
        // the working directory is restored before data_ is destroyed with the fixture.
        renderer = nullptr;
        gl_.reset();
        working_dir_.reset();
    }

    test_support::TempDir data_;
    std::unique_ptr<test_support::ScopedWorkingDir> working_dir_;
    std::unique_ptr<test_support::GlRenderer> gl_;
    test_support::CrewRecordKit kit_;
};

TEST_F(CrewPagePixelsTest, EachPilotsRowShowsHisNameInGreyAndHisLifeInTheColourOfHisHealth)
{
    // Listed in the order of the rows, since pilots[row] gives the expected colour below; the last
    // argument, 100, 50 and 10, varies the health.
    PERSON_CLASS* pilots[] = {&kit_.place<SCORPION_CLASS>(9, 9, ASSIGN_ON_STATION, 32, 100),
        &kit_.place<NIGHTWING_CLASS>(10, 10, ASSIGN_ON_STATION, 32, 50),
        &kit_.place<HELLRAISER_CLASS>(11, 11, ASSIGN_ON_STATION, 32, 10)};
    renderer->beginScene();
    renderer->clear(platform::gpu::clear_target);
    tactical_crew_page(2);
    renderer->endScene();
    const std::vector<uint32_t> image = gl_->screen();
    for (int row = 0; row < 3; ++row) {
        const int top = crew_first_row_y + row * crew_row_height;
        // Stops two pixel rows short of the next pilot: row 1 is searched from y 212 to 229, and
        // row 2 starts at 232.
        const int bottom = top + crew_row_height - 2;
        EXPECT_GT(crew_pixels_of(image, ui_value_colour, crew_name_left, top, crew_life_left, bottom), 20)
            << "row " << row << " shows no name in grey";
        // Asked of the pilot himself, so the page is held to healthColour() and not to fixed
        // colours.
        const uint32_t life = pilots[row]->healthColour();
        EXPECT_GT(crew_pixels_of(image, life, crew_life_left, top, crew_life_left + crew_life_width, bottom), 10)
            << "row " << row << " shows no life factor in " << std::hex << life;
    }
    // Searches y 252 to 271, where a single pixel near the grey is enough to fail.
    EXPECT_EQ(crew_pixels_of(image, ui_value_colour, crew_name_left, crew_first_row_y + 3 * crew_row_height,
                  crew_life_left, crew_first_row_y + 4 * crew_row_height),
        0)
        << "a fourth row without a pilot";
}

}  // namespace
