// Videos and frame sequences as textures: frames copied whole into the texture's format with the
// right row order and pitch, the frame numbers past the end, the failures and their codes.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/file_layer.h"
#include "model/frame_sequence.h"
#include "model/video_texture.h"
#include "platform/gpu/device_types.h"
#include "support/image_files.h"
#include "support/temp_dir.h"
#include "support/texture_gfx.h"
#include "tests/model/mesh_test_gfx.h"
#include "tools/data_writers/avi_writer.h"

namespace gpu = platform::gpu;

namespace {

// The frame, column and row each go into a colour byte of their own, so a wrong frame, flipped
// rows or shifted columns can be told apart by the byte that differs. Frame 1 at x 4, y 2 gives
// 0xFF3C7D6B. The values fit their bytes up to frame 10, x 8 and y 4; larger ones would spill into
// the next channel.
uint32_t video_test_colour(int frame, int x, int y)
{
    return 0xFF000000 | static_cast<uint32_t>(40 + frame * 20) << 16 | static_cast<uint32_t>(x * 30 + 5) << 8 |
           static_cast<uint32_t>(y * 50 + 7);
}

// One lockable texture in memory, its rows `pitch` bytes apart; bytes beyond each row's texels
// stay at 0xEE.
class LockGfx : public test_support::TextureGfx {
public:
    // Refilling the whole buffer with 0xEE drops the texels of an earlier case, so a case cannot
    // pass on what another one wrote. The lock counters are left alone and run on across calls.
    void make(int w, int h, int fmt, int rowPitch)
    {
        width_ = w;
        height_ = h;
        format_ = fmt;
        pitch_ = rowPitch;
        texels.assign(static_cast<size_t>(rowPitch) * static_cast<size_t>(h), 0xEE);
    }
    void* lockTexture(int, int* format, int* pitch) override
    {
        // A refused lock leaves the format and pitch unset and is not counted, so `locks` holds
        // successful locks only.
        if (failLock)
            return nullptr;
        *format = format_;
        *pitch = pitch_;
        ++locks;
        return texels.data();
    }
    int unlockTexture(int, int) override { return ++unlocks; }
    int textureWidth(int) const override { return width_; }
    int textureHeight(int) const override { return height_; }

    // Rows are found by the pitch, not by the width. There is no bounds check; x may equal the
    // width to reach the first padding byte, provided the pitch leaves room for it.
    const uint8_t* texel(int x, int y, int bytes) const
    {
        return texels.data() + static_cast<size_t>(y) * static_cast<size_t>(pitch_) + static_cast<size_t>(x * bytes);
    }

    std::vector<uint8_t> texels;
    bool failLock = false;
    int locks = 0;
    int unlocks = 0;

private:
    int width_ = 0;
    int height_ = 0;
    int format_ = 0;
    int pitch_ = 0;
};

class VideoTextureTest : public testing::Test {
protected:
    void SetUp() override { fsmgr_shutdown(); }
    void TearDown() override
    {
        // The file manager goes down while the test's directory is still the working one, and the
        // ScopedWorkingDir ends before `data` is destroyed with the fixture.
        fsmgr_shutdown();
        working.reset();
    }
    // The file lands in video/ with the .avi extension, while the tests open it by its bare name.
    // Tests write their files before calling startFiles().
    void writeVideo(const char* name, int w, int h, int bits, int frames, bool bottomUp = true)
    {
        const std::vector<uint8_t> file = avi_file_image(w, h, bits, frames, bottomUp, video_test_colour);
        data.write(std::string("video/") + name + ".avi", std::string(file.begin(), file.end()));
    }
    void startFiles()
    {
        working = std::make_unique<test_support::ScopedWorkingDir>(data.path());
        ASSERT_TRUE(fsmgr_init());
    }

