/*
 * Builds small BMP, TGA, PNG, JPG and DDS files in memory, decodes them into an Image and compares
 * format, size, levels and pixels with what went in; damaged files must make decode return false.
 * Further tests take a decoded or hand-built Image through colour keying, mip building, resizing,
 * conversion and block compression, which change the picture in place, so a test that needs the
 * original keeps a copy. The save tests go the other way: they write a file into a temporary
 * folder and decode it again. Pixels are compared as 32-bit words with alpha in the top byte and
 * blue in the lowest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/gpu/device_types.h"
#include "platform/image/image.h"
#include "platform/image/image_ops.h"
#include "support/image_files.h"
#include "support/temp_dir.h"

namespace {

namespace gpu = platform::gpu;
namespace image = platform::image;
using test_support::bmp_file;
using test_support::dds_file;

// The span only points into the string, so the string must outlive it. A temporary passed straight
// into a decode call is fine, because it lives until the end of that full expression.
std::span<const uint8_t> bytes_of(const std::string& file)
{
    return {reinterpret_cast<const uint8_t*>(file.data()), file.size()};
}

// Reads level 0 only and needs a format of four bytes a pixel; index counts along the rows from
// the top left and isn't checked against the size. The copy through memcpy avoids an unaligned or
// aliasing read, and on a little-endian machine the bytes B, G, R, A come out as 0xAARRGGBB.
uint32_t pixel(const image::Image& picture, uint32_t index)
{
    uint32_t value;
    std::memcpy(&value, &picture.levels[0].bytes[index * 4], 4);
    return value;
}

// Red, green, blue, white: corners of a 2x2 picture.
const std::vector<uint32_t> corners = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};

TEST(ImageDecode, EveryFileKindGivesItsPixels)
{
    struct Case {
        const char* kind;
        std::string file;
        int tolerance;  // JPG is lossy
    };
    const Case cases[] = {
        {"bmp", bmp_file(2, 2, corners), 0},
        {"tga", test_support::tga_file(2, 2, corners), 0},
        {"png", test_support::png_file(2, 2, corners), 0},
        {"jpg", test_support::jpg_file(2, 2, corners), 80},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        image::Image picture;
        std::string reason;
        ASSERT_TRUE(image::decode(bytes_of(c.file), picture, &reason)) << reason;
        EXPECT_EQ(picture.format, gpu::fmt_a8r8g8b8);
        EXPECT_EQ(picture.width(), 2u);
        EXPECT_EQ(picture.height(), 2u);
        for (uint32_t i = 0; i < 4; ++i) {
            // Channels are compared one by one, so the tolerance applies to each of them; a
            // difference of whole words would let a small error in red outweigh a large one in
            // blue.
            for (int shift = 0; shift < 32; shift += 8) {
                const int got = static_cast<int>((pixel(picture, i) >> shift) & 0xFF);
                const int want = static_cast<int>((corners[i] >> shift) & 0xFF);
                EXPECT_NEAR(got, want, c.tolerance) << "pixel " << i << " shift " << shift;
            }
        }
    }
}

TEST(ImageDecode, DdsKeepsBlocksLevelsFacesAndSlices)
{
    // 0xF800 has the five red bits of a 5:6:5 colour set and no others, so the block is pure red.
    const std::string block = test_support::dxt1_solid_block(0xF800);
    struct Case {
        const char* what;
        std::string file;
        uint32_t faces;
        bool volume;
        uint32_t levels;
        uint32_t depth;
    };
    // The first case needs four levels because 8x8 halves to 4x4, 2x2 and 1x1. The volume halves
    // in depth too, and its depth of 4 is that of the top level.
    const Case cases[] = {
        {"flat with mips", dds_file(gpu::fmt_dxt1, 8, 8, 1, 4, false, block), 1, false, 4, 1},
        {"cube", dds_file(gpu::fmt_dxt1, 4, 4, 1, 1, true, block), 6, false, 1, 1},
        {"volume", dds_file(gpu::fmt_dxt1, 4, 4, 4, 3, false, block), 1, true, 3, 4},
        // More levels claimed than the chain has: only the chain is read.
        {"too many levels", dds_file(gpu::fmt_dxt1, 4, 4, 1, 3, false, block), 1, false, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        image::Image picture;
        ASSERT_TRUE(image::decode(bytes_of(c.file), picture));
        EXPECT_EQ(picture.format, gpu::fmt_dxt1);
        EXPECT_EQ(picture.faces, c.faces);
        EXPECT_EQ(picture.volume, c.volume);
        EXPECT_EQ(picture.levelCount(), c.levels);
        EXPECT_EQ(picture.depth(), c.depth);
        // A DXT1 block takes 8 bytes and covers 4x4 pixels, with part blocks rounded up. The flat
        // 8x8 picture gives 8 * 1 * 2 * 2 = 32 bytes, the volume 8 * 4 * 1 * 1 = 32, since a level
        // holds all its slices; a cube's level holds one face, 8 bytes.
        EXPECT_EQ(picture.levels[0].bytes.size(), 8u * c.depth * ((picture.width() + 3) / 4) * ((picture.height() + 3) / 4));
    }
}

TEST(ImageDecode, DxtBlocksDecodeToTheirColours)
{
    image::Image picture;
    ASSERT_TRUE(image::decode(bytes_of(dds_file(gpu::fmt_dxt1, 4, 4, 1, 1, false,
                                  test_support::dxt1_solid_block(0xF800))),
        picture));
    image::decompress(picture);
    EXPECT_EQ(picture.format, gpu::fmt_a8r8g8b8);
    for (uint32_t i = 0; i < 16; ++i)
        EXPECT_EQ(pixel(picture, i), 0xFFFF0000u);

    // DXT5: alpha ends 255 and 0, every texel index 1 (alpha 0); colour block pure blue.
    const uint8_t dxt5[16] = {255, 0, 0x49, 0x92, 0x24, 0x49, 0x92, 0x24, 0x1F, 0, 0, 0, 0, 0, 0, 0};
    uint32_t texels[16];
    // Bytes 0x49, 0x92, 0x24 read as the little-endian number 0x249249, which is the three bits
    // 001 eight times over, and the two groups cover 16 texels. Index 1 picks the second alpha
    // end, 0. The colour word 0x001F is full blue, and zero colour indices pick it for every
    // texel.
    image::decode_block(gpu::fmt_dxt5, dxt5, texels);
    for (const uint32_t t : texels)
        EXPECT_EQ(t, 0x000000FFu);
}

TEST(ImageDecode, CompressedRoundTripStaysClose)
{
    image::Image picture;
    picture.format = gpu::fmt_a8r8g8b8;
    image::Level top{4, 4, 1, {}};
    for (int i = 0; i < 16; ++i) {
        const uint32_t value = 0xFF204080;
        top.bytes.insert(top.bytes.end(), reinterpret_cast<const uint8_t*>(&value),
            reinterpret_cast<const uint8_t*>(&value) + 4);
    }
    picture.levels.push_back(top);
    for (const uint32_t format : {gpu::fmt_dxt1, gpu::fmt_dxt3, gpu::fmt_dxt5}) {
        SCOPED_TRACE(format);
        // Compression overwrites the picture, so each format starts from its own copy of the
        // uncompressed one instead of the losses of the format before.
        image::Image copy = picture;
        image::compress(copy, format);
        EXPECT_EQ(copy.format, format);
        image::decompress(copy);
        // Colour ends are stored in 5:6:5, where one step of a five-bit channel is about 8 of 255.
        // Blue 0x80 (128), for example, can come back as 132. The picture is flat, so pixel 5
        // stands for all 16.
        for (int shift = 0; shift < 32; shift += 8)
            EXPECT_NEAR(static_cast<int>((pixel(copy, 5) >> shift) & 0xFF), (0xFF204080 >> shift) & 0xFF, 8);
    }
}

// Every kind cut short, or claiming more than it holds, is refused without reading past its end.
TEST(ImageDecode, ShortOrLyingFilesAreRefused)
{
    const std::vector<uint32_t> pixels(16, 0xFF123456);
    const std::string dds = dds_file(gpu::fmt_dxt1, 8, 8, 1, 4, false, test_support::dxt1_solid_block(1));
    std::string bmp_tall = bmp_file(4, 4, pixels);
    // Only the low byte of the little-endian height is patched. The result is -100 when the upper
    // bytes are already 0xFF, as in a top-down file: -4 is 0xFFFFFFFC and becomes 0xFFFFFF9C.
    bmp_tall[22] = static_cast<char>(0x9C);  // height -100: far more rows than stored
    std::string tga_wide = test_support::tga_file(4, 4, pixels);
    // Low byte of the little-endian width: the header now claims 100 * 4 = 400 pixels while the
    // file holds 16.
    tga_wide[12] = 100;
    std::string dds_huge = dds;
    // The width is a little-endian 32-bit field starting at offset 16, so its old low byte has to
    // be cleared before the third byte can make it 0x00010000.
    dds_huge[16] = 0;
    dds_huge[17] = 0;
    dds_huge[18] = 1;  // width 65536
    std::string dds_tall = dds;
    // Low byte of the height. With 8 pixels across, 64 rows are 16 block rows of 2 blocks, 256
    // bytes for the top level alone, but the four stored levels come to 32 + 8 + 8 + 8 = 56.
    dds_tall[12] = 64;  // 64 rows claimed, data for 8
    std::string png = test_support::png_file(4, 4, pixels);
    std::string png_wide = png;
    // PNG numbers are big-endian, so the last of the four width bytes, 16 to 19, is the low one.
    // The chunk's checksum keeps its old value and no longer matches the header either.
    png_wide[19] = 40;  // IHDR width 40
    struct Case {
        const char* what;
        std::string file;
    };
    const Case cases[] = {
        {"empty", ""},
        {"bmp cut", bmp_file(4, 4, pixels).substr(0, 60)},
        {"bmp header cut", bmp_file(4, 4, pixels).substr(0, 20)},
        {"bmp lying height", bmp_tall},
        {"tga cut", test_support::tga_file(4, 4, pixels).substr(0, 40)},
        {"tga lying width", tga_wide},
        {"png cut", png.substr(0, png.size() / 2)},
        {"png lying width", png_wide},
        {"jpg cut", [&] { const std::string j = test_support::jpg_file(4, 4, pixels); return j.substr(0, j.size() - 10); }()},
        {"dds header cut", dds.substr(0, 100)},
        {"dds data cut", dds.substr(0, dds.size() - 1)},
        {"dds huge width", dds_huge},
        {"dds lying height", dds_tall},
        {"dds partial cube", [&] {
             std::string cube = dds_file(gpu::fmt_dxt1, 4, 4, 1, 1, true, test_support::dxt1_solid_block(1));
             cube[113] = static_cast<char>(0x06);  // only +X and -X faces
             return cube;
         }()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A copy of exactly the file's length, so reading past it shows under the sanitizer.
        std::vector<uint8_t> exact(c.file.begin(), c.file.end());
        image::Image picture;
        EXPECT_FALSE(image::decode(exact, picture));
    }
}

TEST(ImageOps, ColourKeyResizeMipsAndConversion)
{
    image::Image picture;
    ASSERT_TRUE(image::decode(bytes_of(bmp_file(2, 2, {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0x80FFFFFF})), picture));
    // A pixel equal to the key becomes 0, transparent as well as black; the white one beside it
    // must stay untouched.
    image::apply_colour_key(picture, 0xFF000000);
    EXPECT_EQ(pixel(picture, 0), 0u);
    EXPECT_EQ(pixel(picture, 1), 0xFFFFFFFFu);

    // A count of 0 asks for the full chain, here 2x2 and 1x1.
    image::build_mip_chain(picture, 0);
    ASSERT_EQ(picture.levelCount(), 2u);
    EXPECT_EQ(picture.level(0, 1).width, 1u);

    // Resizing drops the mip level built above, so the chain is back to one level. Column 2 of the
    // new row falls on old column 1, which is why the 16-bit check below finds white at bytes 4
    // and 5.
    image::resize(picture, 4, 4, 1);
    EXPECT_EQ(picture.levelCount(), 1u);
    EXPECT_EQ(picture.width(), 4u);
    EXPECT_EQ(pixel(picture, 0), 0u);

    image::convert(picture, gpu::fmt_r5g6b5);
    EXPECT_EQ(picture.format, gpu::fmt_r5g6b5);
    EXPECT_EQ(picture.levels[0].bytes.size(), 4u * 4 * 2);
    EXPECT_EQ(picture.levels[0].bytes[4], 0xFF);  // pixel 2 comes from the white one
    EXPECT_EQ(picture.levels[0].bytes[5], 0xFF);
}

TEST(ImageOps, ConvertToX8R8G8B8KeepsTheColoursAndFillsTheUnusedByte)
{
    image::Image picture;
    picture.format = gpu::fmt_a8r8g8b8;
    // Bytes lie in the order blue, green, red, alpha. The fourth bytes 0x00, 0x7F and 0x80 are all
    // different from the expected 0xFF, and the second level shows that conversion covers the
    // whole chain.
    picture.levels.push_back({2, 1, 1, {0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F}});
    picture.levels.push_back({1, 1, 1, {0x01, 0x02, 0x03, 0x80}});
    image::convert(picture, gpu::fmt_x8r8g8b8);
    EXPECT_EQ(picture.format, gpu::fmt_x8r8g8b8);
    EXPECT_EQ(picture.levels[0].bytes, (std::vector<uint8_t>{0x10, 0x20, 0x30, 0xFF, 0x40, 0x50, 0x60, 0xFF}));
    EXPECT_EQ(picture.levels[1].bytes, (std::vector<uint8_t>{0x01, 0x02, 0x03, 0xFF}));
}

// A picture of distinct, uneven pixels in every channel.
image::Image noise_picture(uint32_t width, uint32_t height)
{
    image::Image picture;
    picture.format = gpu::fmt_a8r8g8b8;
    image::Level top{width, height, 1, std::vector<uint8_t>(size_t{width} * height * 4)};
    // A fixed seed gives the same picture on every run, so a failure can be repeated. The unsigned
    // arithmetic wraps by definition.
    uint32_t state = 12345;
    for (uint8_t& byte : top.bytes) {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after very few steps, so the byte is taken from
        // bits 16 to 23.
        byte = static_cast<uint8_t>(state >> 16);
    }
    picture.levels.push_back(std::move(top));
    return picture;
}

// The rounded mean of each channel over the source span, the definition of a filtered pixel.
uint32_t span_mean(const image::Level& level, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1)
{
    // The spans are half open and must not be empty, or the division below is by zero. Adding half
    // the count rounds to nearest: a sum of 10 over 4 pixels gives (10 + 2) / 4 = 3. Channel c is
    // byte c of the pixel, so it goes to bits c * 8, matching level_pixel.
    uint32_t out = 0;
    for (uint32_t c = 0; c < 4; ++c) {
        uint32_t sum = 0;
        for (uint32_t y = y0; y < y1; ++y) {
            for (uint32_t x = x0; x < x1; ++x)
                sum += level.bytes[(size_t{y} * level.width + x) * 4 + c];
        }
        const uint32_t count = (x1 - x0) * (y1 - y0);
        out |= ((sum + count / 2) / count) << (c * 8);
    }
    return out;
}

uint32_t level_pixel(const image::Level& level, uint32_t x, uint32_t y)
{
    uint32_t value;
    std::memcpy(&value, &level.bytes[(size_t{y} * level.width + x) * 4], 4);
    return value;
}

// 8x6 halves exactly twice in width but not in height at the last step (3 rows into 1): each
// level's pixel is the mean of the source pixels it covers.
TEST(ImageOps, MipLevelsAverageTheSpansTheyCover)
{
    image::Image picture = noise_picture(8, 6);
    // This is a copy, not a reference: building the chain adds to the vector of levels and may
    // move them, and the copy also proves that level 0 is left as it was.
    const image::Level top = picture.levels[0];
    image::build_mip_chain(picture, 3);
    ASSERT_EQ(picture.levelCount(), 3u);
    EXPECT_EQ(picture.level(0, 0).bytes, top.bytes);
    const image::Level& half = picture.level(0, 1);
    ASSERT_EQ(half.width, 4u);
    ASSERT_EQ(half.height, 3u);
    for (uint32_t y = 0; y < 3; ++y) {
        for (uint32_t x = 0; x < 4; ++x)
            EXPECT_EQ(level_pixel(half, x, y), span_mean(top, x * 2, x * 2 + 2, y * 2, y * 2 + 2)) << x << "," << y;
    }
    const image::Level& quarter = picture.level(0, 2);
    ASSERT_EQ(quarter.width, 2u);
    ASSERT_EQ(quarter.height, 1u);
    // Each pixel covers 2x3 pixels of the level above, not of the top level. The mean is therefore
    // taken over values already rounded once, and averaging the top directly could differ by one.
    for (uint32_t x = 0; x < 2; ++x)
        EXPECT_EQ(level_pixel(quarter, x, 0), span_mean(half, x * 2, x * 2 + 2, 0, 3)) << x;
}

// A large level is compressed in bands on several threads: whole, it must equal its strips of one
// block row compressed one by one (the last strip cut short, its edge rows repeated).
TEST(ImageOps, LargeLevelsCompressLikeTheirStrips)
{
    constexpr uint32_t width = 512;
    constexpr uint32_t height = 506;
    const image::Image picture = noise_picture(width, height);
    for (const uint32_t format : {gpu::fmt_dxt1, gpu::fmt_dxt3, gpu::fmt_dxt5}) {
        SCOPED_TRACE(format);
        image::Image whole = picture;
        image::compress(whole, format);
        std::vector<uint8_t> strips;
        for (uint32_t y = 0; y < height; y += 4) {
            // 506 is 126 * 4 + 2, so the last of the 127 strips has two rows. Every earlier strip
            // has four, which keeps its blocks aligned with those of the whole picture.
            const uint32_t rows = std::min(4u, height - y);
            image::Image strip;
            strip.format = gpu::fmt_a8r8g8b8;
            const auto first = picture.levels[0].bytes.begin() + static_cast<ptrdiff_t>(size_t{y} * width * 4);
            strip.levels.push_back(
                {width, rows, 1, std::vector<uint8_t>(first, first + static_cast<ptrdiff_t>(size_t{rows} * width * 4))});
            image::compress(strip, format);
            strips.insert(strips.end(), strip.levels[0].bytes.begin(), strip.levels[0].bytes.end());
        }
        // Strips were appended from top to bottom, so equality also shows that the bands land in
        // the right order and that none begins inside a block row.
        EXPECT_TRUE(whole.levels[0].bytes == strips);
    }
}

TEST(ImageSave, PngWrittenCanBeReadBack)
{
    test_support::TempDir dir;
    const std::string path = (dir.path() / "PHOTO000.png").string();
    const uint32_t pixels[4] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF808080};
    // The last argument is the length of a row in bytes, 2 pixels * 4. PNG loses nothing, so the
    // pixels read back must match exactly.
    ASSERT_TRUE(image::save_png(path, 2, 2, reinterpret_cast<const uint8_t*>(pixels), 8));
    const std::string file = dir.read("PHOTO000.png");
    image::Image picture;
    ASSERT_TRUE(image::decode(bytes_of(file), picture));
    for (uint32_t i = 0; i < 4; ++i)
        EXPECT_EQ(pixel(picture, i), pixels[i]);
    // The parent folder doesn't exist; saving reports failure and doesn't create it.
    EXPECT_FALSE(image::save_png((dir.path() / "missing" / "x.png").string(), 2, 2,
        reinterpret_cast<const uint8_t*>(pixels), 8));
}

TEST(ImageSave, JpgWrittenCanBeReadBackCloseToItsColours)
{
    test_support::TempDir dir;
    // Flat 8 x 8 blocks, so the lossy coding keeps each block's colour.
    std::vector<uint32_t> pixels(16 * 8);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = i % 16 < 8 ? 0xFF2040C0 : 0xFFE0E020;
    const std::string path = (dir.path() / "MAP.JPG").string();
    ASSERT_TRUE(image::save_jpg(path, 16, 8, reinterpret_cast<const uint8_t*>(pixels.data()), 64));
    image::Image picture;
    ASSERT_TRUE(image::decode(bytes_of(dir.read("MAP.JPG")), picture));
    ASSERT_EQ(picture.width(), 16u);
    ASSERT_EQ(picture.height(), 8u);
    // With 16 pixels to a row, 0 and 100 (row 6, column 4) lie in the left block, 9 and 127 (row
    // 7, column 15) in the right one.
    for (const uint32_t i : {0u, 9u, 100u, 127u}) {
        // Only red, green and blue are compared, because JPG stores no alpha.
        for (const int shift : {16, 8, 0}) {
            const int got = static_cast<int>(pixel(picture, i) >> shift & 0xFF);
            const int want = static_cast<int>(pixels[i] >> shift & 0xFF);
            EXPECT_NEAR(got, want, 12) << "pixel " << i << " shift " << shift;
        }
    }
    EXPECT_FALSE(image::save_jpg((dir.path() / "missing" / "x.jpg").string(), 16, 8,
        reinterpret_cast<const uint8_t*>(pixels.data()), 64));
}

}  // namespace
