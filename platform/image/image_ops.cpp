/*
 * Changes decoded pictures level by level, either in place or by swapping in a new list of levels.
 * The scaling and scanning code reads four bytes per pixel, so a block-compressed picture has to
 * go through decompress first, and compress or convert belongs at the end. Resizing and mip
 * building share scaled, which averages the source box under each target pixel and takes a
 * shortcut for exact halves. Compression splits a large level into bands of block rows and joins
 * its helper threads before returning, so callers see plain synchronous calls. The format field is
 * updated only after all the levels have been rewritten.
 */
#include "platform/image/image_ops.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>

#include <stb/stb_dxt.h>

#include "platform/gpu/device_types.h"

namespace platform::image {

namespace gpu = platform::gpu;

namespace {

// Goes through memcpy because a byte buffer gives no promise of alignment. On a little-endian
// machine the bytes B, G, R, A load as the word 0xAARRGGBB, which the shifts elsewhere rely on.
uint32_t load_u32(const uint8_t* bytes)
{
    uint32_t value;
    std::memcpy(&value, bytes, 4);
    return value;
}

void store_u32(uint8_t* bytes, uint32_t value)
{
    std::memcpy(bytes, &value, 4);
}

// Widens each channel by repeating its top bits in the low ones, so the full range is reached:
// 5-bit 31 becomes 248 | 7 = 255 and 16 becomes 128 | 4 = 132. Alpha is set opaque.
uint32_t rgb565_to_argb(uint32_t c)
{
    const uint32_t r = (c >> 11) & 0x1F;
    const uint32_t g = (c >> 5) & 0x3F;
    const uint32_t b = c & 0x1F;
    return 0xFF000000 | ((r << 3 | r >> 2) << 16) | ((g << 2 | g >> 4) << 8) | (b << 3 | b >> 2);
}

// Weighted mix of two colours, per channel: (a * wa + b * wb) / total.
uint32_t mix(uint32_t a, uint32_t b, uint32_t wa, uint32_t wb, uint32_t total)
{
    uint32_t out = 0;
    // Stops before the alpha byte, which is forced to 255 below. The division rounds down: 255 and
    // 0 mixed 2 to 1 give 170.
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t value = (((a >> shift) & 0xFF) * wa + ((b >> shift) & 0xFF) * wb) / total;
        out |= value << shift;
    }
    return out | 0xFF000000;
}

// The colour half of a block: two RGB565 ends and sixteen 2-bit indexes.
void decode_colours(const uint8_t* block, bool allow_transparent, uint32_t out[16])
{
    const uint32_t c0 = block[0] | block[1] << 8;
    const uint32_t c1 = block[2] | block[3] << 8;
    uint32_t palette[4] = {rgb565_to_argb(c0), rgb565_to_argb(c1), 0, 0};
    // The order of the two ends selects the palette: c0 above c1 means four opaque colours,
    // otherwise three colours and a transparent black at index 3. Only DXT1 has the second mode,
    // so the other formats pass allow_transparent as false and get four colours whatever the
    // order.
    if (c0 > c1 || !allow_transparent) {
        palette[2] = mix(palette[0], palette[1], 2, 1, 3);
        palette[3] = mix(palette[0], palette[1], 1, 2, 3);
    } else {
        palette[2] = mix(palette[0], palette[1], 1, 1, 2);
        palette[3] = 0;
    }
    // Texel 0 sits in the lowest two bits and texels run row by row, so texel 5 (second row,
    // second column) is bits 10 and 11.
    const uint32_t indexes = load_u32(block + 4);
    for (int i = 0; i < 16; ++i)
        out[i] = palette[(indexes >> (i * 2)) & 3];
}

void set_alpha(uint32_t& pixel, uint32_t alpha)
{
    pixel = (pixel & 0x00FFFFFF) | alpha << 24;
}

void decode_explicit_alpha(const uint8_t* block, uint32_t out[16])
{
    for (int i = 0; i < 16; ++i) {
        const uint32_t nibble = (block[i / 2] >> ((i % 2) * 4)) & 0xF;
        set_alpha(out[i], nibble * 17);
    }
}

void decode_interpolated_alpha(const uint8_t* block, uint32_t out[16])
{
    const uint32_t a0 = block[0];
    const uint32_t a1 = block[1];
    uint32_t alpha[8] = {a0, a1};
    // With a0 above a1, six values are interpolated between the ends: for 255 and 0, entry 2 is 6
    // * 255 / 7 = 218 and entry 7 is 36. Otherwise only four are, and entries 6 and 7 are fixed at
    // 0 and 255.
    if (a0 > a1) {
        for (uint32_t i = 1; i < 7; ++i)
            alpha[i + 1] = ((7 - i) * a0 + i * a1) / 7;
    } else {
        for (uint32_t i = 1; i < 5; ++i)
            alpha[i + 1] = ((5 - i) * a0 + i * a1) / 5;
        alpha[6] = 0;
        alpha[7] = 255;
    }
    // The sixteen 3-bit indexes fill 48 bits and cross byte borders (texel 2 uses bits 6 to 8), so
    // the six bytes are gathered into one word before any index is taken.
    uint64_t bits = 0;
    for (int i = 0; i < 6; ++i)
        bits |= uint64_t{block[2 + i]} << (8 * i);
    for (int i = 0; i < 16; ++i)
        set_alpha(out[i], alpha[(bits >> (3 * i)) & 7]);
}

// Walks the blocks in stored order, slice by slice and row by row, with one pointer that is never
// reset; the loops must therefore visit every block, even those only partly inside the picture.
void decompress_level(uint32_t format, Level& level)
{
    const uint32_t block_bytes = format == gpu::fmt_dxt1 ? 8 : 16;
    // Rounds up to whole blocks: a width of 5 takes 2 blocks.
    const uint32_t blocks_x = (level.width + 3) / 4;
    const uint32_t blocks_y = (level.height + 3) / 4;
    std::vector<uint8_t> pixels(size_t{level.width} * level.height * level.depth * 4);
    const uint8_t* block = level.bytes.data();
    for (uint32_t z = 0; z < level.depth; ++z) {
        uint8_t* const slice = &pixels[size_t{z} * level.width * level.height * 4];
        for (uint32_t by = 0; by < blocks_y; ++by) {
            for (uint32_t bx = 0; bx < blocks_x; ++bx, block += block_bytes) {
                uint32_t texels[16];
                decode_block(format, block, texels);
                for (uint32_t i = 0; i < 16; ++i) {
                    const uint32_t x = bx * 4 + i % 4;
                    const uint32_t y = by * 4 + i / 4;
                    // Edge blocks still hold 16 texels. At width 5 the second block supplies only
                    // column 5 - 1 = 4, and its other three columns are dropped here, as they
                    // would otherwise spill into the next row.
                    if (x < level.width && y < level.height)
                        store_u32(slice + (size_t{y} * level.width + x) * 4, texels[i]);
                }
            }
        }
    }
    level.bytes = std::move(pixels);
}

uint32_t pixel_at(const Level& level, uint32_t x, uint32_t y, uint32_t z)
{
    return load_u32(&level.bytes[((size_t{z} * level.height + y) * level.width + x) * 4]);
}

// The average of the source box [x0, x1) x [y0, y1) x [z0, z1), per channel.
uint32_t box_average(const Level& source, uint32_t x0, uint32_t x1, uint32_t y0, uint32_t y1, uint32_t z0,
    uint32_t z1)
{
    // 64-bit sums are needed: 64M pixels of value 255 add up to about 1.7e10. Each channel is
    // averaged on its own, so the colour of a transparent pixel counts as much as that of an
    // opaque one.
    uint64_t sums[4] = {};
    for (uint32_t z = z0; z < z1; ++z) {
        for (uint32_t y = y0; y < y1; ++y) {
            for (uint32_t x = x0; x < x1; ++x) {
                const uint32_t p = pixel_at(source, x, y, z);
                for (int c = 0; c < 4; ++c)
                    sums[c] += (p >> (c * 8)) & 0xFF;
            }
        }
    }
    const uint64_t count = uint64_t{x1 - x0} * (y1 - y0) * (z1 - z0);
    uint32_t out = 0;
    // Adding half the count rounds to nearest. The count cannot be zero, since covered returns
    // spans of at least one pixel.
    for (int c = 0; c < 4; ++c)
        out |= static_cast<uint32_t>((sums[c] + count / 2) / count) << (c * 8);
    return out;
}

// Source span [first, last) that target index i of n covers in a source of m.
void covered(uint32_t i, uint32_t n, uint32_t m, uint32_t& first, uint32_t& last)
{
    first = static_cast<uint32_t>(uint64_t{i} * m / n);
    last = std::max(first + 1, static_cast<uint32_t>((uint64_t{i} + 1) * m / n));
}

// A flat level of exactly half the width and height: each target pixel is the rounded average of
// its 2x2 source pixels, as box_average gives it, without the general span arithmetic.
Level halved(const Level& source, uint32_t width, uint32_t height)
{
    Level out{width, height, 1, std::vector<uint8_t>(size_t{width} * height * 4)};
    const size_t source_row = size_t{source.width} * 4;
    for (uint32_t y = 0; y < height; ++y) {
        const uint8_t* const upper = &source.bytes[size_t{y} * 2 * source_row];
        const uint8_t* const lower = upper + source_row;
        uint8_t* const target = &out.bytes[size_t{y} * width * 4];
        for (uint32_t x = 0; x < width; ++x) {
            for (uint32_t c = 0; c < 4; ++c) {
                const uint32_t sum = upper[x * 8 + c] + upper[x * 8 + 4 + c] + lower[x * 8 + c] + lower[x * 8 + 4 + c];
                target[x * 4 + c] = static_cast<uint8_t>((sum + 2) / 4);
            }
        }
    }
    return out;
}

Level scaled(const Level& source, uint32_t width, uint32_t height, uint32_t depth)
{
    // Only an exact halving of a flat level qualifies. Odd sizes, volumes and a 2 x 1 level going
    // to 1 x 1 take the general path below.
    if (depth == 1 && source.depth == 1 && source.width == width * 2 && source.height == height * 2)
        return halved(source, width, height);
    Level out{width, height, depth, std::vector<uint8_t>(size_t{width} * height * depth * 4)};
    for (uint32_t z = 0; z < depth; ++z) {
        uint32_t z0, z1;
        covered(z, depth, source.depth, z0, z1);
        for (uint32_t y = 0; y < height; ++y) {
            uint32_t y0, y1;
            covered(y, height, source.height, y0, y1);
            for (uint32_t x = 0; x < width; ++x) {
                uint32_t x0, x1;
                covered(x, width, source.width, x0, x1);
                store_u32(&out.bytes[((size_t{z} * height + y) * width + x) * 4],
                    box_average(source, x0, x1, y0, y1, z0, z1));
            }
        }
    }
    return out;
}

// Keeps the top bits of an 8-bit channel, cutting off rather than rounding: 0x87 in 5 bits is 135
// >> 3 = 16.
uint32_t channel(uint32_t argb, int shift, int bits)
{
    return ((argb >> shift) & 0xFF) >> (8 - bits);
}

}  // namespace