    test_support::TempDir data;
    std::unique_ptr<test_support::ScopedWorkingDir> working;
    LockGfx gfx;
    // Declared after `gfx`, so the renderer it points to is already constructed and is destroyed
    // later than this guard.
    mesh_test::ScopedMeshRenderer installed{&gfx};
    mesh_test::MeshLogLines log;
};

// Bytes that are not copied stay zero, and on a little-endian machine the first byte is the
// lowest. A three-byte texel B, G, R thus reads as 0x00RRGGBB and can be compared with a masked
// colour.
uint32_t texel_word(const uint8_t* texel, int bytes)
{
    uint32_t word = 0;
    std::memcpy(&word, texel, static_cast<size_t>(bytes));
    return word;
}

// No texture is made here, so the format, size and frame count have to come from the video file
// alone.
TEST_F(VideoTextureTest, OpeningTakesTheFormatOfTheFramesDepth)
{
    writeVideo("d16", 4, 4, 16, 2);
    writeVideo("d24", 4, 4, 24, 2);
    writeVideo("d32", 4, 4, 32, 2);
    startFiles();
    const std::pair<const char*, int> cases[] = {
        {"d16", gpu::fmt_r5g6b5}, {"d24", gpu::fmt_r8g8b8}, {"d32", gpu::fmt_a8r8g8b8}};
    for (const auto& [name, format] : cases) {
        VideoTexture video;
        ASSERT_EQ(video.open(name), 0) << name;
        EXPECT_TRUE(video.isOpen);
        EXPECT_EQ(video.format, format) << name;
        EXPECT_EQ(video.width, 4);
        EXPECT_EQ(video.height, 4);
        EXPECT_EQ(video.frameCount(), 2);
    }
}

// Every corner texel holds the video's corner pixel in the texture's format, whatever the row
// order, with the texture's rows padded beyond its width.
TEST_F(VideoTextureTest, AFrameFillsEveryTexelInRowOrderAndPitch)
{
    struct Case {
        const char* name;
        int bits;
        bool bottomUp;
        int textureFormat;
        int texelBytes;
    };
    const Case cases[] = {
        {"a", 24, true, gpu::fmt_a8r8g8b8, 4},
        {"b", 24, false, gpu::fmt_a8r8g8b8, 4},
        {"c", 24, true, gpu::fmt_x8r8g8b8, 4},
        {"d", 24, true, gpu::fmt_r8g8b8, 3},
        {"e", 32, true, gpu::fmt_a8r8g8b8, 4},
        {"f", 32, true, gpu::fmt_r5g6b5, 2},
        {"g", 24, false, gpu::fmt_r5g6b5, 2},
        {"h", 16, true, gpu::fmt_r5g6b5, 2},
    };
    // With 5 pixels a 24-bit row takes 15 bytes and a 16-bit row 10, neither a multiple of four as
    // bitmap rows are padded to. Source rows read without that padding would drift sideways from
    // the second one on.
    constexpr int w = 5;
    constexpr int h = 3;
    for (const Case& c : cases)
        writeVideo(c.name, w, h, c.bits, 3, c.bottomUp);
    startFiles();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoTexture video;
        ASSERT_EQ(video.open(c.name), 0);
        // Six spare bytes per row make the pitch differ from the row's size: 26 against 20 at four
        // bytes, 21 against 15 at three, 16 against 10 at two.
        const int pitch = w * c.texelBytes + 6;
        gfx.make(w, h, c.textureFormat, pitch);
        // Frame 1 rather than 0, so that an upload that ignores the frame number fails: its red is
        // 60, that of frame 0 is 40.
        ASSERT_EQ(video.uploadFrame(7, 1, false), 0);
        for (const auto& [x, y] : {std::pair{0, 0}, {w - 1, 0}, {0, h - 1}, {w - 1, h - 1}, {2, 1}}) {
            uint32_t expected = video_test_colour(1, x, y);
            if (c.textureFormat == gpu::fmt_r5g6b5 || c.bits == 16) {
                // The top 5, 6 and 5 bits of red, green and blue are kept, without rounding.
                // 0xFF3C7D6B has 60, 125 and 107, which become 7, 31 and 13, packed as 0x3BED.
                const uint32_t packed = (expected >> 8 & 0xF800) | (expected >> 5 & 0x07E0) | (expected >> 3 & 0x1F);
                expected = c.textureFormat == gpu::fmt_r5g6b5 ? packed : expected;
            } else if (c.texelBytes == 3) {
                // A three-byte texel has no room for alpha, and texel_word() leaves that byte
                // zero.
                expected &= 0xFFFFFF;
            }
            EXPECT_EQ(texel_word(gfx.texel(x, y, c.texelBytes), c.texelBytes), expected) << x << "," << y;
        }
        for (int y = 0; y < h; ++y)
            EXPECT_EQ(gfx.texel(w, y, c.texelBytes)[0], 0xEE) << "the row padding of row " << y;
        // Both counters span the cases so far, so a lock left open in one case fails here at once.
        EXPECT_EQ(gfx.unlocks, gfx.locks);
    }
}

