// The smoke tests' wait for a dumped frame hands the test each frame once, however often it polls,
// so that a test comparing a frame with the one before it compares two frames the game drew.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/gpu/frame_dump.h"
#include "support/frame_picture.h"
#include "support/temp_dir.h"

namespace {

using namespace std::chrono_literals;

// A one-pixel frame of the grey level, dumped as the game dumps its frames.
bool dump_grey_frame(const std::filesystem::path& dump, uint8_t level)
{
    const std::vector<uint8_t> rgb(3, level);
    return platform::gpu::write_frame_dump(dump.string(), rgb, 1, 1, std::filesystem::file_time_type::clock::now());
}

TEST(FrameWait, HandsTheTestEachDumpedFrameOnce)
{
    const test_support::TempDir dir;
    const std::filesystem::path dump = dir.path() / "frame.ppm";
    ASSERT_TRUE(dump_grey_frame(dump, 10));
    std::vector<std::string> seen;

    // Polled for many times its interval, a frame nothing replaces is handed once.
    EXPECT_FALSE(test_support::wait_for_frame(dump, 200ms, [&seen](const std::string& ppm) {
        seen.push_back(ppm);
        return false;
    }));
    EXPECT_EQ(seen.size(), 1u);

    // The next frame, of the same size, is handed as soon as it replaces the last.
    seen.clear();
    EXPECT_TRUE(test_support::wait_for_frame(dump, 10s, [&seen, &dump](const std::string& ppm) {
        seen.push_back(ppm);
        if (seen.size() == 1) {
            EXPECT_TRUE(dump_grey_frame(dump, 20));
        }
        return seen.size() == 2;
    }));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_NE(seen[0], seen[1]);
}

}  // namespace