void decode_block(uint32_t format, const uint8_t* block, uint32_t out[16])
{
    switch (format) {
    case gpu::fmt_dxt1:
        decode_colours(block, true, out);
        return;
    case gpu::fmt_dxt2:
    case gpu::fmt_dxt3:
        // Colour is decoded before alpha because decode_colours writes whole words with alpha 255;
        // the alpha step then replaces only the top byte. In the reverse order the alpha would be
        // lost.
        decode_colours(block + 8, false, out);
        decode_explicit_alpha(block, out);
        return;
    // Takes the DXT4 and DXT5 layout, and any other code that reaches here, as interpolated alpha.
    default:
        decode_colours(block + 8, false, out);
        decode_interpolated_alpha(block, out);
        return;
    }
}

void decompress(Image& image)
{
    if (!gpu::format_is_block_compressed(image.format))
        return;
    for (Level& level : image.levels)
        decompress_level(image.format, level);
    image.format = gpu::fmt_a8r8g8b8;
}

void apply_colour_key(Image& image, uint32_t key)
{
    for (Level& level : image.levels) {
        for (size_t i = 0; i + 4 <= level.bytes.size(); i += 4) {
            // The whole word is compared, alpha included: the key 0xFFFF00FF matches opaque
            // magenta but not the same colour at half alpha.
            if (load_u32(&level.bytes[i]) == key)
                store_u32(&level.bytes[i], 0);
        }
    }
}

