// The TGA and BMP readers of the bitmap cache: a header check over the whole file in memory,
// then row-by-row decoding into a bitmap's pixel format. A file whose header, colour map,
// tables or rows would lie beyond its end is refused; a picture of width or height 0 is read as
// an empty one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

struct Bitmap;

// A parsed TGA file; the bytes stay owned by the caller.
struct TgaImage {
    std::span<const uint8_t> file;
    int width = 0;
    int height = 0;
    int imageType = 0;
    int depth = 0;
    int descriptor = 0;
    bool colourMapped = false;
    int64_t dataStart = 0;
    uint8_t greyRamp[256] = {};
    // Start of each stored row of a run-length image; -1 while not yet known.
    std::vector<int64_t> rowStarts;
};

// False when the header is rejected or the file is too short for what it claims.
bool tga_parse(TgaImage& image, std::span<const uint8_t> file);
// Decodes every row into the bitmap (made at the image's size) in the pixel format (8888, 1555
// or 565); rows that cannot be decoded stay as they are. False when run-length data runs past
// the end of the file.
bool tga_decode(TgaImage& image, Bitmap& bitmap, int format);

struct BmpImage {
    std::span<const uint8_t> file;
    int width = 0;
    int height = 0;  // negative when the first stored row is the top one
    int bitCount = 0;
    int64_t dataStart = 0;
    uint8_t colours[256][4] = {};  // blue, green, red, alpha after the fix-up
};

bool bmp_parse(BmpImage& image, std::span<const uint8_t> file);
// Format 0 copies the palette indices; 8888, 1555 and 565 convert.
void bmp_decode(const BmpImage& image, Bitmap& bitmap, int format);

// One pixel (red, green, blue, alpha) in 1555 and 565: black in 1555 is transparent.
uint16_t pixel_to_1555(int red, int green, int blue, int alpha);
uint16_t pixel_to_565(int red, int green, int blue);
