// The frame dump a test reads back: a PPM of the presented pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gpu/frame_dump.h"
#include "support/temp_dir.h"

namespace {

using FileTime = std::filesystem::file_time_type;

// The file is dated when its frame was presented, however long the write took after that.
TEST(FrameDump, WritesEachPixelsColourInOrderDatedWhenPresented)
{
    const test_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "frame.ppm";
    // Three by two, every byte distinct.
    std::vector<uint8_t> rgb;
    for (uint8_t i = 0; i < 18; ++i)
        rgb.push_back(static_cast<uint8_t>(i + 1));
    const FileTime presented = FileTime::clock::now() - std::chrono::seconds(10);
    ASSERT_TRUE(platform::gpu::write_frame_dump(file.string(), rgb, 3, 2, presented));
    EXPECT_EQ(test_support::read_file(file), "P6\n3 2\n255\n" + std::string(rgb.begin(), rgb.end()));
    EXPECT_FALSE(std::filesystem::exists(file.string() + ".part"));
    EXPECT_EQ(std::filesystem::last_write_time(file), presented);
}

TEST(FrameDump, TooFewPixelsWriteNothing)
{
    const test_support::TempDir dir;
    const std::filesystem::path file = dir.path() / "frame.ppm";
    std::vector<uint8_t> rgb(3 * 3, 7);
    EXPECT_FALSE(platform::gpu::write_frame_dump(file.string(), rgb, 2, 2, FileTime::clock::now()));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