// Each face ends up with exactly one level, so a caller that wants mips builds them afterwards. A
// top already at the size is copied unfiltered.
void resize(Image& image, uint32_t width, uint32_t height, uint32_t depth)
{
    std::vector<Level> tops;
    for (uint32_t face = 0; face < image.faces; ++face) {
        const Level& top = image.level(face, 0);
        if (top.width == width && top.height == height && top.depth == depth)
            tops.push_back(top);
        else
            tops.push_back(scaled(top, width, height, depth));
    }
    image.levels = std::move(tops);
}

void build_mip_chain(Image& image, uint32_t count)
{
    const uint32_t chain = full_chain_length(image.width(), image.height(), image.depth());
    // A count beyond the full chain is cut to it: 256 x 64 has 9 levels, so asking for 12 gives 9.
    const uint32_t wanted = count == 0 ? chain : std::min(count, chain);
    std::vector<Level> levels;
    levels.reserve(size_t{image.faces} * wanted);
    for (uint32_t face = 0; face < image.faces; ++face) {
        // The old levels are dropped, so each top moves over rather than being copied.
        levels.push_back(std::move(image.level(face, 0)));
        for (uint32_t i = 1; i < wanted; ++i) {
            const Level& above = levels.back();
            // Each edge halves rounding down but stays at least 1, so 4 x 1 continues as 2 x 1 and
            // 1 x 1. The reserve above keeps the reference to the previous level valid while the
            // list grows.
            levels.push_back(scaled(above, std::max<uint32_t>(above.width / 2, 1),
                std::max<uint32_t>(above.height / 2, 1), std::max<uint32_t>(above.depth / 2, 1)));
        }
    }
    image.levels = std::move(levels);
}

