/*
 * Reads TGA and BMP pictures from a block of bytes and writes them into a bitmap's rows in the
 * format asked for. Each kind has a parse step, which checks the header and sizes and fills the
 * image structure, and a decode step, which relies on those checks and must follow a successful
 * parse. Decoding turns each stored row into red, green, blue, alpha bytes, and convert_row packs
 * them, except that BMP indices can be copied directly. The image keeps only a view of the file,
 * so the bytes must outlive the decode. Run-length TGA rows have no fixed size, so their starts
 * are found on demand and remembered in rowStarts.
 */
#include "draw/image_readers.h"

#include <algorithm>
#include <cstring>

#include "draw/bitmap_cache.h"

namespace {

constexpr int tga_header_size = 18;
constexpr int tga_footer_size = 26;
constexpr int tga_extension_size = 495;
constexpr int tga_scanline_field = 490;
// Seventeen characters and the closing zero, which is compared too: with two 4-byte offsets before
// it, the footer comes to 26 bytes.
constexpr char tga_signature[18] = "TRUEVISION-XFILE.";

constexpr int bmp_headers_size = 14 + 40;
constexpr int bmp_colour_table_size = 1024;

// Low byte first. Neither reader checks bounds, so callers test the size beforehand.
uint16_t read16(std::span<const uint8_t> file, int64_t at)
{
    return static_cast<uint16_t>(file[at] | file[at + 1] << 8);
}

uint32_t read32(std::span<const uint8_t> file, int64_t at)
{
    // Each byte is widened before shifting, since a byte of 128 or more shifted by 24 would not
    // fit a signed int.
    return static_cast<uint32_t>(file[at]) | static_cast<uint32_t>(file[at + 1]) << 8 |
           static_cast<uint32_t>(file[at + 2]) << 16 | static_cast<uint32_t>(file[at + 3]) << 24;
}

bool fits(std::span<const uint8_t> file, int64_t at, int64_t count)
{
    // Compares count with what is left instead of adding it to at, so a huge count cannot overflow
    // the sum. In a file of 100 bytes, 4 bytes at 98 fail because only 2 remain. A count of 0
    // accepts the very end of the file.
    return at >= 0 && count >= 0 && at <= static_cast<int64_t>(file.size()) &&
           count <= static_cast<int64_t>(file.size()) - at;
}

bool true_colour(int imageType)
{
    return imageType == 2 || imageType == 10;
}

bool run_length(int imageType)
{
    return imageType == 9 || imageType == 10 || imageType == 11;
}

bool uncompressed(int imageType)
{
    return imageType == 1 || imageType == 2 || imageType == 3;
}

int pixel_bytes(int depth)
{
    return (depth + 7) / 8;
}

// Stored pixels take whole bytes, as in run-length packets: a 15-bit pixel takes two.
int64_t row_bytes(const TgaImage& image)
{
    // Widened to 64 bits first, because callers multiply the result by the row number or height.
    return static_cast<int64_t>(image.width) * pixel_bytes(image.depth);
}

// An 8-bit grey value has n = 2^min(depth - alpha bits, 8) levels; values beyond the ramp read
// its top instead of past the table.
void make_grey_ramp(TgaImage& image)
{
    // With depth 8 and 4 alpha bits there are 16 levels: 15 gives 240, and 16 would give 256 and
    // is held at 255. The clamp covers descriptors that claim more alpha bits than the depth has.
    const int levelBits = std::clamp(image.depth - (image.descriptor & 0x0F), 0, 8);
    const int levels = 1 << levelBits;
    for (int i = 0; i < 256; ++i)
        image.greyRamp[i] = static_cast<uint8_t>(std::min(i * 256 / levels, 255));
}

// With a valid footer, the extension area may name a scan-line table of row starts.
bool read_scanline_table(TgaImage& image)
{
    // Returns true when there is simply no table, leaving rowStarts as tga_parse set it, and false
    // only when a named area or table does not fit in the file.
    const std::span<const uint8_t> file = image.file;
    if (file.size() < tga_header_size + tga_footer_size)
        return true;
    const int64_t footer = static_cast<int64_t>(file.size()) - tga_footer_size;
    if (std::memcmp(&file[footer + 8], tga_signature, sizeof tga_signature) != 0)
        return true;
    const uint32_t extension = read32(file, footer);
    if (extension == 0)
        return true;
    if (!fits(file, extension, tga_extension_size))
        return false;
    const uint32_t table = read32(file, extension + tga_scanline_field);
    if (table == 0)
        return true;
    if (!fits(file, table, static_cast<int64_t>(image.height) * 4))
        return false;
    // Replaces every entry, row 0 included. The offsets themselves are not checked here;
    // walk_run_length_row tests them when it reads a packet.
    for (int row = 0; row < image.height; ++row)
        image.rowStarts[row] = read32(file, table + row * 4);
    return true;
}

// The least number of bytes run-length rows of this size can take: every packet holds at most
// 128 pixels and takes a header byte and at least one pixel.
int64_t least_run_length_bytes(const TgaImage& image)
{
    // A 24-bit row of 300 pixels needs 3 packets of at least 4 bytes, so 12 bytes. This lets
    // tga_parse refuse a file too short for its stated size without walking any packets.
    const int64_t packetsPerRow = (image.width + 127) / 128;
    return packetsPerRow * (1 + pixel_bytes(image.depth)) * image.height;
}

// Walks the packets of one stored row from its start; returns the start of the next row, or -1
// when a packet runs past the end of the file. With out set the pixels are copied there.
int64_t walk_run_length_row(const TgaImage& image, int64_t at, uint8_t* out)
{
    const int size = pixel_bytes(image.depth);
    int done = 0;
    while (done < image.width) {
        if (!fits(image.file, at, 1))
            return -1;
        const uint8_t header = image.file[at++];
        // Cut to the pixels still missing, so a long packet cannot write past the end of the row
        // buffer.
        const int count = std::min((header & 0x7F) + 1, image.width - done);
        const bool repeated = (header & 0x80) != 0;
        // For 24-bit pixels, header 0x83 means one stored pixel repeated 4 times, 3 bytes; header
        // 0x03 means 4 separate pixels, 12 bytes.
        const int64_t stored = repeated ? size : static_cast<int64_t>(count) * size;
        if (!fits(image.file, at, stored))
            return -1;
        if (out != nullptr) {
            // A repeated packet keeps reading the same stored pixel, while a raw one steps through
            // the file.
            for (int i = 0; i < count; ++i)
                std::memcpy(out + (done + i) * size, &image.file[at + (repeated ? 0 : i * size)], size);
        }
        at += stored;
        done += count;
    }
    return at;
}

// The start of a stored run-length row, skipping forward from the nearest known one.
int64_t run_length_row_start(TgaImage& image, int row)
{
    // The search back ends at row 0 at the latest, because tga_parse always gives that row a
    // start.
    int known = row;
    while (image.rowStarts[known] < 0)
        --known;
    while (known < row) {
        // Walks without copying, only to learn where the next row begins. For a bottom-up picture
        // of 100 rows, the first request is row 99; it records all the starts on the way, so later
        // rows need no second search.
        const int64_t next = walk_run_length_row(image, image.rowStarts[known], nullptr);
        if (next < 0)
            return -1;
        image.rowStarts[++known] = next;
    }
    return image.rowStarts[row];
}

// Stored pixels of one row expanded to (red, green, blue, alpha); false for depths without an
// expansion.
bool expand_tga_row(const TgaImage& image, const uint8_t* stored, uint8_t* rgba)
{
    // True-colour pixels of 24 and 32 bits are stored blue first; other image types keep their
    // stored order.
    const bool swap = true_colour(image.imageType) && image.depth >= 24;
    for (int x = 0; x < image.width; ++x) {
        uint8_t* out = rgba + x * 4;
        switch (image.depth) {
        case 8: {
            const uint8_t grey = image.greyRamp[stored[x]];
            out[0] = grey;
            out[1] = grey;
            out[2] = grey;
            out[3] = 255;
            break;
        }
        case 15:
        case 16: {
            const int v = stored[x * 2] | stored[x * 2 + 1] << 8;
            // Repeats the top bits in the low ones so that the full range is reached: 31 becomes
            // 255 and 16 becomes 132, where a plain shift would stop at 248.
            const auto widen = [](int c) { return static_cast<uint8_t>(c << 3 | c >> 2); };
            out[0] = widen(v >> 10 & 31);
            out[1] = widen(v >> 5 & 31);
            out[2] = widen(v & 31);
            // The top bit is the alpha of a 15-bit pixel and of a 16-bit one whose descriptor
            // gives it one alpha bit; a 16-bit pixel without alpha bits stays clear.
            const bool alphaBit = image.depth == 15 || (image.descriptor & 0x0F) == 1;
            out[3] = alphaBit && (v & 0x8000) != 0 ? 255 : 0;
            break;
        }
        case 24:
        case 32: {
            const uint8_t* in = stored + x * (image.depth / 8);
            out[0] = swap ? in[2] : in[0];
            out[1] = in[1];
            out[2] = swap ? in[0] : in[2];
            out[3] = image.depth == 32 ? in[3] : 255;
            break;
        }
        default:
            return false;
        }
    }
    return true;
}

// One row of (red, green, blue, alpha) pixels into the bitmap's format; other formats leave the
// row as it is.
void convert_row(const uint8_t* rgba, int width, uint8_t* out, int format)
{
    for (int x = 0; x < width; ++x) {
        const uint8_t* in = rgba + x * 4;
        switch (format) {
        case PIXELS_8888:
            // This format is blue first in memory, so red and blue change places.
            out[x * 4] = in[2];
            out[x * 4 + 1] = in[1];
            out[x * 4 + 2] = in[0];
            out[x * 4 + 3] = in[3];
            break;
        case PIXELS_1555: {
            const uint16_t v = pixel_to_1555(in[0], in[1], in[2], in[3]);
            // Copied as bytes because out carries no promise of 16-bit alignment.
            std::memcpy(out + x * 2, &v, 2);
            break;
        }
        case PIXELS_565: {
            const uint16_t v = pixel_to_565(in[0], in[1], in[2]);
            std::memcpy(out + x * 2, &v, 2);
            break;
        }
        default:
            return;
        }
    }
}

}  // namespace

