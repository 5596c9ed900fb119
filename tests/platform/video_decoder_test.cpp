/*
 * Checks the video decoder against small colour videos, and against damaged or unsuitable files,
 * written into a temporary directory. Each decoder is opened with a path and an output size, then
 * asked for frames until it answers false. The last test checks how the codec libraries were
 * loaded rather than what they decode.
 */
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "platform/video/video_decoder.h"
#include "platform/video/video_library.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"
#include "support/video_files.h"

namespace {

using platform::VideoDecoder;
using platform::VideoFrame;
using platform::VideoOpen;

TEST(VideoDecoderTest, FramesComeOutScaledInOrderAtTheirTimes)
{
    const test_support::TempDir dir;
    const auto path = dir.path() / "colours.avi";
    ASSERT_TRUE(test_support::write_colour_video(path, 64, 48, 10, 6));

    VideoDecoder decoder;
    ASSERT_EQ(decoder.open(path.c_str(), 16, 12), VideoOpen::ok);
    EXPECT_EQ(decoder.native_width(), 64);
    EXPECT_EQ(decoder.native_height(), 48);
    VideoFrame frame{};
    int n = 0;
    while (decoder.next_frame(frame)) {
        ASSERT_EQ(frame.width, 16);
        ASSERT_EQ(frame.height, 12);
        // The clip runs at ten frames a second, so frame 3 is due at 0.3 s.
        EXPECT_NEAR(frame.time_s, n * 0.1, 0.001) << "frame " << n;
        // Row 6, column 8 of the 16 by 12 picture, at four bytes a pixel: (6 * 16 + 8) * 4 = 416
        // bytes in. This relies on rows following each other without padding.
        const uint8_t* const middle = frame.rgba + (6 * 16 + 8) * 4;
        EXPECT_TRUE(test_support::near_colour(middle, test_support::video_frame_colour(n))) << "frame " << n;
        EXPECT_EQ(middle[3], 255);
        ++n;
    }
    EXPECT_EQ(n, 6);
    // Asking again after the last frame must keep answering false.
    EXPECT_FALSE(decoder.next_frame(frame));
}

TEST(VideoDecoderTest, FilesWithoutAPictureStreamAreRefused)
{
    const test_support::TempDir dir;
    const auto video = dir.path() / "whole.avi";
    ASSERT_TRUE(test_support::write_colour_video(video, 32, 32, 10, 4));
    std::ifstream in(video, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const std::vector<float> tone = test_support::sound_tone(1, 22050, 0.2f);
    const std::vector<uint8_t> wav = test_support::wav_pcm16_bytes(1, 22050, tone);

    const struct {
        const char* name;
        std::string bytes;
        VideoOpen expected;
    } cases[] = {
        {"sound only", std::string(wav.begin(), wav.end()), VideoOpen::no_video},
        {"not a video", std::string(4096, 'x'), VideoOpen::unreadable},
        {"empty", "", VideoOpen::unreadable},
    };
    // Every file gets an .avi name, so the result has to come from the contents. The sound file is
    // readable but has no picture, which is reported apart from unreadable data.
    for (const auto& c : cases) {
        const auto path = dir.write(std::string(c.name) + ".avi", c.bytes);
        VideoDecoder decoder;
        EXPECT_EQ(decoder.open(path.c_str(), 16, 16), c.expected) << c.name;
        VideoFrame frame{};
        // A decoder whose open failed must still accept this call and yield no frame.
        EXPECT_FALSE(decoder.next_frame(frame)) << c.name;
    }
    VideoDecoder missing;
    EXPECT_EQ(missing.open((dir.path() / "absent.avi").c_str(), 16, 16), VideoOpen::unreadable);
}

TEST(VideoDecoderTest, AVideoCutShortEndsEarlyWithoutReadingPastIt)
{
    const test_support::TempDir dir;
    const auto video = dir.path() / "whole.avi";
    ASSERT_TRUE(test_support::write_colour_video(video, 32, 32, 10, 8));
    std::ifstream in(video, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), {});
    const auto cut = dir.write("cut.avi", bytes.substr(0, bytes.size() / 2));

    VideoDecoder decoder;
    if (decoder.open(cut.c_str(), 16, 16) != VideoOpen::ok)
        return;  // refusing it whole is as good as reading what is there
    VideoFrame frame{};
    int frames = 0;
    while (decoder.next_frame(frame))
        ++frames;
    // Half the file cannot hold all 8 frames, so reaching 8 would mean that frames were made up.
    EXPECT_LT(frames, 8);
}

// Linked, the codec libraries and their hundred-odd dependencies would stand in the global scope,
// before the GL driver's own symbols in every lookup it makes while the window opens.
TEST(VideoDecoderTest, TheCodecLibrariesStayOutOfTheProgramsSymbolScope)
{
    // The libraries must be loaded before the lookups, or a null answer would prove nothing.
    // RTLD_DEFAULT searches the global scope, which libraries opened with RTLD_LOCAL do not join.
    ASSERT_NE(platform::video_library(), nullptr);
    for (const char* call : {"avformat_open_input", "avcodec_open2", "sws_scale", "av_frame_alloc"})
        EXPECT_EQ(dlsym(RTLD_DEFAULT, call), nullptr) << call;
}

}  // namespace