void keep_levels(Image& image, uint32_t count)
{
    const uint32_t have = image.levelCount();
    // A count of 0 leaves the picture alone here, whereas build_mip_chain takes it as the full
    // chain.
    if (count == 0 || count >= have)
        return;
    std::vector<Level> levels;
    for (uint32_t face = 0; face < image.faces; ++face) {
        // Moving a level out empties its bytes but leaves the list's length unchanged, so the
        // lookup by face and index stays right until the list is replaced.
        for (uint32_t i = 0; i < count; ++i)
            levels.push_back(std::move(image.level(face, i)));
    }
    image.levels = std::move(levels);
}

bool is_opaque(const Image& image)
{
    for (const Level& level : image.levels) {
        // Alpha is the fourth byte of each pixel. A picture without pixels counts as opaque.
        for (size_t i = 3; i < level.bytes.size(); i += 4) {
            if (level.bytes[i] != 0xFF)
                return false;
        }
    }
    return true;
}

namespace {

// DXT3 keeps 4 bits of alpha per texel ahead of the colour block.
void explicit_alpha_block(const uint8_t rgba[64], uint8_t out[8])
{
    for (int i = 0; i < 8; ++i)
        out[i] = static_cast<uint8_t>((rgba[(i * 2) * 4 + 3] >> 4) | (rgba[(i * 2 + 1) * 4 + 3] >> 4) << 4);
}

// Block rows [first, last) of every slice of a level into `out`, which holds the whole level.
void compress_rows(uint32_t format, const Level& level, uint32_t first, uint32_t last, uint8_t* out)
{
    const uint32_t block_bytes = format == gpu::fmt_dxt1 ? 8 : 16;
    const uint32_t blocks_x = (level.width + 3) / 4;
    const uint32_t blocks_y = (level.height + 3) / 4;
    for (uint32_t z = 0; z < level.depth; ++z) {
        const uint8_t* const slice = &level.bytes[size_t{z} * level.width * level.height * 4];
        for (uint32_t by = first; by < last; ++by) {
            // The output position is computed from the row, not carried over from earlier rows, so
            // bands write to separate parts of the buffer and need no lock.
            uint8_t* block = out + ((size_t{z} * blocks_y + by) * blocks_x) * block_bytes;
            for (uint32_t bx = 0; bx < blocks_x; ++bx, block += block_bytes) {
                // Texels past the edge repeat the last row and column.
                uint8_t rgba[64];
                for (uint32_t i = 0; i < 16; ++i) {
                    const uint32_t x = std::min(bx * 4 + i % 4, level.width - 1);
                    const uint32_t y = std::min(by * 4 + i / 4, level.height - 1);
                    const uint8_t* p = slice + (size_t{y} * level.width + x) * 4;
                    // stb_dxt expects R, G, B, A while the pixels are stored B, G, R, A, so red
                    // and blue change places.
                    rgba[i * 4] = p[2];
                    rgba[i * 4 + 1] = p[1];
                    rgba[i * 4 + 2] = p[0];
                    rgba[i * 4 + 3] = p[3];
                }
                if (format == gpu::fmt_dxt1) {
                    stb_compress_dxt_block(block, rgba, 0, STB_DXT_NORMAL);
                } else if (format == gpu::fmt_dxt2 || format == gpu::fmt_dxt3) {
                    explicit_alpha_block(rgba, block);
                    stb_compress_dxt_block(block + 8, rgba, 0, STB_DXT_NORMAL);
                } else {
                    // With the alpha argument at 1, stb writes all 16 bytes, interpolated alpha
                    // first and colour after it; with 0 it writes just the 8 colour bytes.
                    stb_compress_dxt_block(block, rgba, 1, STB_DXT_NORMAL);
                }
            }
        }
    }
}

// Below this many blocks a level is compressed on the calling thread alone.
constexpr uint32_t blocks_per_band = 4096;
constexpr uint32_t max_bands = 4;

// Blocks do not depend on each other: a large level is compressed in bands of block rows on
// several threads (a 1024 x 768 picture is 49152 blocks).
void compress_level(uint32_t format, Level& level)
{
    const uint32_t block_bytes = format == gpu::fmt_dxt1 ? 8 : 16;
    const uint32_t blocks_x = (level.width + 3) / 4;
    const uint32_t blocks_y = (level.height + 3) / 4;
    std::vector<uint8_t> out(size_t{blocks_x} * blocks_y * level.depth * block_bytes);
    const uint64_t blocks = uint64_t{blocks_x} * blocks_y * level.depth;
    // The smallest limit wins: 49152 blocks ask for 13 bands and get at most 4.
    // hardware_concurrency may return 0 when unknown, hence the floor of 1, and a band needs at
    // least one block row.
    const uint32_t bands = static_cast<uint32_t>(std::min<uint64_t>(
        {blocks / blocks_per_band + 1, max_bands, std::max(1u, std::thread::hardware_concurrency()), blocks_y}));
    std::vector<std::thread> helpers;
    uint32_t band = 1;
    try {
        // Band 0 is left for the calling thread. Neighbouring bands share the same rounded border,
        // so 10 rows in 4 bands split as 0-2, 2-5, 5-7 and 7-10 with no row missed.
        for (; band < bands; ++band)
            helpers.emplace_back(compress_rows, format, std::cref(level), blocks_y * band / bands,
                blocks_y * (band + 1) / bands, out.data());
    } catch (const std::system_error&) {
        // Fewer threads than bands: the rows of the bands not started are done here.
    }
    compress_rows(format, level, 0, blocks_y / bands, out.data());
    // After a failed start, band still names the first one not running, so everything from its
    // first row down is compressed here.
    if (band < bands)
        compress_rows(format, level, blocks_y * band / bands, blocks_y, out.data());
    // The helpers read level and write out, so all must finish before the bytes are replaced;
    // destroying an unjoined thread would also end the program.
    for (std::thread& helper : helpers)
        helper.join();
    level.bytes = std::move(out);
}

}  // namespace

