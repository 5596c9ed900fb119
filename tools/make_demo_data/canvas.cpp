/*
 * Draws into a caller's Canvas and turns finished canvases into picture files. Labels, frames and
 * boxes all paint through Canvas::set, which drops points outside the picture, so shapes may hang
 * over an edge. The BMP, TGA and DDS writers read the pixels directly, build the whole file in a
 * byte vector with put_le, and pass it to save_file, which reports failure as false.
 */
#include "tools/make_demo_data/canvas.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {

// 5 x 7 blocks of the labels, one text row per pixel row.
struct Glyph {
    // A '#' in a row paints a block and a '.' leaves the canvas as it was. Each row needs five
    // characters, because draw_label reads columns 0 to 4 without looking for the end of the
    // string.
    char letter;
    const char* rows[7];
};

const Glyph glyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {".###.", "..#..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "##.##", "#...#"}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'\'', {"..#..", "..#..", ".#...", ".....", ".....", ".....", "....."}},
    {'-', {".....", ".....", ".....", ".###.", ".....", ".....", "....."}},
    {'.', {".....", ".....", ".....", ".....", ".....", ".##..", ".##.."}},
    {',', {".....", ".....", ".....", ".....", ".##..", "..#..", ".#..."}},
    {':', {".....", ".##..", ".##..", ".....", ".##..", ".##..", "....."}},
    {'/', {"....#", "....#", "...#.", "..#..", ".#...", "#....", "#...."}},
    {'?', {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {"..##.", ".#...", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "...#.", ".##.."}},
};

// Linear search by exact character. Lower-case letters and the space have no entry and give null,
// so callers with mixed-case names must raise them to capitals first.
const Glyph* find_glyph(char letter)
{
    for (const Glyph& glyph : glyphs) {
        if (glyph.letter == letter)
            return &glyph;
    }
    return nullptr;
}

// Appends the low `bytes` bytes of the value, lowest first; at most 4, since a longer shift would
// exceed the 32-bit value. A 0xAARRGGBB pixel thus comes out as blue, green, red, alpha, the order
// the picture formats below expect.
void put_le(std::vector<uint8_t>& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

}  // namespace

// Channels outside 0 to 255 are clamped before shifting, so an overflow can't spill into its
// neighbour; alpha is always full.
uint32_t rgb(int r, int g, int b)
{
    return 0xFF000000u | static_cast<uint32_t>(std::clamp(r, 0, 255)) << 16 |
           static_cast<uint32_t>(std::clamp(g, 0, 255)) << 8 | static_cast<uint32_t>(std::clamp(b, 0, 255));
}

void draw_label(Canvas& canvas, const std::string& text, int centre_x, int centre_y, int scale, uint32_t argb)
{
    // The last letter has no gap after it, hence the subtracted scale: three letters at scale 2
    // take 3 * 6 * 2 - 2 = 34 pixels and start 17 left of the centre.
    const int width = static_cast<int>(text.size()) * glyph_advance * scale - scale;
    int x = centre_x - width / 2;
    const int y = centre_y - 7 * scale / 2;
    for (char letter : text) {
        if (const Glyph* glyph = find_glyph(letter)) {
            for (int row = 0; row < 7; ++row) {
                for (int col = 0; col < 5; ++col) {
                    if (glyph->rows[row][col] != '#')
                        continue;
                    for (int dy = 0; dy < scale; ++dy)
                        for (int dx = 0; dx < scale; ++dx)
                            canvas.set(x + col * scale + dx, y + row * scale + dy, argb);
                }
            }
        }
        // The pen moves even when no glyph was found, which is what leaves the gap for a space and
        // keeps the width computed above right.
        x += glyph_advance * scale;
    }
}

// Both corners are inclusive, so a frame around a whole canvas ends at width - 1 and height - 1.
void draw_frame(Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t argb)
{
    for (int x = x0; x <= x1; ++x) {
        canvas.set(x, y0, argb);
        canvas.set(x, y1, argb);
    }
    for (int y = y0; y <= y1; ++y) {
        canvas.set(x0, y, argb);
        canvas.set(x1, y, argb);
    }
}

// Inclusive at both ends: x0 = 0, x1 = 9 fills ten columns. Swapped corners fill nothing.
void fill_box(Canvas& canvas, int x0, int y0, int x1, int y1, uint32_t argb)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            canvas.set(x, y, argb);
}