uint16_t pixel_to_1555(int red, int green, int blue, int alpha)
{
    const int v = (red >> 3) << 10 | (green >> 3) << 5 | blue >> 3;
    // Any colour whose channels are all below 8 becomes 0 even when opaque, so the value 0x8000 is
    // never produced. Red 8 alone with alpha 255 gives 0x8400.
    if (v == 0)
        return 0;
    return static_cast<uint16_t>(alpha > 127 ? v | 0x8000 : v);
}

uint16_t pixel_to_565(int red, int green, int blue)
{
    // Green keeps 6 bits and alpha has no place: (255, 128, 0) gives 0xFC00.
    return static_cast<uint16_t>((red >> 3) << 11 | (green >> 2) << 5 | blue >> 3);
}

// Success means the header and sizes hold together, not that the picture can be decoded:
// colour-mapped pictures and unknown types pass too, and tga_decode leaves the bitmap alone for
// them.
bool tga_parse(TgaImage& image, std::span<const uint8_t> file)
{
    image.file = file;
    if (file.size() < tga_header_size)
        return false;
    const int mapType = file[1];
    if (mapType != 0 && mapType != 1 && mapType != 9)
        return false;
    image.colourMapped = mapType != 0;
    image.imageType = file[2];
    image.width = read16(file, 12);
    image.height = read16(file, 14);
    image.depth = file[16];
    image.descriptor = file[17];
    // The map is only skipped, by its entry count times whole bytes per entry: 256 entries of 24
    // bits take 768 bytes, so without an identification field the pixels start at 18 + 768 = 786.
    const int64_t mapBytes = image.colourMapped ? static_cast<int64_t>(read16(file, 5)) * ((file[7] + 7) / 8) : 0;
    image.dataStart = tga_header_size + file[0] + mapBytes;
    if (!fits(file, image.dataStart, 0))
        return false;
    // An empty picture loads as an empty bitmap: it has no rows to find.
    if (image.width == 0 || image.height == 0)
        return true;
    make_grey_ramp(image);
    // -1 marks a start not yet known. The array must be sized and row 0 set before the table is
    // read, since the table overwrites entries in place.
    image.rowStarts.assign(image.height, -1);
    image.rowStarts[0] = image.dataStart;
    if (!read_scanline_table(image))
        return false;
    if (run_length(image.imageType))
        return fits(file, image.dataStart, least_run_length_bytes(image));
    // Uncompressed pixels are checked here in full, which lets tga_decode read them without
    // further tests.
    return !uncompressed(image.imageType) || fits(file, image.dataStart, row_bytes(image) * image.height);
}

