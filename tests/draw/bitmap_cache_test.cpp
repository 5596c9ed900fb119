/*
 * Checks the path of a picture from file bytes to a texture: the TGA and BMP readers, the cache
 * that keeps decoded bitmaps by name, and the upload to the renderer. Small helpers build the
 * files byte by byte, so each expected pixel can be worked out from the bytes in the test. The
 * reader tests decode from memory, while the cache tests write files to a temporary directory and
 * load them through the file layer. Textures and draws end in a fake renderer that records them.
 * The bitmap list, its clock, the texture tree and the palette are globals, so the order of loads,
 * purges and frees within a test matters.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/palette.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_images.h"
#include "draw/image_readers.h"
#include "draw/texture_tree.h"
#include "fake_gfx.h"
#include "support/temp_dir.h"

namespace draw_test {
namespace {

namespace gpu = platform::gpu;

using Bytes = std::vector<uint8_t>;

// Writes the low byte first, as both file formats store numbers: 60000 (0xEA60) becomes 60 EA. It
// overwrites in place, so the buffer must already reach past at + 1.
void put16(Bytes& b, size_t at, int v)
{
    b[at] = static_cast<uint8_t>(v);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// The four-byte form of put16: 40 becomes 28 00 00 00.
void put32(Bytes& b, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The 18-byte TGA header. Types used here are 1 colour-mapped, 2 true colour, 3 grey and 10
// run-length true colour. In the descriptor the low four bits count alpha bits and 0x20 means the
// top row is stored first. Bytes left at 0 mean no image id and no colour map.
Bytes tga_header(int type, int width, int height, int depth, int descriptor)
{
    Bytes b(18, 0);
    b[2] = static_cast<uint8_t>(type);
    put16(b, 12, width);
    put16(b, 14, height);
    b[16] = static_cast<uint8_t>(depth);
    b[17] = static_cast<uint8_t>(descriptor);
    return b;
}

// Takes the first buffer by value, so the caller's copy stays as it was and can be used for
// further cases.
Bytes append(Bytes b, const Bytes& more)
{
    b.insert(b.end(), more.begin(), more.end());
    return b;
}

// A footer whose extension area lies at the given offset.
Bytes tga_footer(uint32_t extension, const char* signature)
{
    Bytes f(26, 0);
    put32(f, 0, extension);
    // The signature has 17 characters and its terminator makes 18, which fills the 26 bytes
    // exactly from offset 8; a longer one would not fit.
    std::memcpy(&f[8], signature, std::strlen(signature) + 1);
    return f;
}

// Copies the bytes out instead of casting the pointer, so the row needs no alignment. The value
// reads as 0xAARRGGBB.
uint32_t pixel32(const Bitmap& b, int x, int y)
{
    uint32_t v;
    std::memcpy(&v, b.rows[y] + x * 4, 4);
    return v;
}

uint16_t pixel16(const Bitmap& b, int x, int y)
{
    uint16_t v;
    std::memcpy(&v, b.rows[y] + x * 2, 2);
    return v;
}

// Blue, green, red stored rows of a 2x2 image: stored row 0 red then green, row 1 blue then white.
const Bytes two_by_two_bgr = {0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255};

// Runs both steps of the reader and gives null when either refuses the file. The caller owns the
// bitmap it gets back.
Bitmap* decode_tga(const Bytes& file, int format)
{
    TgaImage image;
    if (!tga_parse(image, file))
        return nullptr;
    // The bitmap is sized from the parsed header. Any format other than PIXELS_8888 gets a 1555
    // bitmap, so the helper serves these two formats.
    Bitmap* b = bitmap_new(image.width, image.height, "T", format == PIXELS_8888 ? BITMAP_8888 : BITMAP_1555, false);
    if (!tga_decode(image, *b, format)) {
        bitmap_free(b);
        return nullptr;
    }
    return b;
}

// Bitmaps made by bitmap_new are not in the cache; bitmap_free also frees them.
struct Owned {
    // Freed at the end of the scope, also when an assertion leaves the test early. An Owned must
    // not be copied, since both copies would free the same bitmap.
    Bitmap* b;
    ~Owned()
    {
        if (b != nullptr)
            bitmap_free(b);
    }
};

// The same bytes are decoded with both row orders. The first stored pixel, 0, 0, 255, is red, and
// 24-bit pixels come out with alpha 255, giving 0xFFFF0000.
TEST(TgaReader, RowOrderAndChannelExchange)
{
    Owned bottomUp{decode_tga(append(tga_header(2, 2, 2, 24, 0), two_by_two_bgr), PIXELS_8888)};
    ASSERT_NE(bottomUp.b, nullptr);
    EXPECT_EQ(pixel32(*bottomUp.b, 0, 0), 0xFF0000FFu) << "first row is the last stored one (blue)";
    EXPECT_EQ(pixel32(*bottomUp.b, 1, 0), 0xFFFFFFFFu);
    // Stored row 0 is the bottom row here, so its red pixel ends up at y = 1.
    EXPECT_EQ(pixel32(*bottomUp.b, 0, 1), 0xFFFF0000u);
    EXPECT_EQ(pixel32(*bottomUp.b, 1, 1), 0xFF00FF00u);

    Owned topDown{decode_tga(append(tga_header(2, 2, 2, 24, 0x20), two_by_two_bgr), PIXELS_8888)};
    ASSERT_NE(topDown.b, nullptr);
    EXPECT_EQ(pixel32(*topDown.b, 0, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel32(*topDown.b, 0, 1), 0xFF0000FFu);
}

TEST(TgaReader, ConversionTo1555And565)
{
    EXPECT_EQ(pixel_to_1555(0, 0, 0, 255), 0) << "black is transparent";
    // Red 8 loses its three low bits and becomes 1 at bit 10, 0x0400; the alpha bit adds 0x8000.
    EXPECT_EQ(pixel_to_1555(8, 0, 0, 255), 0x8400);
    // Alpha 127 is too low to set the alpha bit, so the colour bits stay alone.
    EXPECT_EQ(pixel_to_1555(8, 0, 0, 127), 0x0400);
    EXPECT_EQ(pixel_to_565(255, 255, 255), 0xFFFF);
    // Each channel is the smallest that survives: 8 >> 3, 4 >> 2 and 8 >> 3 are all 1, giving
    // 0x0800 + 0x0020 + 0x0001.
    EXPECT_EQ(pixel_to_565(8, 4, 8), 0x0821);

    // A 32-bit pixel stored blue, green, red, alpha = (8, 0, 0) with alpha 255.
    Owned b{decode_tga(append(tga_header(2, 1, 1, 32, 0x28), Bytes{0, 0, 8, 255}), PIXELS_1555)};
    ASSERT_NE(b.b, nullptr);
    EXPECT_EQ(pixel16(*b.b, 0, 0), 0x8400);
}

TEST(TgaReader, GreyAndSixteenBitPixels)
{
    Owned grey{decode_tga(append(tga_header(3, 2, 1, 8, 0x20), Bytes{0x40, 0xFF}), PIXELS_8888)};
    ASSERT_NE(grey.b, nullptr);
    // The one grey byte goes to all three colour channels, with alpha 255.
    EXPECT_EQ(pixel32(*grey.b, 0, 0), 0xFF404040u);
    EXPECT_EQ(pixel32(*grey.b, 1, 0), 0xFFFFFFFFu);

    // 0xFC00 with one alpha bit: alpha set, red 31; red comes out as red.
    Owned hi{decode_tga(append(tga_header(2, 1, 1, 16, 0x21), Bytes{0x00, 0xFC}), PIXELS_8888)};
    ASSERT_NE(hi.b, nullptr);
    // Five-bit 31 has to widen to the full 255, not to 31 * 8 = 248.
    EXPECT_EQ(pixel32(*hi.b, 0, 0), 0xFFFF0000u);
}

TEST(TgaReader, AlphaOfFifteenAndSixteenBitPixels)
{
    // Red 31 with the top bit clear or set: a 15-bit pixel and a 16-bit one with one alpha bit
    // read the top bit as alpha; a 16-bit pixel without alpha bits is clear.
    const struct {
        const char* what;
        int depth;
        int descriptor;
        int word;
        uint32_t expected;
    } cases[] = {
        {"15-bit, top bit clear", 15, 0x20, 0x7C00, 0x00FF0000u},
        {"15-bit, top bit set", 15, 0x20, 0xFC00, 0xFFFF0000u},
        {"15-bit claiming an alpha bit, top bit clear", 15, 0x21, 0x7C00, 0x00FF0000u},
        {"16-bit with an alpha bit, top bit set", 16, 0x21, 0xFC00, 0xFFFF0000u},
        {"16-bit with an alpha bit, top bit clear", 16, 0x21, 0x7C00, 0x00FF0000u},
        {"16-bit without alpha bits", 16, 0x20, 0xFC00, 0x00FF0000u},
    };
    for (const auto& c : cases) {
        // The word is split low byte first, so 0x7C00 is stored as 00 7C.
        const Bytes pixel = {static_cast<uint8_t>(c.word), static_cast<uint8_t>(c.word >> 8)};
        Owned b{decode_tga(append(tga_header(2, 1, 1, c.depth, c.descriptor), pixel), PIXELS_8888)};
        ASSERT_NE(b.b, nullptr) << c.what;
        EXPECT_EQ(pixel32(*b.b, 0, 0), c.expected) << c.what;
    }
}

// Nine pixels show the row size clearly: 9 * 15 = 135 bits would round up to 17 bytes, but a row
// really takes 18. With the smaller size the blue row would be read from one byte too early.
TEST(TgaReader, FifteenBitRowsTakeTwoBytesAPixel)
{
    // 9x2 top-down, 15-bit: an opaque red row over an opaque blue row, stored plainly and as
    // one run a row.
    constexpr int width = 9;
    Bytes plain;
    for (const int word : {0xFC00, 0x801F}) {
        for (int x = 0; x < width; ++x)
            plain = append(plain, Bytes{static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8)});
    }
    // In a packet byte the top bit marks a run and the low seven bits hold the length less one, so
    // 0x88 repeats the next pixel 9 times. The pixels follow low byte first: 00 FC is red and 1F
    // 80 is blue.
    const Bytes runs = {0x80 | (width - 1), 0x00, 0xFC, 0x80 | (width - 1), 0x1F, 0x80};
    const struct {
        const char* what;
        int type;
        Bytes data;
    } cases[] = {
        {"uncompressed", 2, plain},
        {"run-length", 10, runs},
    };
    for (const auto& c : cases) {
        Owned b{decode_tga(append(tga_header(c.type, width, 2, 15, 0x20), c.data), PIXELS_8888)};
        ASSERT_NE(b.b, nullptr) << c.what;
        // The first and last columns are enough to show a row that starts or ends at the wrong
        // byte.
        for (const int x : {0, width - 1}) {
            EXPECT_EQ(pixel32(*b.b, x, 0), 0xFFFF0000u) << c.what << ", x " << x;
            EXPECT_EQ(pixel32(*b.b, x, 1), 0xFF0000FFu) << c.what << ", x " << x;
        }
    }
}

TEST(TgaReader, RunLengthRowsAndTheirStarts)
{
    // 3x2, top-down: row 0 a run of three reds; row 1 one raw green then a run of two blues.
    const Bytes data = {0x82, 0, 0, 255, 0x00, 0, 255, 0, 0x81, 255, 0, 0};
    // 0x82 is a run of 3, 0x00 a single raw pixel and 0x81 a run of 2.
    Owned b{decode_tga(append(tga_header(10, 3, 2, 24, 0x20), data), PIXELS_8888)};
    ASSERT_NE(b.b, nullptr);
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(pixel32(*b.b, x, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel32(*b.b, 0, 1), 0xFF00FF00u);
    EXPECT_EQ(pixel32(*b.b, 2, 1), 0xFF0000FFu);

    // Bottom-up: the second stored row is found by skipping the first.
    Owned up{decode_tga(append(tga_header(10, 3, 2, 24, 0), data), PIXELS_8888)};
    ASSERT_NE(up.b, nullptr);
    EXPECT_EQ(pixel32(*up.b, 0, 0), 0xFF00FF00u);
    EXPECT_EQ(pixel32(*up.b, 0, 1), 0xFFFF0000u);

    // A packet longer than its row is cut at the row's end.
    Owned cut{decode_tga(append(tga_header(10, 2, 1, 24, 0x20), Bytes{0x85, 0, 0, 255}), PIXELS_8888)};
    ASSERT_NE(cut.b, nullptr);
    // 0x85 asks for 6 pixels in a row of 2; both are filled and nothing is written beyond them.
    EXPECT_EQ(pixel32(*cut.b, 1, 0), 0xFFFF0000u);
}

TEST(TgaReader, ScanLineTableGivesTheRowStarts)
{
    // Two rows of one run each, stored green row first; the table puts row 0 at the red one.
    Bytes file = append(tga_header(10, 2, 2, 24, 0x20), Bytes{0x81, 0, 255, 0, 0x81, 0, 0, 255});
    // The header takes bytes 0 to 17 and the two runs 18 to 25, so the extension area starts at 26
    // and the table after its 495 bytes, at 521.
    const uint32_t extension = static_cast<uint32_t>(file.size());
    file = append(file, Bytes(495, 0));
    const uint32_t table = static_cast<uint32_t>(file.size());
    // The extension area holds the file offset of the scan-line table at byte 490.
    put32(file, extension + 490, table);
    file = append(file, Bytes(8, 0));
    // The first entry points to the second run at 22 and the next one to the first run at 18.
    // Reading the rows in stored order instead would give green on top.
    put32(file, table, 22);
    put32(file, table + 4, 18);
    file = append(file, tga_footer(extension, "TRUEVISION-XFILE."));
    Owned b{decode_tga(file, PIXELS_8888)};
    ASSERT_NE(b.b, nullptr);
    EXPECT_EQ(pixel32(*b.b, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel32(*b.b, 1, 1), 0xFF00FF00u);
}

// Each case spoils a valid 2x2 file, or builds one, so that a size or offset in it reaches past
// the bytes present or a field has a value the reader does not take.
TEST(TgaReader, FilesTooShortOrLyingAreRefused)
{
    const Bytes good = append(tga_header(2, 2, 2, 24, 0), two_by_two_bgr);
    const Bytes shortRows(good.begin(), good.end() - 1);
    Bytes wideClaim = good;
    put16(wideClaim, 12, 60000);
    Bytes mapPastEnd = good;
    // Byte 1 says there is a colour map, bytes 5 and 6 give its length and byte 7 the bits of an
    // entry: 5000 entries of 24 bits are 15000 bytes in a file of 30.
    mapPastEnd[1] = 1;
    put16(mapPastEnd, 5, 5000);
    mapPastEnd[7] = 24;
    Bytes badMapType = good;
    badMapType[1] = 2;
    Bytes idPastEnd = good;
    idPastEnd[0] = 200;
    // The second row's packet 0x02 promises 3 raw pixels, which is 9 bytes, and only 2 follow.
    const Bytes runPastEnd = append(tga_header(10, 3, 2, 24, 0x20), Bytes{0x82, 0, 0, 255, 0x02, 0, 255});
    // 60000 x 60000 pixels claimed by a few bytes of run-length data.
    Bytes hugeRunClaim = append(tga_header(10, 60000, 60000, 32, 0x20), Bytes{0xFF, 1, 2, 3, 4});
    const Bytes extensionPastEnd = append(good, tga_footer(5000, "TRUEVISION-XFILE."));
    const Bytes scanTablePastEnd = [&] {
        Bytes f = append(good, Bytes(495, 0));
        // The extension area itself lies within the file here; only the table offset inside it
        // points too far.
        put32(f, good.size() + 490, 100000);
        return append(f, tga_footer(static_cast<uint32_t>(good.size()), "TRUEVISION-XFILE."));
    }();
    // In the last case 9 x 2 pixels need 36 bytes and get 35. Rows counted as 17 bytes would need
    // only 34, and the file would be taken.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"header cut short", Bytes(good.begin(), good.begin() + 17)},
        {"last row one byte short", shortRows},
        {"width larger than the data", wideClaim},
        {"colour map past the end", mapPastEnd},
        {"colour map type 2", badMapType},
        {"image id past the end", idPastEnd},
        {"run-length packet past the end", runPastEnd},
        {"run-length sizes no data could hold", hugeRunClaim},
        {"extension area past the end", extensionPastEnd},
        {"scan-line table past the end", scanTablePastEnd},
        {"15-bit rows one byte short of two bytes a pixel", append(tga_header(2, 9, 2, 15, 0x20), Bytes(35, 0))},
    };
    for (const auto& c : cases) {
        Owned b{decode_tga(c.file, PIXELS_8888)};
        EXPECT_EQ(b.b, nullptr) << c.what;
    }
}

// The offset 5000 gets a file refused when the signature is right. Here only its last character
// differs, and the picture loads, so the offset is not followed.
TEST(TgaReader, FooterWithOtherSignatureIsIgnored)
{
    const Bytes good = append(tga_header(2, 2, 2, 24, 0), two_by_two_bgr);
    Owned b{decode_tga(append(good, tga_footer(5000, "TRUEVISION-XFILE!")), PIXELS_8888)};
    ASSERT_NE(b.b, nullptr);
    EXPECT_EQ(pixel32(*b.b, 1, 1), 0xFF00FF00u);
}

TEST(TgaReader, ColourMappedFilesParseButRowsStayUnset)
{
    Bytes file = tga_header(1, 2, 1, 8, 0x20);
    file[1] = 1;
    // Two map entries of 24 bits take the first 6 bytes after the header; the last two bytes are
    // the pixels' indices.
    put16(file, 5, 2);
    file[7] = 24;
    file = append(file, Bytes{1, 2, 3, 4, 5, 6, 0, 1});
    Owned b{decode_tga(file, PIXELS_8888)};
    ASSERT_NE(b.b, nullptr);
    // Not even the alpha is set: a decoded black pixel would be 0xFF000000.
    EXPECT_EQ(pixel32(*b.b, 0, 0), 0u);
}

// A 14-byte file header and a 40-byte info header, then the colour table and the rows, which the
// caller has already padded to 4 bytes. A negative height keeps its bits through the cast. The
// file size and pixel offset fields stay 0.
Bytes bmp_file(int width, int height, int bits, const Bytes& table, const Bytes& rows)
{
    Bytes b(54, 0);
    b[0] = 'B';
    b[1] = 'M';
    put32(b, 14, 40);
    put32(b, 18, static_cast<uint32_t>(width));
    put32(b, 22, static_cast<uint32_t>(height));
    put16(b, 26, 1);
    put16(b, 28, bits);
    return append(append(b, table), rows);
}

// Entry 0 white (fixed up to transparent black), 1 black (fixed up to (1,1,1)), 2 red.
Bytes bmp_table()
{
    // 256 entries of 4 bytes in the order blue, green, red, spare, so the red of entry 2 is byte
    // 10.
    Bytes t(1024, 0);
    t[0] = t[1] = t[2] = 255;
    t[2 * 4 + 2] = 255;
    return t;
}

TEST(BmpReader, IndicesColoursAndRowOrder)
{
    // 2x2, bottom-up, rows padded to 4 bytes: stored row 0 = (2, 1), row 1 = (0, 2).
    const Bytes rows = {2, 1, 0, 0, 0, 2, 0, 0};
    const Bytes file = bmp_file(2, 2, 8, bmp_table(), rows);
    BmpImage image;
    ASSERT_TRUE(bmp_parse(image, file));
    Owned indexed{bitmap_new(2, 2, "I", 0, false)};
    bmp_decode(image, *indexed.b, PIXELS_INDEXED);
    // The top row of the bitmap is the second stored row, (0, 2). Indices are copied as they are;
    // the colour fixes show only in the wide decode below.
    EXPECT_EQ(indexed.b->rows[0][0], 0);
    EXPECT_EQ(indexed.b->rows[0][1], 2);
    EXPECT_EQ(indexed.b->rows[1][0], 2);

    Owned wide{bitmap_new(2, 2, "W", BITMAP_8888, false)};
    bmp_decode(image, *wide.b, PIXELS_8888);
    EXPECT_EQ(pixel32(*wide.b, 0, 0), 0xFF000000u) << "entry 0 becomes black";
    EXPECT_EQ(pixel32(*wide.b, 1, 0), 0xFFFF0000u);
    EXPECT_EQ(pixel32(*wide.b, 1, 1), 0xFF010101u) << "black entries other than 0 become (1, 1, 1)";

    // Negative height: the first stored row is the top one.
    const Bytes topDown = bmp_file(1, -2, 24, {}, Bytes{255, 0, 0, 0, 0, 255, 0, 0});
    BmpImage td;
    ASSERT_TRUE(bmp_parse(td, topDown));
    Owned t{bitmap_new(1, 2, "TD", BITMAP_8888, false)};
    bmp_decode(td, *t.b, PIXELS_8888);
    // A 24-bit pixel takes 3 bytes and the row is padded to 4, so the second row starts at byte 4
    // of the data.
    EXPECT_EQ(pixel32(*t.b, 0, 0), 0xFF0000FFu);
    EXPECT_EQ(pixel32(*t.b, 0, 1), 0xFF00FF00u);
}

TEST(BmpReader, RejectedFiles)
{
    const Bytes rows = {2, 1, 0, 0, 0, 2, 0, 0};
    const Bytes good = bmp_file(2, 2, 8, bmp_table(), rows);
    Bytes fourBit = good;
    put16(fourBit, 28, 4);
    Bytes compressed = good;
    put32(compressed, 30, 1);
    Bytes twoPlanes = good;
    put16(twoPlanes, 26, 2);
    Bytes tall = good;
    // Three rows of 4 bytes need 12 bytes, and 8 are stored.
    put32(tall, 22, 3);
    Bytes minHeight = good;
    // INT32_MIN has no positive counterpart in 32 bits, so negating it for a row count would
    // overflow; it has to be refused first.
    put32(minHeight, 22, static_cast<uint32_t>(INT32_MIN));
    Bytes negativeWidth = good;
    put32(negativeWidth, 18, static_cast<uint32_t>(-2));
    Bytes notBm = good;
    notBm[1] = 'X';
    // A full 8-bit file needs 54 + 1024 = 1078 bytes before its rows, so 600 bytes end inside the
    // colour table.
    const struct {
        const char* what;
        Bytes file;
    } cases[] = {
        {"4-bit", fourBit},
        {"compressed", compressed},
        {"two planes", twoPlanes},
        {"more rows than stored", tall},
        {"height INT_MIN", minHeight},
        {"negative width", negativeWidth},
        {"no BM", notBm},
        {"colour table cut", Bytes(good.begin(), good.begin() + 600)},
        {"last row cut", Bytes(good.begin(), good.end() - 1)},
    };
    for (const auto& c : cases) {
        BmpImage image;
        EXPECT_FALSE(bmp_parse(image, c.file)) << c.what;
    }
}

// The cache over files of a temporary data directory.
class BitmapCacheTest : public DrawTest {
protected:
    void SetUp() override
    {
        DrawTest::SetUp();
        // The clock is global; starting at 0 lets the tests give last-use times as plain sums of
        // the purge steps.
        bitmap_clock_reset();
        const Bytes tga = append(tga_header(2, 2, 2, 24, 0), two_by_two_bgr);
        // Kept in a subdirectory, though the tests load it by its bare name.
        write("pics/PANEL.TGA", tga);
        write("icons2.tga", tga);
        write("CUT.TGA", Bytes(tga.begin(), tga.end() - 3));
        write("MAP.BMP", bmp_file(2, 2, 8, bmp_table(), Bytes{2, 1, 0, 0, 0, 2, 0, 0}));
        // The files are written and the directory entered before the file layer starts, so that it
        // finds them.
        cwd = std::make_unique<test_support::ScopedWorkingDir>(dir.path());
        ASSERT_TRUE(fsmgr_init());
    }

    // The base fixture cleans up first, then the file layer closes, and the directory is left
    // last, before the member dir goes away.
    void TearDown() override
    {
        DrawTest::TearDown();
        fsmgr_shutdown();
        cwd.reset();
    }

    // Files written after SetUp are found once the file layer is started again.
    void write(const char* name, const Bytes& bytes) const
    {
        dir.write(name, std::string(bytes.begin(), bytes.end()));
    }

    // Walks the global list, so it counts bitmaps in the cache and not those made by bitmap_new.
    static int cached()
    {
        int n = 0;
        for (const Bitmap* b = bitmap_list; b != nullptr; b = b->next)
            ++n;
        return n;
    }

    // Declared before cwd, so it is destroyed after the working directory has been put back.
    test_support::TempDir dir;
    std::unique_ptr<test_support::ScopedWorkingDir> cwd;
};

TEST_F(BitmapCacheTest, LoadsOnceAndFindsWithoutRegardToCase)
{
    Bitmap* panel = bitmap_load("panel.tga", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->flags, BITMAP_PURGEABLE | BITMAP_8888 | BITMAP_FROM_FILE);
    // Moves the clock on by 500 ms; nothing is idle long enough to go. The second load then has to
    // refresh the last use to 500.
    bitmap_purge(500, 0);
    EXPECT_EQ(bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE), panel);
    EXPECT_EQ(panel->lastUse, 500);
    EXPECT_EQ(cached(), 1);

    Bitmap* map = bitmap_load("map.bmp", BITMAP_TYPE_BMP, PIXELS_565, 0);
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->flags, BITMAP_565 | BITMAP_FROM_FILE);
    EXPECT_EQ(bitmap_list, map) << "newest first";

    EXPECT_EQ(bitmap_load("nothing.tga", BITMAP_TYPE_TGA, PIXELS_8888, 1), nullptr);
    // The file lacks its last pixel. A failed load leaves no entry behind, as the count of 2 at
    // the end shows.
    EXPECT_EQ(bitmap_load("cut.tga", BITMAP_TYPE_TGA, PIXELS_8888, 1), nullptr);
    EXPECT_EQ(bitmap_load("map.bmp2", 7, PIXELS_8888, 1), nullptr);
    // The name is looked up before the format matters: 4444 is none of the formats used here, and
    // the cached bitmap comes back unchanged.
    EXPECT_EQ(bitmap_load("MAP.BMP", BITMAP_TYPE_BMP, 4444, 1), map) << "cached under the name already";
    EXPECT_EQ(cached(), 2);
}

TEST_F(BitmapCacheTest, IdleBitmapsGoAfter30000ms)
{
    Bitmap* panel = bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
    ASSERT_NE(bitmap_load("MAP.BMP", BITMAP_TYPE_BMP, PIXELS_INDEXED, 0), nullptr);
    bitmap_purge(10000, 0);
    // The last use becomes 10000. The next purge brings the clock to 40000, an age of exactly
    // 30000, and one more millisecond passes the limit.
    bitmap_touch(panel);
    bitmap_purge(30000, 0);
    EXPECT_EQ(cached(), 2) << "exactly 30000 ms after the last use it stays";
    bitmap_purge(1, 0);
    EXPECT_EQ(cached(), 1);
    EXPECT_STREQ(bitmap_list->name, "MAP.BMP") << "not purgeable";
}

TEST_F(BitmapCacheTest, ClockOverflowFreesEveryPurgeableBitmap)
{
    ASSERT_NE(bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE), nullptr);
    ASSERT_NE(bitmap_load("MAP.BMP", BITMAP_TYPE_BMP, PIXELS_INDEXED, 0), nullptr);
    bitmap_clock = INT_MAX - 5;
    // The newest bitmap is at the head, so the next one is PANEL.TGA. It is marked as just used
    // and must go all the same.
    bitmap_touch(bitmap_list->next);
    // INT_MAX - 5 + 10 does not fit an int. The clock starts again at 0, where older last-use
    // times would mean nothing, so purgeable bitmaps are dropped whatever their age.
    bitmap_purge(10, 0);
    EXPECT_EQ(bitmap_clock, 0);
    EXPECT_EQ(cached(), 1);
    bitmap_purge(0, 1);
    EXPECT_EQ(cached(), 1) << "force frees only purgeable bitmaps";
}

TEST_F(BitmapCacheTest, IconSheetsLoadOnceAndTheirSlotClearsWhenFreed)
{
    Bitmap* icons = icon_bitmap(2);
    ASSERT_NE(icons, nullptr);
    // Icon sheets are loaded without BITMAP_PURGEABLE, so a purge leaves them in place.
    EXPECT_EQ(icons->flags, BITMAP_8888 | BITMAP_FROM_FILE);
    EXPECT_EQ(icon_bitmap(2), icons);
    EXPECT_EQ(cached(), 1);
    // There is no icon file for sheets 1 and 4 in the directory, which gives null.
    EXPECT_EQ(icon_bitmap(1), nullptr);
    EXPECT_EQ(icon_bitmap(4), nullptr);
    bitmap_free(icons);
    // A slot left filled would hand out the freed bitmap on the next icon_bitmap(2).
    EXPECT_EQ(icon_bitmaps[2], nullptr);
    EXPECT_EQ(cached(), 0);
}

TEST_F(BitmapCacheTest, AFreedBitmapLeavesNoDamageTextureOrPlanetSlotBehind)
{
    Bitmap* scorch = bitmap_load("sky.dds", BITMAP_TYPE_TEXTURE, PIXELS_8888, 0);
    Bitmap* other = bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, 0);
    ASSERT_NE(scorch, nullptr);
    // Two different bitmaps are put in the slots by hand, to show that a free clears those holding
    // the freed bitmap and leaves the others.
    damage_texture_nodes[1] = scorch;
    damage_texture_nodes[3] = other;
    planet_textures[0] = scorch;
    bitmap_free(scorch);
    EXPECT_EQ(damage_texture_nodes[1], nullptr);
    EXPECT_EQ(planet_textures[0], nullptr);
    EXPECT_EQ(damage_texture_nodes[3], other);
    bitmap_free(other);
    EXPECT_EQ(damage_texture_nodes[3], nullptr);
}

TEST_F(BitmapCacheTest, RendererTextureBitmaps)
{
    Bitmap* sky = bitmap_load("sky.dds", BITMAP_TYPE_TEXTURE, PIXELS_8888, 1);
    ASSERT_NE(sky, nullptr);
    // No sky.dds is written to the directory: the handle 40 and the size 64 x 32 come from the
    // fake renderer.
    EXPECT_EQ(sky->texture, 40);
    EXPECT_EQ(sky->width, 64);
    EXPECT_EQ(sky->height, 32);
    EXPECT_EQ(sky->flags, BITMAP_TEXTURE | BITMAP_PURGEABLE);
    EXPECT_EQ(bitmap_bind(sky, &white_material), 1);
    EXPECT_EQ(gfx.boundTexture, 40);
    bitmap_free_all();
    // Such a bitmap owns its renderer texture, so freeing it releases the handle. Textures made
    // from decoded pictures belong to the tree instead.
    EXPECT_EQ(gfx.released, std::vector<int>{40});
    gfx.missingTexture = true;
    EXPECT_EQ(bitmap_load("gone.dds", BITMAP_TYPE_TEXTURE, PIXELS_8888, 1), nullptr);
    EXPECT_EQ(cached(), 0);
}

// The texture tree keeps textures by name, apart from the bitmaps, so purging and reloading a
// picture needs no second upload.
TEST_F(BitmapCacheTest, TexturesAreMadeOnceAndOutliveTheirBitmap)
{
    Bitmap* panel = bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
    ASSERT_EQ(bitmap_bind(panel, &white_material), 1);
    ASSERT_EQ(gfx.textures.size(), 1u);
    EXPECT_EQ(gfx.textures[0].format, gpu::fmt_a8r8g8b8);
    uint32_t first;
    std::memcpy(&first, gfx.textures[0].pixels.data(), 4);
    EXPECT_EQ(first, 0xFF0000FFu);
    // Four pixels of 4 bytes: the tree counts 16 bytes for the texture.
    EXPECT_EQ(bitmap_texture_root->bytes, 2 * 2 * 4);
    EXPECT_EQ(gfx.materials.back(), &white_material);

    bitmap_purge(0, 1);
    panel = bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
    ASSERT_EQ(bitmap_bind(panel, &white_material), 1);
    EXPECT_EQ(gfx.textures.size(), 1u) << "the tree keeps the texture of the name";
    // Handle 0 is the first texture made, now bound for the reloaded bitmap.
    EXPECT_EQ(gfx.boundTexture, 0);

    texture_tree_free();
    EXPECT_EQ(bitmap_texture_root, nullptr);
    EXPECT_EQ(gfx.released, std::vector<int>{0});
}

TEST_F(BitmapCacheTest, PicturesUploadInTheFormatTheyWereDecodedTo)
{
    write("RED.TGA", append(tga_header(2, 1, 1, 24, 0), Bytes{0, 0, 255}));
    write("RED.BMP", bmp_file(1, 1, 24, {}, Bytes{0, 0, 255, 0}));
    // Started again so that the two files just written are found.
    ASSERT_TRUE(fsmgr_init());
    const struct {
        const char* file;
        int type;
        int format;
        int pixelFlag;
        int textureFormat;
        uint32_t texel;
    } cases[] = {
        {"RED.TGA", BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_8888, gpu::fmt_a8r8g8b8, 0xFFFF0000u},
        {"RED.TGA", BITMAP_TYPE_TGA, PIXELS_1555, BITMAP_1555, gpu::fmt_a1r5g5b5, 0xFC00u},
        {"RED.TGA", BITMAP_TYPE_TGA, PIXELS_565, BITMAP_565, gpu::fmt_r5g6b5, 0xF800u},
        {"RED.BMP", BITMAP_TYPE_BMP, PIXELS_8888, BITMAP_8888, gpu::fmt_a8r8g8b8, 0xFFFF0000u},
        {"RED.BMP", BITMAP_TYPE_BMP, PIXELS_1555, BITMAP_1555, gpu::fmt_a1r5g5b5, 0xFC00u},
        {"RED.BMP", BITMAP_TYPE_BMP, PIXELS_565, BITMAP_565, gpu::fmt_r5g6b5, 0xF800u},
    };
    for (const auto& c : cases) {
        Bitmap* red = bitmap_load(c.file, c.type, c.format, 0);
        ASSERT_NE(red, nullptr) << c.file << " as " << c.format;
        EXPECT_EQ(red->flags, c.pixelFlag | BITMAP_FROM_FILE) << c.file << " as " << c.format;
        ASSERT_EQ(bitmap_bind(red, &white_material), 1) << c.file << " as " << c.format;
        const FakeGfx::Texture& made = gfx.textures.back();
        EXPECT_EQ(made.format, c.textureFormat) << c.file << " as " << c.format;
        // Cleared first because the 16-bit formats copy only 2 bytes. Red then reads 0x8000 + (31
        // << 10) = 0xFC00 in 1555 and 31 << 11 = 0xF800 in 565.
        uint32_t texel = 0;
        std::memcpy(&texel, made.pixels.data(), bitmap_bytes_per_pixel(red->flags));
        EXPECT_EQ(texel, c.texel) << c.file << " as " << c.format;
        // The next case loads and uploads the same name afresh.
        bitmap_free(red);
        texture_tree_free();
    }
}

// A picture without width or height is a valid file and stays in the cache, but binding it gives 0
// and drawing it reaches the renderer with nothing.
TEST_F(BitmapCacheTest, EmptyPicturesLoadAndDrawNothing)
{
    const struct {
        const char* file;
        int type;
        int format;
        Bytes bytes;
        int width;
        int height;
    } cases[] = {
        {"WIDTH0.TGA", BITMAP_TYPE_TGA, PIXELS_8888, tga_header(2, 0, 2, 24, 0), 0, 2},
        {"HEIGHT0.TGA", BITMAP_TYPE_TGA, PIXELS_565, tga_header(10, 2, 0, 16, 0), 2, 0},
        {"WIDTH0.BMP", BITMAP_TYPE_BMP, PIXELS_8888, bmp_file(0, 2, 24, {}, {}), 0, 2},
        {"HEIGHT0.BMP", BITMAP_TYPE_BMP, PIXELS_INDEXED, bmp_file(2, 0, 8, bmp_table(), {}), 2, 0},
    };
    for (const auto& c : cases)
        write(c.file, c.bytes);
    ASSERT_TRUE(fsmgr_init());
    // Icon display must be on, or the draws could be missing for that reason and not because the
    // pictures are empty.
    diagnostic_flags[diag_disable_icon_display] = 0;
    for (const auto& c : cases) {
        Bitmap* empty = bitmap_load(c.file, c.type, c.format, BITMAP_PURGEABLE);
        ASSERT_NE(empty, nullptr) << c.file;
        EXPECT_EQ(empty->width, c.width) << c.file;
        EXPECT_EQ(empty->height, c.height) << c.file;
        EXPECT_EQ(bitmap_bind(empty, &white_material), 0) << c.file;
        draw_bitmap(0, 10, 0, 10, empty, 0, 1, 0, 1, 3, 0xFFFFFFFF);
        draw_tiled_image(0, 10, 0, 10, empty, 2, 0xFFFFFFFF);
    }
    EXPECT_EQ(cached(), 4);
    EXPECT_TRUE(gfx.textures.empty());
    EXPECT_TRUE(gfx.draws.empty());

    // The same draw of a picture with pixels does reach the renderer.
    draw_tiled_image(0, 10, 0, 10, bitmap_load("PANEL.TGA", BITMAP_TYPE_TGA, PIXELS_8888, 1), 2, 0xFFFFFFFF);
    // Shows that the empty list above came from the pictures and not from the way the draw was
    // called.
    EXPECT_EQ(gfx.draws.size(), 1u);
}

TEST_F(BitmapCacheTest, IndexedPixelsUploadThroughThePalette)
{
    Owned b{bitmap_new(2, 1, "IDX", 0, false)};
    b.b->rows[0][0] = 16;
    b.b->rows[0][1] = 3;
    // The palette is global, so it is copied here and put back after the upload.
    const auto saved = palette;
    palette[16] = {63, 63, 63};
    palette[3] = {10, 20, 30};
    ASSERT_EQ(bitmap_bind(b.b, &white_material), 1);
    palette = saved;
    ASSERT_EQ(gfx.textures.size(), 1u);
    EXPECT_EQ(gfx.textures[0].format, gpu::fmt_r5g6b5);
    uint16_t texels[2];
    std::memcpy(texels, gfx.textures[0].pixels.data(), 4);
    // Index 16 does not show its palette colour, set to full white above: it uploads as 1 in each
    // channel.
    EXPECT_EQ(texels[0], 0x0821);
    // Palette channels run to 63. Red and blue are halved to five bits, 10 to 5 and 30 to 15,
    // while green keeps its 20 in six bits.
    EXPECT_EQ(texels[1], (5 << 11) | (20 << 5) | 15);
    EXPECT_EQ(bitmap_texture_root->bytes, 2 * 1 * 2);
}

TEST_F(BitmapCacheTest, ATextureThatCannotBeMadeDropsTheTree)
{
    Owned good{bitmap_new(1, 1, "GOOD", BITMAP_1555, false)};
    ASSERT_EQ(bitmap_bind(good.b, &white_material), 1);
    gfx.failTextures = true;
    Owned bad{bitmap_new(1, 1, "BAD", BITMAP_1555, false)};
    EXPECT_EQ(bitmap_bind(bad.b, &white_material), 0);
    EXPECT_EQ(bitmap_texture_root, nullptr);
    // One failed texture throws away the whole tree, so the texture already made for GOOD is
    // released as well.
    EXPECT_EQ(gfx.released, std::vector<int>{0});

    Bitmap empty;
    EXPECT_EQ(bitmap_bind(&empty, &white_material), 0) << "an empty static record has nothing to upload";
}

}  // namespace
}  // namespace draw_test
