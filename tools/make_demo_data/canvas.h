// Pictures drawn from scratch for the demo data: a pixel canvas, block-letter labels, frames and
// filled boxes, and the BMP writer of the interface art.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A picture of 0xAARRGGBB pixels, row 0 at the top.
struct Canvas {
    int width;
    int height;
    std::vector<uint32_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0xFF000000) {}

    void set(int x, int y, uint32_t argb)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<size_t>(y) * width + x] = argb;
    }
};

uint32_t rgb(int r, int g, int b);

// Horizontal distance between the letters of a label, in units of the label's scale.
inline constexpr int glyph_advance = 6;

// Capitals, digits and a few signs as 5 x 7 blocks, each block scale pixels wide, centred on the
// point; other characters leave a gap.
void draw_label(Canvas& canvas, const std::string& text, int centre_x, int centre_y, int scale, uint32_t argb);
// The outline of a rectangle, edges included.
void draw_frame(Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t argb);
void fill_box(Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t argb);

// A 24-bit BMP; false (reported on standard error) when it cannot be written.
bool save_bmp(const Canvas& canvas, const std::filesystem::path& path);
// A 32-bit TGA with alpha, rows stored from the top; false (reported) when it cannot be written.
bool save_canvas_tga(const Canvas& canvas, const std::filesystem::path& path);
// One level of A8R8G8B8 in a DDS file; false (reported) when it cannot be written.
bool save_canvas_dds(const Canvas& canvas, const std::filesystem::path& path);
// Slices of one size as the depth of a volume texture in A8R8G8B8 (one slice: a flat texture).
bool save_canvas_dds_slices(const std::vector<Canvas>& slices, const std::filesystem::path& path);