void compress(Image& image, uint32_t format)
{
    // A picture in another format, or a target that is not a block format, is left unchanged
    // without a report; callers can tell from image.format.
    if (image.format != gpu::fmt_a8r8g8b8 || !gpu::format_is_block_compressed(format))
        return;
    for (Level& level : image.levels)
        compress_level(format, level);
    image.format = format;
}

// Must agree with the switch in convert: a format accepted here without a case there would be
// written as the low bytes of the A8R8G8B8 word.
bool can_convert_to(uint32_t format)
{
    switch (format) {
    case gpu::fmt_a8r8g8b8:
    case gpu::fmt_x8r8g8b8:
    case gpu::fmt_r8g8b8:
    case gpu::fmt_r5g6b5:
    case gpu::fmt_x1r5g5b5:
    case gpu::fmt_a1r5g5b5:
    case gpu::fmt_a4r4g4b4:
    case gpu::fmt_a8:
    case gpu::fmt_l8:
        return true;
    default:
        return false;
    }
}

void convert(Image& image, uint32_t format)
{
    if (format == image.format || !can_convert_to(format))
        return;
    if (format == gpu::fmt_x8r8g8b8) {
        // The same layout with the alpha byte set: done in place, as a screen-sized picture the
        // menus show would otherwise cost a fresh buffer and a pass of per-pixel packing.
        for (Level& level : image.levels) {
            for (size_t i = 3; i < level.bytes.size(); i += 4)
                level.bytes[i] = 0xFF;
        }
        image.format = format;
        return;
    }
    const uint32_t bytes_per_pixel = gpu::format_bits(format) / 8;
    for (Level& level : image.levels) {
        const size_t pixels = level.bytes.size() / 4;
        std::vector<uint8_t> out(pixels * bytes_per_pixel);
        for (size_t i = 0; i < pixels; ++i) {
            const uint32_t p = load_u32(&level.bytes[i * 4]);
            uint8_t* const o = &out[i * bytes_per_pixel];
            uint32_t value = 0;
            switch (format) {
            case gpu::fmt_r5g6b5: value = channel(p, 16, 5) << 11 | channel(p, 8, 6) << 5 | channel(p, 0, 5); break;
            case gpu::fmt_x1r5g5b5:
                value = 0x8000 | channel(p, 16, 5) << 10 | channel(p, 8, 5) << 5 | channel(p, 0, 5);
                break;
            case gpu::fmt_a1r5g5b5:
                value = channel(p, 24, 1) << 15 | channel(p, 16, 5) << 10 | channel(p, 8, 5) << 5 | channel(p, 0, 5);
                break;
            case gpu::fmt_a4r4g4b4:
                value = channel(p, 24, 4) << 12 | channel(p, 16, 4) << 8 | channel(p, 8, 4) << 4 | channel(p, 0, 4);
                break;
            case gpu::fmt_a8: value = p >> 24; break;
            case gpu::fmt_l8:
                // The weights add up to 256, so the shift by 8 keeps white at 255 and grey levels
                // unchanged.
                value = (((p >> 16) & 0xFF) * 77 + ((p >> 8) & 0xFF) * 150 + (p & 0xFF) * 29) >> 8;
                break;
            default: value = p; break;  // r8g8b8 keeps the low three bytes
            }
            // Stores the low byte first: opaque red becomes 0xF800 in r5g6b5 and is written as 00
            // F8.
            for (uint32_t b = 0; b < bytes_per_pixel; ++b)
                o[b] = static_cast<uint8_t>(value >> (8 * b));
        }
        level.bytes = std::move(out);
    }
    image.format = format;
}

}  // namespace platform::image
