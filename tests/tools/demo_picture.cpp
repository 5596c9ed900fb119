/*
 * Reads the demo data's interface pictures from disk into top-down pixel arrays and counts the
 * inked pixels in a rectangle. A picture that fails a check comes back 0 x 0, and counting over it
 * gives 0, so a caller must check the size before it takes a zero count for an empty place.
 */
#include "tools/demo_picture.h"

#include <algorithm>
#include <filesystem>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace demo_art {

namespace {

constexpr size_t bmp_header_bytes = 54;

// Goes from the last byte down, so the byte at `at` ends lowest: 60 C0 FF gives 0xFFC060. The
// caller keeps at + count within the string.
uint32_t little_endian(const std::string& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + static_cast<size_t>(i)]);
    return value;
}

std::filesystem::path interface_folder()
{
    return test_support::demo_data_dir() / "data" / "interface";
}

}  // namespace

bool interface_built()
{
    return std::filesystem::exists(interface_folder() / "locbak.bmp");
}

DemoPicture load_interface_picture(const std::string& name)
{
    const std::filesystem::path path = interface_folder() / name;
    if (!std::filesystem::exists(path))
        return {};
    const std::string bytes = test_support::read_file(path);
    // The size is tested first, as the fields read after it lie within those 54 bytes.
    if (bytes.size() < bmp_header_bytes || bytes[0] != 'B' || bytes[1] != 'M' || little_endian(bytes, 28, 2) != 24 ||
        little_endian(bytes, 30, 4) != 0)
        return {};
    DemoPicture picture;
    picture.width = static_cast<int>(little_endian(bytes, 18, 4));
    picture.height = static_cast<int>(little_endian(bytes, 22, 4));
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes and is stored
    // in 16.
    const size_t row_bytes = (static_cast<size_t>(picture.width) * 3 + 3) & ~size_t{3};
    const size_t first = little_endian(bytes, 10, 4);
    // A height stored as negative, which marks a top-down BMP, is refused here too.
    if (picture.width <= 0 || picture.height <= 0 || first + row_bytes * picture.height > bytes.size())
        return {};
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    for (int y = 0; y < picture.height; ++y) {
        // The file holds the bottom row first, so y 0 reads the last stored row.
        const size_t row = first + row_bytes * static_cast<size_t>(picture.height - 1 - y);
        for (int x = 0; x < picture.width; ++x)
            picture.pixels[static_cast<size_t>(y) * picture.width + x] =
                little_endian(bytes, row + static_cast<size_t>(x) * 3, 3);
    }
    return picture;
}

size_t inked_pixels(const DemoPicture& picture, int left, int top, int right, int bottom)
{
    size_t inked = 0;
    for (int y = std::max(top, 0); y <= std::min(bottom, picture.height - 1); ++y) {
        for (int x = std::max(left, 0); x <= std::min(right, picture.width - 1); ++x)
            inked += picture.at(x, y) != 0 ? 1 : 0;
    }
    return inked;
}

}  // namespace demo_art
