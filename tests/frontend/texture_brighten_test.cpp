#include "frontend/texture_brighten.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace {

TEST(TextureBrighten, ChannelsGrowByHalfAndStopAtTheirTop)
{
    // 32-bit: three channels brightened, the fourth byte left alone; a pitch wider than the row.
    std::vector<uint8_t> argb = {100, 200, 10, 77, 9, 9, 9, 9};
    brighten_pixels(argb.data(), 21, 8, 1, 1);
    EXPECT_EQ(argb, (std::vector<uint8_t>{150, 255, 15, 77, 9, 9, 9, 9}));

    std::vector<uint8_t> rgb = {2, 4, 6, 170, 171, 172};
    brighten_pixels(rgb.data(), 20, 6, 2, 1);
    EXPECT_EQ(rgb, (std::vector<uint8_t>{3, 6, 9, 255, 255, 255}));

    // 5-6-5 split into fields of five bits each: 10 -> 15, 20 -> 30, 30 -> 31.
    uint16_t pixel = static_cast<uint16_t>((10 << 11) | (20 << 6) | 30);
    brighten_pixels(&pixel, 23, 2, 1, 1);
    EXPECT_EQ(pixel, static_cast<uint16_t>((15 << 11) | (30 << 6) | 31));

    // Any other format is left as it is.
    std::vector<uint8_t> other = {100, 100, 100, 100};
    brighten_pixels(other.data(), 50, 4, 1, 1);
    EXPECT_EQ(other, (std::vector<uint8_t>{100, 100, 100, 100}));
}

}  // namespace