bool tga_decode(TgaImage& image, Bitmap& bitmap, int format)
{
    const bool decodable = uncompressed(image.imageType) || run_length(image.imageType);
    // Nothing to decode counts as success with the bitmap untouched. False is kept for run-length
    // data that ends early, and rows written before that point remain.
    if (!decodable || image.colourMapped || bitmap.rows == nullptr || bitmap.rows[0] == nullptr)
        return true;
    std::vector<uint8_t> stored(static_cast<size_t>(image.width) * pixel_bytes(image.depth));
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * 4);
    for (int r = 0; r < image.height; ++r) {
        // Descriptor bit 0x20 means the top row is stored first. Otherwise row 0 of a picture 4
        // high comes from stored row 3.
        const int storedRow = (image.descriptor & 0x20) != 0 ? r : image.height - 1 - r;
        const uint8_t* pixels = nullptr;
        if (run_length(image.imageType)) {
            const int64_t start = run_length_row_start(image, storedRow);
            const int64_t next = start < 0 ? -1 : walk_run_length_row(image, start, stored.data());
            if (next < 0)
                return false;
            // Saves the next search when rows run downwards; a start taken from the scan-line
            // table is not overwritten.
            if (storedRow + 1 < image.height && image.rowStarts[storedRow + 1] < 0)
                image.rowStarts[storedRow + 1] = next;
            pixels = stored.data();
        } else {
            pixels = &image.file[image.dataStart + storedRow * row_bytes(image)];
        }
        // A depth without an expansion leaves the bitmap's row as it was, and the call still
        // returns true.
        if (expand_tga_row(image, pixels, rgba.data()))
            convert_row(rgba.data(), image.width, bitmap.rows[r], format);
    }
    return true;
}

