// Tiny picture files of every kind the game reads, made in memory for tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace test_support {

// Pixels are A8R8G8B8 words, row 0 at the top.
std::string bmp_file(int width, int height, const std::vector<uint32_t>& pixels);
std::string tga_file(int width, int height, const std::vector<uint32_t>& pixels);
std::string png_file(int width, int height, const std::vector<uint32_t>& pixels);
std::string jpg_file(int width, int height, const std::vector<uint32_t>& pixels);
// A DDS of the given DXT four-character code with one block per 4x4 texels, `levels` levels,
// and `depth` slices (a volume when above 1) or 6 faces when `cube`.
std::string dds_file(uint32_t fourcc, int width, int height, int depth, int levels, bool cube,
    const std::string& block);
// A DXT1 block whose texels are all the colour 0xRRGGBB given as RGB565.
std::string dxt1_solid_block(uint16_t rgb565);

}  // namespace test_support
