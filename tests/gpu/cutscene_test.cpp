/*
 * Plays a short generated video in a hidden window and checks its timing, stopping, picture
 * placement and error codes. The player's clock is replaced by two functions over shared globals:
 * the sleep moves the time on and can call stop_cutscene(), so playing needs no real waiting and
 * Escape comes at a chosen moment. SetUp resets those globals before each test, and TearDown gives
 * the player the platform's clock back.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sys/timer.h"
#include "shell/cutscene.h"
#include "support/frame_picture.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"
#include "support/video_files.h"

namespace {

// A clock that moves only when the player sleeps, and presses Escape at a chosen time.
uint32_t cutscene_fake_now = 0;
// A time on the fake clock, not a delay; 0 means Escape is not pressed.
uint32_t cutscene_escape_at = 0;

uint32_t cutscene_fake_time()
{
    return cutscene_fake_now;
}

void cutscene_fake_sleep(uint32_t milliseconds)
{
    cutscene_fake_now += milliseconds;
    if (cutscene_escape_at != 0 && cutscene_fake_now >= cutscene_escape_at)
        stop_cutscene();
}

class CutsceneTest : public testing::Test {
protected:
    void SetUp() override
    {
        cutscene_fake_now = 1000;
        cutscene_escape_at = 0;
        set_cutscene_clock({cutscene_fake_time, cutscene_fake_sleep});
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
        window_ = SDL_CreateWindow("cutscene test", 0, 0, 800, 600, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window_, nullptr);
        video_ = dir_.path() / "two seconds.avi";
        ASSERT_TRUE(test_support::write_colour_video(video_, 64, 48, 5, 10));
    }

    void TearDown() override
    {
        // Cleared here and not in the test that sets it, so it goes even when an assertion ends
        // that test early.
        unsetenv("DEEPFIELD_FRAME_DUMP");
        if (window_ != nullptr)
            SDL_DestroyWindow(window_);
        set_cutscene_clock({platform::system_time_ms, platform::sleep_ms});
    }

    test_support::TempDir dir_;
    SDL_Window* window_ = nullptr;
    std::filesystem::path video_;
};

TEST_F(CutsceneTest, AVideoPlaysToItsEndPacedByItsTimes)
{
    EXPECT_EQ(play_cutscene(video_.c_str(), window_), 0);
    // The last of 10 frames at 5 a second is due 1.8 s after the first.
    EXPECT_GE(cutscene_fake_now, 1000u + 1800u);
    // A frame lasts 200 ms, so a player that also waited out the last one would reach 3000 and
    // fail.
    EXPECT_LT(cutscene_fake_now, 1000u + 2000u);
}

TEST_F(CutsceneTest, EscapeStopsItAtOnce)
{
    cutscene_escape_at = 1000 + 500;
    EXPECT_EQ(play_cutscene(video_.c_str(), window_), 1);
    // Frames fall due at 1000, 1200, 1400 and 1600, so a player that slept a whole frame from 1400
    // would reach 1600 and fail; it has to sleep in shorter steps.
    EXPECT_LT(cutscene_fake_now, 1000u + 600u);
    // Escape outside a video changes nothing for the next one.
    stop_cutscene();
    // The clock is already past 1500, so without this the next video's first sleep would stop it.
    cutscene_escape_at = 0;
    EXPECT_EQ(play_cutscene(video_.c_str(), window_), 0);
}

TEST_F(CutsceneTest, FramesShowCentredAt640By480OverBlack)
{
    const auto dump = dir_.path() / "frame.ppm";
    setenv("DEEPFIELD_FRAME_DUMP", dump.c_str(), 1);
    ASSERT_EQ(play_cutscene(video_.c_str(), window_), 0);

    std::ifstream in(dump, std::ios::binary);
    const std::string ppm((std::istreambuf_iterator<char>(in)), {});
    const test_support::FramePixels pixels = test_support::frame_pixels(ppm);
    ASSERT_EQ(pixels.width, 800u);
    ASSERT_EQ(pixels.height, 600u);
    const auto last = test_support::video_frame_colour(9);
    // 640 x 480 centred in 800 x 600 leaves 80 at each side and 60 above and below; apart from the
    // centre, the points lie a pixel or two from those edges.
    const struct {
        size_t x, y;
        bool inside;
    } points[] = {{400, 300, true}, {81, 61, true}, {718, 538, true}, {79, 300, false}, {400, 59, false},
        {721, 300, false}, {400, 541, false}};
    for (const auto& p : points) {
        const unsigned char* const rgb = pixels.at(p.x, p.y);
        if (p.inside) {
            EXPECT_TRUE(test_support::near_colour(rgb, last)) << p.x << "," << p.y;
        } else {
            EXPECT_TRUE(rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) << p.x << "," << p.y;
        }
    }
}

TEST_F(CutsceneTest, FilesThatCannotPlayGiveErrors)
{
    // A WAV under an .avi name holds sound but no picture, which has its own error code, apart
    // from that of a missing file.
    const std::vector<float> tone = test_support::sound_tone(1, 22050, 0.2f);
    const std::vector<uint8_t> wav = test_support::wav_pcm16_bytes(1, 22050, tone);
    const auto sound_only = dir_.write("sound only.avi", std::string(wav.begin(), wav.end()));
    const struct {
        const char* name;
        std::string path;
        int expected;
    } cases[] = {
        {"sound only", sound_only.string(), cutscene_no_video},
        {"missing", (dir_.path() / "absent.avi").string(), cutscene_failure},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        EXPECT_EQ(play_cutscene(c.path.c_str(), window_), c.expected) << c.name;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("PlayCutscene Error"), std::string::npos) << c.name;
    }
    EXPECT_EQ(play_cutscene(nullptr, window_), cutscene_invalid_pointer);
}

}  // namespace
