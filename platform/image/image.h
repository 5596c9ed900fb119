// Pictures decoded from image files in memory: BMP, TGA, PNG and JPG through stb_image, DDS
// (block-compressed or 32-bit, with mip levels, cube faces or volume slices) by our own reader.
// Everything here works on memory only, so loader threads may decode while the main thread
// draws. Pixels of uncompressed pictures are A8R8G8B8 words: the bytes B, G, R, A.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform::image {

struct Level {
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t depth = 1;
    std::vector<uint8_t> bytes;  // rows packed without padding (rows of 4x4 blocks when compressed)
};

struct Image {
    uint32_t format = 0;  // a device format code: fmt_a8r8g8b8 or one of fmt_dxt1..fmt_dxt5
    uint32_t faces = 1;   // 6 for a cube
    bool volume = false;
    std::vector<Level> levels;  // face-major: every level of face 0, then of face 1, ...

    uint32_t levelCount() const { return faces == 0 ? 0 : static_cast<uint32_t>(levels.size()) / faces; }
    Level& level(uint32_t face, uint32_t index) { return levels[face * levelCount() + index]; }
    const Level& level(uint32_t face, uint32_t index) const { return levels[face * levelCount() + index]; }
    uint32_t width() const { return levels.empty() ? 0 : levels[0].width; }
    uint32_t height() const { return levels.empty() ? 0 : levels[0].height; }
    uint32_t depth() const { return levels.empty() ? 0 : levels[0].depth; }
};

// The largest edge and the most pixels a picture may have; larger claims are refused.
inline constexpr uint32_t max_edge = 16384;
inline constexpr uint64_t max_pixels = uint64_t{64} * 1024 * 1024;

// Decodes a whole file; false with a reason when the file is not a supported picture, is too
// short for what its header claims or claims impossible sizes.
bool decode(std::span<const uint8_t> file, Image& out, std::string* reason = nullptr);

// Bytes of one level of a format (block rows for the compressed formats), in 64 bits.
uint64_t level_size(uint32_t format, uint32_t width, uint32_t height, uint32_t depth);

// Number of levels of a full chain down to 1 x 1 x 1.
uint32_t full_chain_length(uint32_t width, uint32_t height, uint32_t depth);

// Writes width x height A8R8G8B8 pixels (rows `pitch` bytes apart, row 0 at the top) to a PNG
// file, opaque; false when the file cannot be written.
bool save_png(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch);
// The same as a JPEG file.
bool save_jpg(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch);

}  // namespace platform::image
