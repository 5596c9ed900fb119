// The AVI reader on written files of each depth and row order, and on cut, lying and damaged ones:
// whatever the file claims, no frame reaches past the image (the sanitizer build sees any read).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "platform/video/avi_reader.h"
#include "tools/data_writers/avi_writer.h"

namespace {

using platform::AviOpen;
using platform::AviReader;

// Gives each pixel a colour that tells where it came from, as 0xAARRGGBB: red from the frame,
// green from x, blue from y. Frame 2 at x 0, y 2 gives 0xFF500020. Frames above 6 or coordinates
// above 15 would spill into the next colour byte.
uint32_t avi_test_colour(int frame, int x, int y)
{
    return 0xFF000000 | static_cast<uint32_t>(frame * 40) << 16 | static_cast<uint32_t>(x * 16) << 8 |
           static_cast<uint32_t>(y * 16);
}

// Builds a whole AVI file in memory. Row 0 is the top of the picture in the colour function, and
// bottomUp changes only the order in which rows are stored.
std::vector<uint8_t> avi_test_file(int width, int height, int bits, int frames, bool bottomUp = true)
{
    return avi_file_image(width, height, bits, frames, bottomUp, avi_test_colour);
}

// Offset of the first occurrence of a four-letter code.
size_t avi_find(const std::vector<uint8_t>& file, const char* code)
{
    // Adding 4 to i, instead of taking 4 from the size, keeps the unsigned arithmetic from
    // wrapping on files shorter than four bytes.
    for (size_t i = 0; i + 4 <= file.size(); ++i) {
        if (std::memcmp(file.data() + i, code, 4) == 0)
            return i;
    }
    // A missing code gives the file size, which is not a valid index. Look only for codes that the
    // written file contains before using the result to patch it.
    return file.size();
}

// Writes little-endian without a bounds check, so all four bytes must lie inside the file.
void avi_put_u32(std::vector<uint8_t>& file, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        file[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
}

TEST(AviReaderTest, WrittenFilesGiveTheirSizeDepthRowOrderAndFrames)
{
    struct Case {
        int width, height, bits;
        bool bottomUp;
        size_t rowBytes;
    };
    // Rows are padded to a multiple of 4 bytes: 3 pixels of 2 bytes are 6, stored as 8, while 4
    // pixels of 4 bytes are 16 and need no padding.
    const Case cases[] = {
        {5, 3, 24, true, 16},  // 15 bytes padded to 16
        {5, 3, 24, false, 16},
        {3, 2, 16, true, 8},
        {4, 4, 32, true, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.bits << " bits, bottom up " << c.bottomUp);
        const std::vector<uint8_t> file = avi_test_file(c.width, c.height, c.bits, 4, c.bottomUp);
        AviReader reader;
        ASSERT_EQ(reader.open(file), AviOpen::ok);
        EXPECT_EQ(reader.width(), c.width);
        EXPECT_EQ(reader.height(), c.height);
        EXPECT_EQ(reader.bitCount(), c.bits);
        EXPECT_EQ(reader.bottomUp(), c.bottomUp);
        EXPECT_EQ(reader.rowBytes(), c.rowBytes);
        EXPECT_EQ(reader.frameCount(), 4);
        // A frame includes its row padding, so 5 by 3 at 24 bits is 48 bytes and not 45.
        EXPECT_EQ(reader.frame(3).size(), c.rowBytes * static_cast<size_t>(c.height));
        // Valid indexes run from 0 to 3. One past the end or below zero gives an empty frame
        // instead of a read.
        EXPECT_TRUE(reader.frame(4).empty());
        EXPECT_TRUE(reader.frame(-1).empty());
    }
    // The first stored byte of frame 2 is the blue of its first stored pixel: the bottom-left
    // pixel when rows run bottom up, the top-left one otherwise.
    AviReader reader;
    // The files are kept in named vectors because frames point into the file's own bytes, so the
    // vector must outlive every use of the reader. Opening a second file replaces the first.
    const std::vector<uint8_t> bottomUp = avi_test_file(5, 3, 24, 4, true);
    ASSERT_EQ(reader.open(bottomUp), AviOpen::ok);
    // Pixels are stored blue, green, red. For frame 2 the bottom row is y 2, so blue is 32 and
    // red, two bytes on, is 80. Stored top down, the first pixel has y 0 and blue 0.
    EXPECT_EQ(reader.frame(2)[0], avi_test_colour(2, 0, 2) & 0xFF);
    EXPECT_EQ(reader.frame(2)[2], avi_test_colour(2, 0, 2) >> 16 & 0xFF);
    const std::vector<uint8_t> topDown = avi_test_file(5, 3, 24, 4, false);
    ASSERT_EQ(reader.open(topDown), AviOpen::ok);
    EXPECT_EQ(reader.frame(2)[0], avi_test_colour(2, 0, 0) & 0xFF);
}

TEST(AviReaderTest, FilesThatAreNotVideosItCanReadAreRefused)
{
    struct Case {
        const char* what;
        void (*damage)(std::vector<uint8_t>&);
        // A false length does not always refuse the file. A RIFF or movi length past the end still
        // opens, while a first frame chunk past the end leaves no frames.
        AviOpen expected;
    };
    // The format chunk's data starts 8 bytes after the start of its code, past the code and the
    // length. Within the bitmap header, width is at 4, height at 8, bits per pixel at 14 and
    // compression at 16. Height 0x80000000 is the lowest signed value, which has no positive
    // counterpart. Height 40 would need 24 * 40 = 960 bytes a frame where the chunks hold 96.
    const Case cases[] = {
        {"not RIFF", [](std::vector<uint8_t>& f) { f[0] = 'X'; }, AviOpen::not_avi},
        {"a WAVE form", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + 8, "WAVE", 4); }, AviOpen::not_avi},
        {"no header list", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + avi_find(f, "hdrl"), "hdrX", 4); },
            AviOpen::not_avi},
        {"an audio stream only", [](std::vector<uint8_t>& f) { std::memcpy(f.data() + avi_find(f, "vids"), "auds", 4); },
            AviOpen::no_video},
        {"8 bits a pixel",
            [](std::vector<uint8_t>& f) {
                const size_t strf = avi_find(f, "strf") + 8;
                f[strf + 14] = 8;
            },
            AviOpen::unsupported},
        {"compressed", [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "strf") + 8 + 16, 0x47504A4D); },
            AviOpen::unsupported},
        {"a bitmap header longer than its chunk",
            [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "strf") + 8, 4000); }, AviOpen::no_video},
        {"width 0", [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "strf") + 8 + 4, 0); }, AviOpen::bad_size},
        {"a huge width",
            [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "strf") + 8 + 4, 0x7FFFFFFF); },
            AviOpen::bad_size},
        {"the lowest height",
            [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "strf") + 8 + 8, 0x80000000); },
            AviOpen::bad_size},
        {"a height past the frames' bytes",
            [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "strf") + 8 + 8, 40); }, AviOpen::no_frames},
        {"a first frame chunk claiming more than the file",
            [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "00db") + 4, 0xFFFFFFF0); },
            AviOpen::no_frames},
        {"a movi list claiming more than the file",
            [](std::vector<uint8_t>& f) { avi_put_u32(f, avi_find(f, "movi") - 4, 0xFFFFFFF0); }, AviOpen::ok},
        {"a RIFF length past the file", [](std::vector<uint8_t>& f) { avi_put_u32(f, 4, 0xFFFFFFF0); }, AviOpen::ok},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> file = avi_test_file(8, 4, 24, 3);
        c.damage(file);
        AviReader reader;
        EXPECT_EQ(reader.open(file), c.expected);
        if (c.expected != AviOpen::ok) {
            // A refused file must not leave frames behind for a caller that skips the result of
            // open.
            EXPECT_EQ(reader.frameCount(), 0);
        }
    }
}