// Frame 6 of 4 wraps to 6 - 4 = 2. Without wrapping, frame 4 still returns 0 but uploads nothing:
// the texel keeps the colour of frame 2 and the lock count stays at 1.
TEST_F(VideoTextureTest, FramesPastTheEndWrapOrLeaveTheTexture)
{
    writeVideo("loop", 2, 2, 24, 4);
    startFiles();
    VideoTexture video;
    ASSERT_EQ(video.open("loop"), 0);
    gfx.make(2, 2, gpu::fmt_a8r8g8b8, 8);
    ASSERT_EQ(video.uploadFrame(1, 4 + 2, true), 0);
    EXPECT_EQ(texel_word(gfx.texel(0, 0, 4), 4), video_test_colour(2, 0, 0));
    EXPECT_EQ(video.uploadFrame(1, 4, false), 0);
    EXPECT_EQ(texel_word(gfx.texel(0, 0, 4), 4), video_test_colour(2, 0, 0));
    EXPECT_EQ(gfx.locks, 1);
}

TEST_F(VideoTextureTest, FailuresGiveTheirCodesAndLines)
{
    writeVideo("good", 2, 2, 24, 2);
    data.write("video/flat.avi", "RIFF....WAVE");
    startFiles();
    struct OpenCase {
        const char* name;
        int code;
    };
    // `good` exists, yet a name with a path in front of it fails with the same code as a missing
    // file. `flat` exists too, but its RIFF header does not announce an AVI.
    const OpenCase opens[] = {
        {"missing", 1},
        {"flat", 1},
        {"video/good", 1},
        {"..\\good", 1},
        {"../good", 1},
        {"", 1},
    };
    for (const OpenCase& c : opens) {
        VideoTexture video;
        EXPECT_EQ(video.open(c.name), c.code) << c.name;
        EXPECT_FALSE(video.isOpen) << c.name;
    }
    EXPECT_TRUE(log.contains("Can't open AVI stream"));

    VideoTexture video;
    EXPECT_EQ(video.uploadFrame(1, 0, false), 1);
    EXPECT_TRUE(log.contains("Trying to read uninitialized AVI stream!"));
    ASSERT_EQ(video.open("good"), 0);
    // The upload codes are 1 for a closed video, 4 for a negative texture, 2 for a negative frame
    // and 3 for a failed lock. None of the last three closes the video, or the next call would
    // return 1.
    EXPECT_EQ(video.uploadFrame(-1, 0, false), 4);
    EXPECT_TRUE(log.contains("Attempt to write to empty surface!"));
    EXPECT_EQ(video.uploadFrame(1, -3, false), 2);
    // This stays set to the end of the test; the last open succeeds all the same.
    gfx.failLock = true;
    EXPECT_EQ(video.uploadFrame(1, 0, false), 3);
    EXPECT_TRUE(log.contains("Can't lock texture surface"));
    // A failed open leaves the object closed and ready to open again.
    EXPECT_EQ(video.open("missing"), 1);
    EXPECT_FALSE(video.isOpen);
    EXPECT_EQ(video.open("good"), 0);
}

// Loads are told apart by name; a name listed in `failing` does not load.
class SequenceGfx : public test_support::TextureGfx {
public:
    int loadTexture(const char* file, int format, uint32_t flags, int w, int h) override
    {
        // The refusal returns before the base class is called, so a refused file never reaches its
        // loadTexture().
        if (failing == file)
            return -1;
        return TextureGfx::loadTexture(file, format, flags, w, h);
    }
    std::string failing;
};

