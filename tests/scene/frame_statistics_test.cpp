// The statistics line: the collision figures only for a verbose debug log with pairs in the frame,
// the detail level only with the log open.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>

#include "scene/frame_statistics.h"
#include "scene/planet_draw.h"
#include "support/object_kit.h"
#include "world/world_tick.h"

namespace {

// At 50 frames a second a frame takes 1000 / 50 = 20.0 ms. Two pairs tested of 4 candidates give
// 50%, and a target level of 3 is printed as 5.
TEST(FrameStatisticsTest, CollisionFiguresLeadTheLineOnlyForAVerboseLog)
{
    fps_value = 50.0f;
    planet_target_lod = 3;
    const struct {
        std::optional<int> log_level;
        int candidates;
        const char* line;
    } cases[] = {
        {std::nullopt, 4, "v2.00.01, 20.0 ms,50.0 FPS"},
        {2, 4, "v2.00.01, 20.0 ms,50.0 FPS LOD 5"},
        {3, 0, "v2.00.01, 20.0 ms,50.0 FPS LOD 5"},
        {3, 4, "CD 50%  000004  v2.00.01, 20.0 ms,50.0 FPS LOD 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Lives for one row, so the log and its level are gone before the next one; a row without
        // a level runs with no captured log.
        std::optional<test_support::CapturedDebugLog> log;
        if (c.log_level)
            log.emplace(*c.log_level);
        collision_candidates = c.candidates;
        collision_pairs_tested = 2;
        char text[128];
        frame_statistics_text(text, sizeof text);
        EXPECT_STREQ(text, c.line);
    }
    collision_candidates = 0;
    collision_pairs_tested = 0;
    planet_target_lod = 0;
}

TEST(FrameStatisticsTest, BeforeTheFirstRateIsMeasuredTheFrameTimeReadsZero)
{
    // A rate of 0 must not be used as a divisor.
    fps_value = 0.0f;
    char text[128];
    frame_statistics_text(text, sizeof text);
    EXPECT_STREQ(text, "v2.00.01, 0.0 ms,0.0 FPS");
}

TEST(FrameStatisticsTest, AShortBufferIsCutAndTerminated)
{
    fps_value = 50.0f;
    test_support::CapturedDebugLog log(3);
    collision_candidates = 4;
    collision_pairs_tested = 2;
    // The size includes the terminator: 1 leaves an empty text, 5 leaves "CD 5", and 20 fills the
    // array exactly with 19 characters.
    for (const size_t size : {size_t{1}, size_t{5}, size_t{20}}) {
        char text[20];
        frame_statistics_text(text, size);
        EXPECT_EQ(std::string(text), std::string("CD 50%  000004  v2.00.01").substr(0, size - 1));
    }
    collision_candidates = 0;
    collision_pairs_tested = 0;
}

}  // namespace