namespace {

bool save_file(const std::vector<uint8_t>& file, const std::filesystem::path& path)
{
    // A failed open leaves the stream in its failed state and the write then does nothing, so the
    // one test after it covers a missing folder too.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (out)
        return true;
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
    return false;
}

}  // namespace

bool save_bmp(const Canvas& canvas, const std::filesystem::path& path)
{
    // BMP rows are padded to a multiple of 4 bytes: 127 pixels take 381 bytes and are stored as
    // 384, while 60 pixels take 180 and need no padding.
    const uint32_t row_bytes = (static_cast<uint32_t>(canvas.width) * 3 + 3) & ~3u;
    const uint32_t image_bytes = row_bytes * static_cast<uint32_t>(canvas.height);
    std::vector<uint8_t> file = {'B', 'M'};
    put_le(file, 54 + image_bytes, 4);
    put_le(file, 0, 4);
    // Pixel data starts after the 14-byte file header and the 40-byte information header, which
    // follows with its own size first.
    put_le(file, 54, 4);
    put_le(file, 40, 4);
    put_le(file, static_cast<uint32_t>(canvas.width), 4);
    put_le(file, static_cast<uint32_t>(canvas.height), 4);  // rows stored from the bottom
    put_le(file, 1, 2);
    put_le(file, 24, 2);
    put_le(file, 0, 4);
    put_le(file, image_bytes, 4);
    put_le(file, 2835, 4);
    put_le(file, 2835, 4);
    put_le(file, 0, 4);
    put_le(file, 0, 4);
    // A positive height in the header means bottom-up storage, so the canvas rows are written last
    // to first.
    for (int y = canvas.height - 1; y >= 0; --y) {
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t pixel = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
            // Three bytes per pixel: blue, green and red, with alpha dropped.
            put_le(file, pixel & 0xFFFFFF, 3);
        }
        file.resize(file.size() + (row_bytes - static_cast<uint32_t>(canvas.width) * 3), 0);
    }
    return save_file(file, path);
}

bool save_canvas_tga(const Canvas& canvas, const std::filesystem::path& path)
{
    // Uncompressed true colour (type 2), with no identification text, no colour map and the origin
    // at 0, 0.
    std::vector<uint8_t> file = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    put_le(file, static_cast<uint32_t>(canvas.width), 2);
    put_le(file, static_cast<uint32_t>(canvas.height), 2);
    file.push_back(32);
    // The low four bits announce 8 bits of alpha, and bit 5 puts the first row at the top, so the
    // pixels can go out in canvas order.
    file.push_back(0x28);
    for (const uint32_t pixel : canvas.pixels)
        put_le(file, pixel, 4);
    return save_file(file, path);
}

bool save_canvas_dds(const Canvas& canvas, const std::filesystem::path& path)
{
    // The canvas is copied into a one-element list, which takes the flat-texture path.
    return save_canvas_dds_slices({canvas}, path);
}

bool save_canvas_dds_slices(const std::vector<Canvas>& slices, const std::filesystem::path& path)
{
    // The list must not be empty, and the header takes its size from the first slice alone, so
    // slices of another size would not match it.
    const Canvas& first = slices.front();
    const bool volume = slices.size() > 1;
    std::vector<uint8_t> file = {'D', 'D', 'S', ' '};
    // The 31 words are the 124-byte header that follows the four-byte magic. Depth flag and volume
    // capabilities are set only for two or more slices. The channel masks match the byte order
    // that put_le gives a pixel.
    const uint32_t header[31] = {124,
        volume ? 0x80100Fu : 0x100Fu /* caps, height, width, pitch, pixel format, depth */,
        static_cast<uint32_t>(first.height), static_cast<uint32_t>(first.width),
        static_cast<uint32_t>(first.width) * 4, static_cast<uint32_t>(slices.size()), 1, 0, 0, 0, 0, 0, 0, 0, 0, 0,
        0, 0, 32, 0x41 /* RGB with alpha */, 0, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000,
        volume ? 0x1008u : 0x1000u /* a texture, complex when a volume */, volume ? 0x200000u : 0u, 0, 0, 0};
    for (const uint32_t word : header)
        put_le(file, word, 4);
    for (const Canvas& slice : slices) {
        for (const uint32_t pixel : slice.pixels)
            put_le(file, pixel, 4);
    }
    return save_file(file, path);
}
