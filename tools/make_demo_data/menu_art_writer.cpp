/*
 * Paints the main menu background in two sizes and a mouse cursor, and saves them under data/gfx.
 * One scene routine takes its sizes from the canvas, so both pictures share a layout, and the
 * button labels are laid over it from a table of rectangles for each screen shape. The backgrounds
 * go through a small PNG encoder: rows become raw bytes, the bytes are wrapped in an uncompressed
 * zlib stream, and the stream is packed into checksummed chunks. The cursor is handed to the
 * canvas code's TGA writer instead.
 */
#include "tools/make_demo_data/menu_art_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/make_demo_data/canvas.h"

namespace {

// Deep-space gradient, stars from a fixed seed, a lit planet with a ring, and a title bar.
void draw_scene(Canvas& canvas)
{
    for (int y = 0; y < canvas.height; ++y) {
        const double t = static_cast<double>(y) / canvas.height;
        const uint32_t colour = rgb(static_cast<int>(10 + 20 * t), static_cast<int>(12 + 18 * t), static_cast<int>(40 + 50 * t));
        for (int x = 0; x < canvas.width; ++x)
            canvas.set(x, y, colour);
    }
    uint32_t seed = 12345;
    // The star count follows the area: 873 at 1024 x 768 and 1024 at 1280 x 720.
    for (int i = 0; i < canvas.width * canvas.height / 900; ++i) {
        seed = seed * 1664525u + 1013904223u;
        // The low bits of such a generator repeat after short cycles, so they are shifted out. The
        // shift also leaves 24 bits, which keeps the int from going negative.
        const int x = static_cast<int>(seed >> 8) % canvas.width;
        seed = seed * 1664525u + 1013904223u;
        const int y = static_cast<int>(seed >> 8) % canvas.height;
        // The top byte modulo 136 gives levels from 120 to 255, so no star is too dim to see.
        const int level = 120 + static_cast<int>(seed >> 24) % 136;
        canvas.set(x, y, rgb(level, level, level));
    }
    const int cx = canvas.width * 2 / 3;
    const int cy = canvas.height * 2 / 5;
    const int radius = canvas.height / 4;
    for (int y = cy - radius * 2; y <= cy + radius * 2; ++y) {
        for (int x = cx - radius * 2; x <= cx + radius * 2; ++x) {
            const double dx = x - cx;
            const double dy = y - cy;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Counting dy four times flattens the circle into an ellipse a quarter as high as it
            // is wide, which makes the ring look tilted.
            const double ring = std::sqrt(dx * dx + (dy * 4.0) * (dy * 4.0));
            // The lower half of the ring passes in front of the planet; the upper half is hidden
            // wherever the disc covers it.
            const bool in_front = dy > 0 || d > radius;
            if (ring > radius * 1.35 && ring < radius * 1.75 && in_front) {
                canvas.set(x, y, rgb(170, 150, 110));
                continue;
            }
            if (d > radius)
                continue;
            // Light falls from the upper left to the lower right: 0.6 at the centre, with a floor
            // of 0.15 on the dark side. Its peak is about 1.17, and 170 * 1.17 is still below 255.
            const double light = std::max(0.15, 1.0 - (dx + dy + radius) / (2.5 * radius));
            // Stripes a sixth of the radius high, alternately 0 and 20 brighter.
            const int band = (static_cast<int>((dy + radius) / (radius / 6.0)) % 2) * 20;
            canvas.set(x, y, rgb(static_cast<int>((150 + band) * light), static_cast<int>((90 + band) * light), static_cast<int>(60 * light)));
        }
    }
    // The bar starts a little above the labels, whose top is 458 of 480 in the 4:3 table. At a
    // height of 768 that is 732 - 16 = 716.
    const int bar_top = canvas.height * 458 / 480 - canvas.height / 48;
    for (int y = bar_top; y < canvas.height; ++y)
        for (int x = 0; x < canvas.width; ++x)
            canvas.set(x, y, rgb(8, 10, 24));
    draw_label(canvas, "DEEPFIELD", canvas.width / 2, canvas.height / 10, canvas.height / 120, rgb(230, 200, 60));
}

struct Label {
    const char* text;
    int x0;
    int y0;
    int x1;
    int y1;
};

// The labels of the eight choices at their hot-spot rectangles (reference pixels).
void draw_labels(Canvas& canvas, const Label (&labels)[8], int reference_width, int reference_height)
{
    for (const Label& label : labels) {
        // Multiplying before dividing keeps the integer scale exact enough: 71 * 1024 / 640 = 113,
        // whereas 1024 / 640 on its own would round to 1.
        const int x0 = label.x0 * canvas.width / reference_width;
        const int x1 = label.x1 * canvas.width / reference_width;
        const int y0 = label.y0 * canvas.height / reference_height;
        const int y1 = label.y1 * canvas.height / reference_height;
        draw_frame(canvas, x0, y0, x1, y1, rgb(80, 110, 160));
        const int length = static_cast<int>(std::string(label.text).size());
        // Double size is used only if the text fits between the sides with four pixels to spare
        // and the box is at least 18 high.
        const int scale = length * glyph_advance * 2 <= x1 - x0 - 4 && (y1 - y0) >= 18 ? 2 : 1;
        draw_label(canvas, label.text, (x0 + x1) / 2, (y0 + y1) / 2, scale, rgb(220, 230, 255));
    }
}

const Label labels_4x3[8] = {
    {"ROAM", 8, 458, 60, 477}, {"CAMPAIGN", 71, 458, 111, 477}, {"INSTANT ACTION", 120, 458, 260, 477},
    {"LOAD", 270, 458, 344, 477}, {"PROFILES", 354, 458, 435, 477}, {"MULTIPLAYER", 445, 458, 508, 477},
    {"OPTIONS", 518, 458, 581, 477}, {"QUIT", 591, 458, 630, 477},
};

// These rectangles are in 1280 x 720 pixels, the size of the wide picture, so they are used
// unscaled.
const Label labels_wide[8] = {
    {"ROAM", 30, 688, 118, 715}, {"CAMPAIGN", 158, 688, 220, 715}, {"INSTANT ACTION", 265, 688, 500, 715},
    {"LOAD", 545, 688, 665, 715}, {"PROFILES", 707, 688, 842, 715}, {"MULTIPLAYER", 887, 688, 990, 715},
    {"OPTIONS", 1030, 688, 1136, 715}, {"QUIT", 1180, 688, 1244, 715},
};

// The CRC-32 that PNG chunks carry, worked bit by bit over the bytes from index `from` to the end.
uint32_t crc32(const std::vector<uint8_t>& bytes, size_t from)
{
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = from; i < bytes.size(); ++i) {
        crc ^= bytes[i];
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// PNG stores its integers high byte first: 1024 becomes 00 00 04 00.
void put_be32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void put_chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data)
{
    put_be32(out, static_cast<uint32_t>(data.size()));
    // The length counts only the data, and the checksum covers the type and data but not the
    // length, so it starts here.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_be32(out, crc32(out, start));
}

// A zlib stream of stored (uncompressed) deflate blocks: the pictures are small enough.
std::vector<uint8_t> zlib_stored(const std::vector<uint8_t>& raw)
{
    std::vector<uint8_t> out = {0x78, 0x01};
    // A stored block holds its length in 16 bits, so this is the most it can carry. The 2360064
    // raw bytes of the 1024 x 768 picture take 36 full blocks and one of 804.
    constexpr size_t block = 65535;
    // The test for at == 0 lets empty input still produce one final block, which the stream needs.
    for (size_t at = 0; at < raw.size() || at == 0; at += block) {
        const size_t length = std::min(block, raw.size() - at);
        const bool last = at + length >= raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<uint8_t>(length));
        // The length goes low byte first, followed by its complement as a check.
        out.push_back(static_cast<uint8_t>(length >> 8));
        out.push_back(static_cast<uint8_t>(~length));
        out.push_back(static_cast<uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<long>(at), raw.begin() + static_cast<long>(at + length));
        if (last)
            break;
    }
    // Adler-32 of the uncompressed bytes, which ends a zlib stream. Unlike the block lengths it is
    // written high byte first.
    uint32_t a = 1;
    uint32_t b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put_be32(out, b << 16 | a);
    return out;
}