class FrameSequenceTest : public VideoTextureTest {
protected:
    // Numbers have two digits and start at 00, so "fire", "tga" and 12 give fire00.tga to
    // fire11.tga. One letter is enough as content, because these tests load their textures through
    // SequenceGfx.
    void writeFrames(const char* base, const char* extension, int count)
    {
        for (int i = 0; i < count; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "%s%02d.%s", base, i, extension);
            data.write(std::string("textures/") + name, "x");
        }
    }
    SequenceGfx frames;
    // Constructed after the base fixture's members, so this renderer takes over from `gfx` for the
    // sequence tests.
    mesh_test::ScopedMeshRenderer framesInstalled{&frames};
};

// With 12 frames, number 15 clamps to 11 or wraps to 15 - 12 = 3. A negative number gives -1 in
// both modes, and so does a released sequence.
TEST_F(FrameSequenceTest, FramesLoadInOrderAndClampOrWrapPastTheLast)
{
    writeFrames("fire", "tga", 12);
    startFiles();
    FrameSequence sequence;
    ASSERT_EQ(sequence.load("fire", 30), 0);
    ASSERT_EQ(sequence.count(), 12);
    EXPECT_EQ(frames.loaded.front(), "fire00.tga");
    EXPECT_EQ(frames.loaded.back(), "fire11.tga");
    const int eleventh = sequence.frame(11, false);
    EXPECT_EQ(sequence.frame(15, false), eleventh);
    EXPECT_EQ(sequence.frame(15, true), sequence.frame(3, false));
    EXPECT_NE(sequence.frame(3, false), eleventh);
    EXPECT_EQ(sequence.frame(-1, false), -1);
    EXPECT_EQ(sequence.frame(-1, true), -1);
    sequence.release();
    EXPECT_EQ(frames.released.size(), 12u);
    EXPECT_EQ(sequence.frame(0, false), -1);
    EXPECT_TRUE(log.contains("Trying to read uninitialized BMP!"));
}

// The extension found for frame 00 decides the whole sequence, even if another one has more files.
// tga goes before png, so "glow" has 5 frames and not 3.
TEST_F(FrameSequenceTest, TheFirstFramesFormatIsUsedForAll)
{
    writeFrames("glow", "png", 3);
    writeFrames("glow", "tga", 5);
    writeFrames("mix", "bmp", 1);
    writeFrames("mix", "tga", 4);
    startFiles();
    FrameSequence sequence;
    EXPECT_EQ(sequence.load("glow", 30), 0);
    EXPECT_EQ(sequence.count(), 5);
    EXPECT_EQ(frames.loaded.back(), "glow04.tga");
    // bmp comes first, and frame 01 is not a bmp.
    EXPECT_EQ(sequence.load("mix", 30), 0);
    EXPECT_EQ(sequence.count(), 1);
    // The second argument caps the count: 2 of the 5 files are loaded, and they replace the frames
    // of the load before.
    EXPECT_EQ(sequence.load("glow", 2), 0);
    EXPECT_EQ(sequence.count(), 2);
    // A name without files returns 1 and also drops the frames the object held.
    EXPECT_EQ(sequence.load("none", 30), 1);
    EXPECT_EQ(sequence.count(), 0);
}

// The file of frame 00 exists, so load() returns 0 although no texture came of it; only count()
// shows the failure. The wrapped request must cope with a count of zero, where a remainder by the
// count would be undefined.
TEST_F(FrameSequenceTest, ASequenceWhoseFirstTextureFailsHasNoFrames)
{
    writeFrames("bad", "tga", 3);
    startFiles();
    frames.failing = "bad00.tga";
    FrameSequence sequence;
    EXPECT_EQ(sequence.load("bad", 30), 0);
    EXPECT_EQ(sequence.count(), 0);
    EXPECT_EQ(sequence.frame(0, false), -1);
    EXPECT_EQ(sequence.frame(4, true), -1);
}

}  // namespace
