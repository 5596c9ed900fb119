/*
 * Turns picture files held in memory into an Image and writes raw pixels out as PNG or JPG. The
 * leading bytes choose the path: DDS is parsed here, with its faces and mip levels, while the
 * other kinds go to stb_image, after a length check for BMP, JPG and TGA. Uncompressed results
 * have B, G, R, A byte order, and block-compressed DDS data is kept as stored. Decoding failures
 * return false with a reason if the caller asked for one. Saving drops alpha, encodes into memory
 * and only then touches the disk.
 */
#include "platform/image/image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/gpu/device_types.h"

namespace platform::image {

namespace gpu = platform::gpu;

namespace {

// Returns false in every case, so a caller can record the reason and fail in one statement. A null
// reason is allowed.
bool refuse(std::string* reason, const char* text)
{
    if (reason != nullptr)
        *reason = text;
    return false;
}

// Builds the value from single bytes, low byte first, so neither alignment nor the host's byte
// order matters. There is no bounds check: callers must have established that the bytes exist.
uint32_t read_u16(std::span<const uint8_t> file, size_t offset)
{
    return static_cast<uint32_t>(file[offset]) | static_cast<uint32_t>(file[offset + 1]) << 8;
}

uint32_t read_u32(std::span<const uint8_t> file, size_t offset)
{
    return read_u16(file, offset) | read_u16(file, offset + 2) << 16;
}

// Each edge is limited before the product is formed, so the multiplication sees only bounded
// values. Zero in any dimension is refused.
bool sane_size(uint64_t width, uint64_t height, uint64_t depth)
{
    return width > 0 && height > 0 && depth > 0 && width <= max_edge && height <= max_edge && depth <= max_edge &&
           width * height * depth <= max_pixels;
}

// ---- DDS ----

constexpr uint32_t dds_magic = 0x20534444;  // "DDS "
// The 4 magic bytes plus the 124-byte header; pixel data begins here.
constexpr size_t dds_header_end = 128;
constexpr uint32_t ddpf_alphapixels = 0x1;
constexpr uint32_t ddpf_fourcc = 0x4;
constexpr uint32_t ddpf_rgb = 0x40;
constexpr uint32_t caps2_cubemap = 0x200;
constexpr uint32_t caps2_all_faces = 0xFC00;
constexpr uint32_t caps2_volume = 0x200000;

struct DdsPixelFormat {
    uint32_t flags;
    uint32_t fourcc;
    uint32_t bits;
    uint32_t masks[4];  // red, green, blue, alpha
};

// The device format a DDS pixel format is read as; 0 when unsupported.
uint32_t dds_format(const DdsPixelFormat& pf)
{
    if ((pf.flags & ddpf_fourcc) != 0) {
        switch (pf.fourcc) {
        case gpu::fmt_dxt1:
        case gpu::fmt_dxt2:
        case gpu::fmt_dxt3:
        case gpu::fmt_dxt4:
        case gpu::fmt_dxt5:
            return pf.fourcc;
        default:
            return 0;
        }
    }
    if ((pf.flags & ddpf_rgb) == 0)
        return 0;
    // The masks must match exactly, since the bytes are later copied without reordering. Without
    // the alpha flag or the expected alpha mask, the fourth byte is treated as unused.
    if (pf.bits == 32 && pf.masks[0] == 0xFF0000 && pf.masks[1] == 0xFF00 && pf.masks[2] == 0xFF)
        return (pf.flags & ddpf_alphapixels) != 0 && pf.masks[3] == 0xFF000000 ? gpu::fmt_a8r8g8b8
                                                                                : gpu::fmt_x8r8g8b8;
    if (pf.bits == 24 && pf.masks[0] == 0xFF0000 && pf.masks[1] == 0xFF00 && pf.masks[2] == 0xFF)
        return gpu::fmt_r8g8b8;
    return 0;
}

// Stored 24- and 32-bit pixels become A8R8G8B8 words (opaque where the file has no alpha).
std::vector<uint8_t> widen_rgb(uint32_t stored, const uint8_t* bytes, uint64_t pixels)
{
    std::vector<uint8_t> out(pixels * 4);
    const uint32_t step = stored == gpu::fmt_r8g8b8 ? 3 : 4;
    for (uint64_t i = 0; i < pixels; ++i) {
        // The three colour bytes keep their order and only the spacing changes: in a 24-bit file,
        // pixel 2 moves from offset 6 to offset 8.
        std::memcpy(&out[i * 4], bytes + i * step, 3);
        out[i * 4 + 3] = stored == gpu::fmt_a8r8g8b8 ? bytes[i * step + 3] : 0xFF;
    }
    return out;
}

bool decode_dds(std::span<const uint8_t> file, Image& out, std::string* reason)
{
    if (file.size() < dds_header_end)
        return refuse(reason, "DDS header cut short");
    // The size fields of the header and of the pixel format inside it must hold their standard
    // values, otherwise the fixed offsets below would not apply.
    if (read_u32(file, 4) != 124 || read_u32(file, 76) != 32)
        return refuse(reason, "DDS header of another size");
    const uint32_t height = read_u32(file, 12);
    const uint32_t width = read_u32(file, 16);
    const uint32_t caps2 = read_u32(file, 112);
    const bool volume = (caps2 & caps2_volume) != 0;
    const bool cube = (caps2 & caps2_cubemap) != 0;
    // The depth field counts only when the volume flag is set, and a stored 0 is read as 1.
    const uint32_t depth = volume ? std::max<uint32_t>(read_u32(file, 24), 1) : 1;
    if (!sane_size(width, height, depth))
        return refuse(reason, "DDS sizes out of range");
    if (cube && ((caps2 & caps2_all_faces) != caps2_all_faces || width != height || volume))
        return refuse(reason, "DDS cube without all six square faces");
    const DdsPixelFormat pf{read_u32(file, 80), read_u32(file, 84), read_u32(file, 88),
        {read_u32(file, 92), read_u32(file, 96), read_u32(file, 100), read_u32(file, 104)}};
    const uint32_t stored = dds_format(pf);
    if (stored == 0)
        return refuse(reason, "DDS pixel format not supported");
    const uint32_t chain = full_chain_length(width, height, depth);
    // A level count of 0 means just the main image, and an excessive one is cut to the full chain:
    // a 256 x 64 file claiming 12 levels gets 9.
    const uint32_t levels = std::clamp<uint32_t>(read_u32(file, 28), 1, chain);
    const bool widened = !gpu::format_is_block_compressed(stored);

    // From here on a failure can leave out partly filled, so its contents count only when the
    // result is true.
    out = Image{};
    out.format = widened ? static_cast<uint32_t>(gpu::fmt_a8r8g8b8) : stored;
    out.faces = cube ? 6 : 1;
    out.volume = volume;
    size_t offset = dds_header_end;
    // The file holds the whole mip chain of one face before the next face, and out.levels keeps
    // that order: level i of a face is at face * levels + i.
    for (uint32_t face = 0; face < out.faces; ++face) {
        uint32_t w = width, h = height, d = depth;
        for (uint32_t i = 0; i < levels; ++i) {
            const uint64_t size = level_size(stored, w, h, d);
            // offset never passes the end of the file, because each level is checked before it is
            // skipped, so the subtraction cannot wrap.
            if (size > file.size() - offset)
                return refuse(reason, "DDS data cut short");
            Level level{w, h, d, {}};
            const uint8_t* const bytes = file.data() + offset;
            if (widened)
                level.bytes = widen_rgb(stored, bytes, uint64_t{w} * h * d);
            else
                level.bytes.assign(bytes, bytes + size);
            out.levels.push_back(std::move(level));
            // Advances by the stored size, not the widened one, as the next level follows directly
            // in the file.
            offset += size;
            // Edges halve rounding down and stop at 1, so 8 x 2 goes to 4 x 1, 2 x 1 and 1 x 1.
            w = std::max<uint32_t>(w / 2, 1);
            h = std::max<uint32_t>(h / 2, 1);
            d = std::max<uint32_t>(d / 2, 1);
        }
    }
    return true;
}

// ---- BMP and TGA: stb_image reads past a short file as zeros, so their claims are checked here ----

bool check_bmp(std::span<const uint8_t> file, std::string* reason)
{
    if (file.size() < 30)
        return refuse(reason, "BMP header cut short");
    const uint32_t data = read_u32(file, 10);
    const uint32_t header = read_u32(file, 14);
    // Guarantees at least 54 bytes, which covers the compression field at offset 30; the first
    // check alone does not.
    if (header < 40 || file.size() < 14 + uint64_t{header})
        return refuse(reason, "BMP header cut short");
    const auto width = static_cast<int32_t>(read_u32(file, 18));
    const auto height = static_cast<int32_t>(read_u32(file, 22));
    const uint32_t bits = read_u16(file, 28);
    const uint32_t compression = read_u32(file, 30);
    // A negative width becomes 0 and is refused by sane_size. A negative height marks a top-down
    // picture, so its magnitude is used, negated in 64 bits because the lowest 32-bit value has no
    // positive counterpart.
    const uint64_t w = width < 0 ? 0 : static_cast<uint64_t>(width);
    const uint64_t h = height < 0 ? -static_cast<int64_t>(height) : height;
    if (!sane_size(w, h, 1))
        return refuse(reason, "BMP sizes out of range");
    // Compressed pixel data has no fixed length; stb_image rejects those kinds anyway.
    if (compression != 0 && compression != 3)
        return true;
    // Rows are padded to 4 bytes: 3 pixels of 24 bits make 72 bits, giving (72 + 31) / 32 * 4 = 12
    // bytes.
    const uint64_t row = (w * bits + 31) / 32 * 4;
    if (data > file.size() || row * h > file.size() - data)
        return refuse(reason, "BMP pixel data cut short");
    return true;
}

bool check_tga(std::span<const uint8_t> file, std::string* reason)
{
    if (file.size() < 18)
        return refuse(reason, "TGA header cut short");
    const uint32_t type = file[2];
    // Colour map entries take whole bytes, so 256 entries of 15 bits occupy 256 * 2 = 512 bytes.
    const uint64_t map_bytes = file[1] != 0 ? uint64_t{read_u16(file, 5)} * ((file[7] + 7u) / 8) : 0;
    const uint64_t w = read_u16(file, 12);
    const uint64_t h = read_u16(file, 14);
    const uint64_t pixel = (file[16] + 7u) / 8;
    if (!sane_size(w, h, 1) || pixel == 0 || pixel > 4)
        return refuse(reason, "TGA sizes out of range");
    // The pixels follow the 18-byte header, the identification field and the colour map. Checking
    // this sum first keeps the later subtractions from wrapping.
    uint64_t offset = 18 + uint64_t{file[0]} + map_bytes;
    if (offset > file.size())
        return refuse(reason, "TGA header cut short");
    if (type >= 1 && type <= 3) {
        if (w * h * pixel > file.size() - offset)
            return refuse(reason, "TGA pixel data cut short");
        return true;
    }
    if (type < 9 || type > 11)
        return refuse(reason, "TGA kind not supported");
    // Run-length packets: a count byte, then one pixel repeated or the literal pixels.
    for (uint64_t left = w * h; left > 0;) {
        if (offset >= file.size())
            return refuse(reason, "TGA pixel data cut short");
        const uint32_t packet = file[offset++];
        // The low seven bits hold the count less one: 0x83 repeats one stored pixel 4 times, while
        // 0x03 is followed by 4 literal pixels. A packet running past the picture's end counts
        // only for the pixels still left.
        const uint64_t count = std::min<uint64_t>((packet & 0x7F) + 1, left);
        const uint64_t bytes = (packet & 0x80) != 0 ? pixel : count * pixel;
        if (bytes > file.size() - offset)
            return refuse(reason, "TGA pixel data cut short");
        offset += bytes;
        left -= count;
    }
    return true;
}

// stb_image pads a cut JPEG stream with zeros; a whole file ends with the end-of-image marker.
bool check_jpeg(std::span<const uint8_t> file, std::string* reason)
{
    size_t end = file.size();
    // Zero padding after the marker is tolerated, so it is stripped before the last two bytes are
    // compared.
    while (end > 2 && file[end - 1] == 0)
        --end;
    if (end < 4 || file[end - 2] != 0xFF || file[end - 1] != 0xD9)
        return refuse(reason, "JPG data cut short");
    return true;
}

bool decode_stb(std::span<const uint8_t> file, Image& out, std::string* reason)
{
    const auto length = static_cast<int>(std::min<size_t>(file.size(), INT32_MAX));
    int w = 0, h = 0, channels = 0;
    // Reads only the header, so that oversized pictures are refused before their pixels are
    // decoded and memory is allocated for them.
    if (stbi_info_from_memory(file.data(), length, &w, &h, &channels) == 0)
        return refuse(reason, "not a picture file");
    // stb_image reports a top-down BMP's height as negative here.
    if (!sane_size(static_cast<uint64_t>(std::abs(w)), static_cast<uint64_t>(std::abs(h)), 1))
        return refuse(reason, "picture sizes out of range");
    // The final 4 requests RGBA whatever the file contains, which is why the copy below uses four
    // bytes per pixel. The buffer belongs to stb_image and is freed once copied.
    stbi_uc* const rgba = stbi_load_from_memory(file.data(), length, &w, &h, &channels, 4);
    if (rgba == nullptr)
        return refuse(reason, stbi_failure_reason());
    out = Image{};
    out.format = gpu::fmt_a8r8g8b8;
    Level level{static_cast<uint32_t>(w), static_cast<uint32_t>(h), 1, {}};
    level.bytes.assign(rgba, rgba + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(rgba);
    // Swaps red and blue, because stb_image delivers R, G, B, A while an A8R8G8B8 word is stored
    // as B, G, R, A in memory.
    for (size_t i = 0; i < level.bytes.size(); i += 4)
        std::swap(level.bytes[i], level.bytes[i + 2]);
    out.levels.push_back(std::move(level));
    return true;
}

bool starts_with(std::span<const uint8_t> file, std::initializer_list<uint8_t> bytes)
{
    return file.size() >= bytes.size() && std::equal(bytes.begin(), bytes.end(), file.begin());
}

}  // namespace

// The first factor is widened to 64 bits so that the whole product is computed at that width.
uint64_t level_size(uint32_t format, uint32_t width, uint32_t height, uint32_t depth)
{
    return uint64_t{gpu::format_pitch(format, width)} * gpu::format_rows(format, height) * depth;
}

// Counts halvings of the largest edge down to 1, plus the main image: 5 goes to 2 and 1, giving 3
// levels. The 1u makes all-zero sizes yield one level.
uint32_t full_chain_length(uint32_t width, uint32_t height, uint32_t depth)
{
    uint32_t largest = std::max({width, height, depth, 1u});
    uint32_t levels = 1;
    while (largest > 1) {
        largest /= 2;
        ++levels;
    }
    return levels;
}

// The signature tests must come before the TGA fallback, which accepts any other start. PNG files
// pass straight to decode_stb without a length check here.
bool decode(std::span<const uint8_t> file, Image& out, std::string* reason)
{
    if (file.size() >= 4 && read_u32(file, 0) == dds_magic)
        return decode_dds(file, out, reason);
    if (starts_with(file, {'B', 'M'})) {
        if (!check_bmp(file, reason))
            return false;
    } else if (starts_with(file, {0xFF, 0xD8})) {
        if (!check_jpeg(file, reason))
            return false;
    } else if (!starts_with(file, {0x89, 'P', 'N', 'G'})) {
        // TGA has no signature: anything else is read as one.
        if (!check_tga(file, reason))
            return false;
    }
    return decode_stb(file, out, reason);
}

namespace {

// stb_image_write may deliver its output in several pieces, so each call appends to the vector
// passed as context.
void append_bytes(void* context, void* data, int size)
{
    static_cast<std::vector<uint8_t>*>(context)->insert(static_cast<std::vector<uint8_t>*>(context)->end(),
        static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
}

// The A8R8G8B8 rows as packed R, G, B bytes, row 0 at the top.
std::vector<uint8_t> rgb_rows(uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch)
{
    std::vector<uint8_t> rgb(size_t{width} * height * 3);
    for (uint32_t y = 0; y < height; ++y) {
        // Source rows are pitch bytes apart, which may be more than width * 4, while the output is
        // packed.
        const uint8_t* row = pixels + size_t{y} * pitch;
        uint8_t* out = &rgb[size_t{y} * width * 3];
        for (uint32_t x = 0; x < width; ++x) {
            // Bytes 10, 20, 30, 255 come out as 30, 20, 10; alpha is dropped.
            out[x * 3] = row[x * 4 + 2];
            out[x * 3 + 1] = row[x * 4 + 1];
            out[x * 3 + 2] = row[x * 4];
        }
    }
    return rgb;
}

// Written beside and renamed over, so a failed write never leaves half a picture.
bool write_encoded(const std::string& path, const std::vector<uint8_t>& encoded)
{
    const std::string temporary = path + ".tmp";
    {
        // The stream lives in its own block so that it is closed before the rename, which some
        // systems refuse for an open file.
        std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
        if (!file.write(reinterpret_cast<const char*>(encoded.data()), static_cast<std::streamsize>(encoded.size())))
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        // The error from the removal is ignored, since the result is already a failure.
        std::filesystem::remove(temporary, error);
        return false;
    }
    return true;
}

}  // namespace

bool save_png(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch)
{
    if (width == 0 || height == 0 || pixels == nullptr)
        return false;
    const std::vector<uint8_t> rgb = rgb_rows(width, height, pixels, pitch);
    std::vector<uint8_t> encoded;
    // The last argument is the row stride of the packed copy, not the caller's pitch.
    if (stbi_write_png_to_func(append_bytes, &encoded, static_cast<int>(width), static_cast<int>(height), 3,
            rgb.data(), static_cast<int>(width * 3)) == 0)
        return false;
    return write_encoded(path, encoded);
}

bool save_jpg(const std::string& path, uint32_t width, uint32_t height, const uint8_t* pixels, uint32_t pitch)
{
    if (width == 0 || height == 0 || pixels == nullptr)
        return false;
    const std::vector<uint8_t> rgb = rgb_rows(width, height, pixels, pitch);
    std::vector<uint8_t> encoded;
    // On stb's scale of 1 to 100, where higher values keep more detail and produce larger files.
    constexpr int quality = 90;
    if (stbi_write_jpg_to_func(append_bytes, &encoded, static_cast<int>(width), static_cast<int>(height), 3,
            rgb.data(), quality) == 0)
        return false;
    return write_encoded(path, encoded);
}

}  // namespace platform::image