// An 8-bit RGB PNG.
bool save_picture(const Canvas& canvas, const std::filesystem::path& path)
{
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(canvas.height) * (canvas.width * 3 + 1));
    for (int y = 0; y < canvas.height; ++y) {
        // Each PNG row starts with a filter type; 0 means the bytes are stored unfiltered.
        raw.push_back(0);
        for (int x = 0; x < canvas.width; ++x) {
            const uint32_t pixel = canvas.pixels[static_cast<size_t>(y) * canvas.width + x];
            raw.push_back(static_cast<uint8_t>(pixel >> 16));
            raw.push_back(static_cast<uint8_t>(pixel >> 8));
            raw.push_back(static_cast<uint8_t>(pixel));
        }
    }
    std::vector<uint8_t> header;
    put_be32(header, static_cast<uint32_t>(canvas.width));
    put_be32(header, static_cast<uint32_t>(canvas.height));
    // Eight bits per channel, colour type 2 (RGB without alpha), then the standard compression and
    // filter methods and no interlacing.
    header.insert(header.end(), {8, 2, 0, 0, 0});
    std::vector<uint8_t> file = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    put_chunk(file, "IHDR", header);
    put_chunk(file, "IDAT", zlib_stored(raw));
    put_chunk(file, "IEND", {});
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    if (out)
        return true;
    std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
    return false;
}

// A 32 x 32 arrow with its tip at (0, 0): white, black edge, transparent around it.
Canvas cursor_arrow()
{
    Canvas cursor(32, 32);
    // Zero in the top byte is zero alpha, so whatever the arrow does not cover stays transparent.
    std::fill(cursor.pixels.begin(), cursor.pixels.end(), 0u);
    for (int y = 0; y < 20; ++y) {
        // The arrow widens from 0 at the tip to 9 at row 14, then narrows again to 4 at row 19.
        const int span = y < 14 ? y * 2 / 3 : 9 - (y - 14);
        for (int x = 0; x <= span; ++x) {
            const bool edge = x == 0 || x == span || y == 19;
            cursor.set(x, y, edge ? 0xFF000000 : 0xFFFFFFFF);
        }
    }
    return cursor;
}

}  // namespace

bool write_menu_art(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "data" / "gfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    Canvas square(1024, 768);
    draw_scene(square);
    draw_labels(square, labels_4x3, 640, 480);
    Canvas wide(1280, 720);
    draw_scene(wide);
    draw_labels(wide, labels_wide, 1280, 720);
    // The chain stops at the first failed save, so later files are then not written.
    return save_picture(square, folder / "mmenu_1024x768.png") && save_picture(wide, folder / "mmenu_1280x720.png") &&
           save_canvas_tga(cursor_arrow(), folder / "cursor01.tga");
}
