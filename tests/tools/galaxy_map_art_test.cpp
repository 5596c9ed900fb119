// The demo galaxy map: every cluster's label lies wholly inside the picture, so none is cut by
// its edge however the map is scrolled.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "platform/image/image.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

namespace {

constexpr uint32_t galaxy_edge = 4;

// The labels' yellow, through the picture's compression; stars, glows and the title are bluish.
bool galaxy_label_pixel(const uint8_t* bgra)
{
    return bgra[2] > 150 && bgra[1] > 150 && bgra[2] > bgra[0] + 50;
}

TEST(GalaxyMapArt, TheClusterLabelsStayInsideThePicture)
{
    const std::filesystem::path path = test_support::demo_data_dir() / "data" / "textures" / "GAME_GALAXY_MAP.JPG";
    ASSERT_TRUE(std::filesystem::exists(path)) << path;
    const std::string file = test_support::read_file(path);
    platform::image::Image image;
    std::string reason;
    ASSERT_TRUE(platform::image::decode(
        std::span(reinterpret_cast<const uint8_t*>(file.data()), file.size()), image, &reason)) << reason;
    const platform::image::Level& level = image.levels.at(0);
    size_t labels = 0;
    size_t at_edge = 0;
    for (uint32_t y = 0; y < level.height; ++y) {
        for (uint32_t x = 0; x < level.width; ++x) {
            if (!galaxy_label_pixel(&level.bytes[(static_cast<size_t>(y) * level.width + x) * 4]))
                continue;
            ++labels;
            const bool edge = x < galaxy_edge || y < galaxy_edge || x >= level.width - galaxy_edge ||
                              y >= level.height - galaxy_edge;
            at_edge += edge ? 1 : 0;
        }
    }
    EXPECT_GT(labels, 1000u) << "no cluster labels";
    EXPECT_EQ(at_edge, 0u) << "a label runs off the picture";
}

}  // namespace
