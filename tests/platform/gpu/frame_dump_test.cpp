// The frame dump a test reads back: a PPM of the presented pixels, alpha dropped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gpu/frame_dump.h"
#include "support/temp_dir.h"

namespace {

TEST(FrameDump, WritesEachPixelsColourInOrderWithoutItsAlpha)
{
    const test_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "frame.ppm";
    // Three by two, every byte distinct, so that a pixel packed over a neighbour not yet read shows.
    std::vector<uint8_t> rgba;
    for (uint8_t i = 0; i < 24; ++i)
        rgba.push_back(static_cast<uint8_t>(i + 1));
    ASSERT_TRUE(platform::gpu::write_frame_dump(file.string(), rgba, 3, 2));
    std::string expected = "P6\n3 2\n255\n";
    for (uint8_t pixel = 0; pixel < 6; ++pixel) {
        for (uint8_t channel = 0; channel < 3; ++channel)
            expected += static_cast<char>(pixel * 4 + channel + 1);
    }
    EXPECT_EQ(test_support::read_file(file), expected);
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
}

TEST(FrameDump, TooFewPixelsWriteNothing)
{
    const test_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "frame.ppm";
    std::vector<uint8_t> rgba(4 * 3, 7);
    EXPECT_FALSE(platform::gpu::write_frame_dump(file.string(), rgba, 2, 2));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
