/*
 * Builds BMP, TGA, PNG, JPEG and DDS images as byte strings in memory. The BMP, TGA and DDS
 * writers lay out their headers field by field through put16 and put32, while the PNG and JPEG
 * writers reorder the pixels into bytes and let stb_image_write encode them into the string.
 * Header sizes come from the arguments alone, so the pixel vector must hold exactly width times
 * height words.
 */
#include "support/image_files.h"

#include <stb/stb_image_write.h>

namespace test_support {

namespace {

// Writes the low byte first whatever the host's byte order: 0x1234 becomes 34 12.
void put16(std::string& out, uint32_t value)
{
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>((value >> 8) & 0xFF);
}

// An A8R8G8B8 word comes out as the bytes B, G, R, A, the order of 32-bit BMP and TGA pixels, so
// those writers pass pixels through unconverted.
void put32(std::string& out, uint32_t value)
{
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// stb wants R, G, B, A in memory: 0x80102030 becomes 10 20 30 80.
std::vector<uint8_t> rgba_bytes(const std::vector<uint32_t>& pixels)
{
    std::vector<uint8_t> out;
    for (const uint32_t p : pixels) {
        out.push_back(static_cast<uint8_t>(p >> 16));
        out.push_back(static_cast<uint8_t>(p >> 8));
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(static_cast<uint8_t>(p >> 24));
    }
    return out;
}

// stb may hand over one image in several pieces, so each piece is added to the end of the string
// passed as context.
void append(void* context, void* data, int size)
{
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
}

}  // namespace

std::string bmp_file(int width, int height, const std::vector<uint32_t>& pixels)
{
    // Pixels start right after the 14-byte file header and the 40-byte info header; a 2x2 image is
    // 54 + 16 = 70 bytes long.
    const uint32_t data = 14 + 40;
    std::string out = "BM";
    put32(out, data + static_cast<uint32_t>(width * height * 4));
    put32(out, 0);
    put32(out, data);
    put32(out, 40);
    put32(out, static_cast<uint32_t>(width));
    put32(out, static_cast<uint32_t>(-height));  // top-down rows
    put16(out, 1);
    put16(out, 32);
    for (int i = 0; i < 6; ++i)
        put32(out, 0);
    for (const uint32_t p : pixels)
        put32(out, p);
    return out;
}

std::string tga_file(int width, int height, const std::vector<uint32_t>& pixels)
{
    std::string out;
    out += '\0';
    out += '\0';
    out += '\2';  // uncompressed true colour
    for (int i = 0; i < 5; ++i)
        out += '\0';
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<uint32_t>(width));
    put16(out, static_cast<uint32_t>(height));
    out += static_cast<char>(32);
    out += static_cast<char>(0x28);  // top-left origin, 8 alpha bits
    for (const uint32_t p : pixels)
        put32(out, p);
    return out;
}

std::string png_file(int width, int height, const std::vector<uint32_t>& pixels)
{
    std::string out;
    const std::vector<uint8_t> rgba = rgba_bytes(pixels);
    stbi_write_png_to_func(append, &out, width, height, 4, rgba.data(), width * 4);
    return out;
}

std::string jpg_file(int width, int height, const std::vector<uint32_t>& pixels)
{
    std::string out;
    const std::vector<uint8_t> rgba = rgba_bytes(pixels);
    // Even at quality 100 JPEG is lossy and drops alpha, so decoded pixels may differ slightly
    // from the input.
    stbi_write_jpg_to_func(append, &out, width, height, 4, rgba.data(), 100);
    return out;
}

std::string dds_file(uint32_t fourcc, int width, int height, int depth, int levels, bool cube,
    const std::string& block)
{
    std::string out = "DDS ";
    put32(out, 124);
    put32(out, 0x1007 | (depth > 1 ? 0x800000 : 0) | (levels > 1 ? 0x20000 : 0));
    put32(out, static_cast<uint32_t>(height));
    put32(out, static_cast<uint32_t>(width));
    put32(out, 0);
    put32(out, static_cast<uint32_t>(depth));
    put32(out, static_cast<uint32_t>(levels));
    for (int i = 0; i < 11; ++i)
        put32(out, 0);
    put32(out, 32);
    put32(out, 0x4);  // four-character code
    put32(out, fourcc);
    for (int i = 0; i < 5; ++i)
        put32(out, 0);
    put32(out, 0x1000);
    put32(out, (cube ? 0xFE00 : 0) | (depth > 1 ? 0x200000 : 0));
    for (int i = 0; i < 3; ++i)
        put32(out, 0);
    const int faces = cube ? 6 : 1;
    // Each face carries its whole chain of levels before the next face begins.
    for (int face = 0; face < faces; ++face) {
        int w = width, h = height, d = depth;
        for (int level = 0; level < levels; ++level) {
            // Partial blocks round up, and every slice has its own: 8x8 with depth 2 takes 2 * 2 *
            // 2 = 8 blocks, the next level, 4x4 with depth 1, takes one.
            const int blocks = ((w + 3) / 4) * ((h + 3) / 4) * d;
            for (int b = 0; b < blocks; ++b)
                out += block;
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
            d = d > 1 ? d / 2 : 1;
        }
    }
    return out;
}

std::string dxt1_solid_block(uint16_t rgb565)
{
    std::string out;
    put16(out, rgb565);
    put16(out, 0);  // colour 0 above colour 1: four-colour block
    put32(out, 0);  // every texel takes colour 0
    return out;
}

}  // namespace test_support