TEST(AviReaderTest, ACutFileKeepsOnlyItsWholeFrames)
{
    const std::vector<uint8_t> whole = avi_test_file(8, 4, 24, 5);
    const size_t firstFrame = avi_find(whole, "00db");
    // An 8-byte chunk header plus 4 rows of 24 bytes makes 104. The rows are already a multiple of
    // 4, so there is no padding to count.
    const size_t frameChunk = 8 + 8 * 3 * 4;
    struct Case {
        size_t length;
        AviOpen expected;
        int frames;
    };
    // 11 bytes is one short of the 12-byte RIFF header. The cuts around the first frame differ by
    // a single byte: 103 bytes of its chunk give nothing, 104 give one frame. Five bytes of a
    // fourth chunk are not even a full chunk header and are dropped.
    const Case cases[] = {
        {0, AviOpen::not_avi, 0},
        {11, AviOpen::not_avi, 0},
        {firstFrame, AviOpen::no_frames, 0},
        {firstFrame + frameChunk - 1, AviOpen::no_frames, 0},
        {firstFrame + frameChunk, AviOpen::ok, 1},
        {firstFrame + 3 * frameChunk + 5, AviOpen::ok, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "cut at " << c.length);
        // A buffer of its own length, so a read past the cut is an overflow.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(c.length));
        AviReader reader;
        EXPECT_EQ(reader.open(cut), c.expected);
        EXPECT_EQ(reader.frameCount(), c.frames);
    }
    // Every other cut opens or fails without reading outside the buffer.
    for (size_t length = 0; length < whole.size(); length += 7) {
        // Steps of 7 share no factor with 4, so the cuts fall at every alignment within the chunk
        // fields.
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        AviReader reader;
        if (reader.open(cut) == AviOpen::ok) {
            EXPECT_LE(reader.frameCount(), 5);
        }
    }
}

TEST(AviReaderTest, RandomDamageNeverReadsOutsideTheFile)
{
    const std::vector<uint8_t> whole = avi_test_file(6, 5, 16, 4);
    // The fixed seed repeats the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(36);
    for (int round = 0; round < 3000; ++round) {
        std::vector<uint8_t> file = whole;
        const int changes = 1 + static_cast<int>(random() % 6);
        for (int i = 0; i < changes; ++i)
            file[random() % file.size()] = static_cast<uint8_t>(random());
        AviReader reader;
        // Refusing a damaged file is a valid outcome. Only files that still open have frames to
        // check.
        if (reader.open(file) != AviOpen::ok)
            continue;
        for (int n = 0; n < reader.frameCount(); ++n) {
            const auto frame = reader.frame(n);
            // The frame must be a view into this very buffer, so its start and its end are both
            // compared with the buffer's bounds.
            ASSERT_GE(frame.data(), file.data());
            ASSERT_LE(frame.data() + frame.size(), file.data() + file.size());
            // Damage may have changed the width or height, so the size is held against what the
            // reader itself reports, not the original 6 by 5.
            ASSERT_EQ(frame.size(), reader.rowBytes() * static_cast<size_t>(reader.height()));
        }
    }
}

}  // namespace
