// Uncompressed AVI videos for the demo data and the video tests.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// The colour 0xAARRGGBB of a frame's pixel, row 0 at the top.
using AviPixel = std::function<uint32_t(int frame, int x, int y)>;

// A RIFF AVI file image of one video stream: frame_count frames of width x height at bit_count
// 16 (R5G6B5), 24 or 32 bits per pixel, rows stored bottom up (as most writers do) or top down,
// with the index chunk after the frames.
std::vector<uint8_t> avi_file_image(int width, int height, int bit_count, int frame_count, bool bottom_up,
    const AviPixel& pixel);