bool bmp_parse(BmpImage& image, std::span<const uint8_t> file)
{
    image.file = file;
    if (file.size() < bmp_headers_size || file[0] != 'B' || file[1] != 'M')
        return false;
    const int32_t width = static_cast<int32_t>(read32(file, 18));
    const int32_t height = static_cast<int32_t>(read32(file, 22));
    image.bitCount = read16(file, 28);
    if (read16(file, 26) != 1 || (image.bitCount != 8 && image.bitCount != 24) || read32(file, 30) != 0)
        return false;
    // A negative height means the top row comes first. INT32_MIN is refused because bmp_decode
    // takes the absolute value, which would not fit.
    if (width < 0 || height == INT32_MIN)
        return false;
    image.width = width;
    image.height = height;
    image.dataStart = bmp_headers_size;
    if (image.bitCount == 8) {
        if (!fits(file, bmp_headers_size, bmp_colour_table_size))
            return false;
        for (int i = 0; i < 256; ++i) {
            uint8_t* entry = image.colours[i];
            std::memcpy(entry, &file[bmp_headers_size + i * 4], 4);
            // Index 0 is forced to black and every other black entry to (1, 1, 1), so only index 0
            // is pure black. The difference is lost in the 16-bit formats, where 1 shifts down to
            // 0.
            if (i == 0)
                std::fill(entry, entry + 3, 0);
            else if (entry[0] == 0 && entry[1] == 0 && entry[2] == 0)
                std::fill(entry, entry + 3, 1);
            entry[3] = 255;
        }
        image.dataStart += bmp_colour_table_size;
    }
    // Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes and are stored
    // in 16.
    const int64_t stride = (static_cast<int64_t>(width) * (image.bitCount / 8) + 3) & ~int64_t{3};
    const int64_t rows = height < 0 ? -static_cast<int64_t>(height) : height;
    return fits(file, image.dataStart, stride * rows);
}

void bmp_decode(const BmpImage& image, Bitmap& bitmap, int format)
{
    if (bitmap.rows == nullptr || bitmap.rows[0] == nullptr)
        return;
    const int bytes = image.bitCount / 8;
    // Must stay the same formula as in bmp_parse, whose size check covers the reads below.
    const int64_t stride = (static_cast<int64_t>(image.width) * bytes + 3) & ~int64_t{3};
    const int rows = std::abs(image.height);
    std::vector<uint8_t> rgba(static_cast<size_t>(image.width) * 4);
    for (int r = 0; r < rows; ++r) {
        const int storedRow = image.height >= 0 ? rows - 1 - r : r;
        const uint8_t* stored = &image.file[image.dataStart + storedRow * stride];
        // The indices of an 8-bit picture go over unchanged, without the colour table and without
        // the row padding.
        if (format == PIXELS_INDEXED) {
            std::memcpy(bitmap.rows[r], stored, image.width);
            continue;
        }
        for (int x = 0; x < image.width; ++x) {
            // Table entries and 24-bit pixels are both blue first, so one swap below serves both.
            const uint8_t* bgr = bytes == 1 ? image.colours[stored[x]] : stored + x * 3;
            rgba[x * 4] = bgr[2];
            rgba[x * 4 + 1] = bgr[1];
            rgba[x * 4 + 2] = bgr[0];
            rgba[x * 4 + 3] = 255;
        }
        convert_row(rgba.data(), image.width, bitmap.rows[r], format);
    }
}
