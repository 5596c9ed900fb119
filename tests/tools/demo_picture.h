// The interface pictures of the demo data read back, for the tests of where their art lies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace demo_art {

// A 24-bit picture as 0xRRGGBB values, row 0 at the top.
struct DemoPicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;

    uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Whether the demo data's interface folder has been built.
bool interface_built();

// The picture of that name in the interface folder; none (0 x 0) when it is missing or is not an
// uncompressed 24-bit BMP.
DemoPicture load_interface_picture(const std::string& name);

// The pixels that are not black (the key) in the rectangle, edges included, cut to the picture.
size_t inked_pixels(const DemoPicture& picture, int left, int top, int right, int bottom);

}  // namespace demo_art
