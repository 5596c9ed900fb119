/*
 * Plays sounds through a loopback device and judges them by the level of the rendered output, so
 * no sound hardware is involved. Tests create buffers or streams from the device, play them, and
 * let time pass by rendering rather than by sleeping. A buffer reaches its sound through a channel
 * it gets from play, and channels come from a pool of fixed size. Much of the code therefore
 * checks who holds a channel, when it may be taken over, and what calls do on a buffer that has
 * none.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/sound_device.h"
#include "support/sound_files.h"
#include "support/temp_dir.h"

namespace {

using platform::sndBuffer;
using platform::sndDevice;
using platform::sndVector;

// A loopback output with the listener facing ahead as the game sets it.
class LoopbackAudio : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string failure;
        device = sndDevice::open_loopback(test_support::loopback_rate, failure);
        // A fatal failure here keeps the test body from running with a null device.
        ASSERT_NE(device, nullptr) << failure;
        device->setListenerOrientation({0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f});
    }

    test_support::SoundLevel render(float seconds) { return test_support::render_sound(*device, seconds); }

    // Packs a 22050 Hz test tone as 16-bit WAV bytes and creates the buffer from memory. The
    // caller owns the result.
    std::unique_ptr<sndBuffer> tone(int channels, float seconds, bool is3d)
    {
        const std::vector<float> samples = test_support::sound_tone(channels, 22050, seconds);
        return device->createSound("TONE.WAV", test_support::wav_pcm16_bytes(channels, 22050, samples), is3d);
    }

    // Test bodies hold their buffers as locals, which are destroyed before the fixture and so
    // before this device.
    std::unique_ptr<sndDevice> device;
};

TEST_F(LoopbackAudio, PlacesSoundsLeftAndRight)
{
    struct Case {
        const char* what;
        int channels;
        bool is3d;
        sndVector position;
        float pan;
        int louder;  // -1 left, 0 even, 1 right
    };
    for (const Case c : {Case{"3-D right", 1, true, {50.0f, 0.0f, 0.0f}, 0.0f, 1},
             Case{"3-D left", 1, true, {-50.0f, 0.0f, 0.0f}, 0.0f, -1},
             Case{"3-D ahead", 1, true, {0.0f, 0.0f, 50.0f}, 0.0f, 0},
             Case{"3-D right, ahead", 1, true, {50.0f, 0.0f, 50.0f}, 0.0f, 1},
             Case{"stereo 3-D right", 2, true, {50.0f, 0.0f, 0.0f}, 0.0f, 1},
             Case{"2-D panned right", 1, false, {}, 1.0f, 1},
             Case{"2-D panned left", 1, false, {}, -0.7f, -1},
             Case{"2-D ignores a position", 1, false, {50.0f, 0.0f, 0.0f}, 0.0f, 0}}) {
        const std::unique_ptr<sndBuffer> buffer = tone(c.channels, 1.0f, c.is3d);
        ASSERT_NE(buffer, nullptr);
        // All positions lie within about 71 units, well inside this distance, so falloff plays no
        // part and the ratio shows direction alone.
        buffer->setMinDistance(1000.0f);
        ASSERT_EQ(buffer->play(true), platform::snd_ok);
        // Position and pan come after play, because a buffer that has not yet played has no
        // channel and answers snd_stale.
        buffer->setPosition(c.position);
        buffer->setPan(c.pan);
        const test_support::SoundLevel level = render(0.3f);
        // A silent left side gives infinity, which still counts as right. Silence on both sides
        // gives NaN, which fails every branch below.
        const double ratio = level.right / level.left;
        if (c.louder > 0) {
            EXPECT_GT(ratio, 1.5) << c.what;
        } else if (c.louder < 0) {
            EXPECT_LT(ratio, 1.0 / 1.5) << c.what;
        } else {
            EXPECT_NEAR(ratio, 1.0, 0.05) << c.what;
        }
    }
}

TEST_F(LoopbackAudio, FallsOffInverselyBetweenItsDistances)
{
    const std::unique_ptr<sndBuffer> buffer = tone(1, 1.0f, true);
    buffer->setMinDistance(10.0f);
    buffer->setMaxDistance(100.0f);
    // Restarts the loop, places it straight ahead and measures it, then stops it so that the next
    // distance is heard alone.
    const auto level_at = [&](float distance) {
        buffer->play(true);
        buffer->setPosition({0.0f, 0.0f, distance});
        const double level = render(0.2f).both();
        buffer->stop();
        return level;
    };
    const double full = level_at(10.0f);
    // The shares below are divided by this level, so a nearly silent reference would make them
    // meaningless.
    ASSERT_GT(full, 0.05);
    struct Case {
        float distance;
        double share;
    };
    // The share is 10 divided by the distance, with the distance held between 10 and 100. So 2
    // counts as 10 and gives 1.0, 40 gives 0.25, and 400 counts as 100 and gives 0.1.
    for (const Case c : {Case{2.0f, 1.0}, Case{20.0f, 0.5}, Case{40.0f, 0.25}, Case{100.0f, 0.1}, Case{400.0f, 0.1}}) {
        EXPECT_NEAR(level_at(c.distance) / full, c.share, c.share * 0.1) << c.distance;
    }
}

TEST_F(LoopbackAudio, VolumeFollowsTheSettingAndStaysWithinFull)
{
    const std::unique_ptr<sndBuffer> buffer = tone(1, 1.0f, false);
    buffer->play(true);
    const double full = render(0.2f).both();
    struct Case {
        int setting;
        float volume;
        double share;
    };
    // The share is setting / 10 times the volume, with the volume held between 0 and 1. So 8 of 10
    // at 1.0 gives 0.8, a volume of 3.0 counts as 1.0, and -1.0 counts as silence.
    for (const Case c : {Case{8, 1.0f, 0.8}, Case{0, 1.0f, 0.0}, Case{10, 0.5f, 0.5}, Case{10, 3.0f, 1.0},
             Case{10, -1.0f, 0.0}}) {
        device->setVolumeSettings(c.setting, 10);
        buffer->setVolume(c.volume);
        EXPECT_NEAR(test_support::settled_level(*device) / full, c.share, 0.03) << c.setting << " " << c.volume;
    }
}

TEST_F(LoopbackAudio, LoopSoundsOnAndOneShotEnds)
{
    const std::unique_ptr<sndBuffer> loop = tone(1, 0.25f, false);
    const std::unique_ptr<sndBuffer> shot = tone(1, 0.25f, false);
    loop->play(true);
    shot->play(false);
    // Ten seconds is forty times the tone's length, so only a sound that really loops can still be
    // playing.
    render(10.0f);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_FALSE(shot->isPlaying());
    EXPECT_GT(render(0.5f).both(), 0.1);
}

TEST_F(LoopbackAudio, StaleHandleChangesNothing)
{
    const std::unique_ptr<sndBuffer> first = tone(1, 0.1f, false);
    const std::unique_ptr<sndBuffer> second = tone(1, 1.0f, false);
    first->play(false);
    // Rendering 0.3 seconds outlasts the 0.1 second tone, which ends the first sound and frees its
    // channel.
    render(0.3f);
    ASSERT_FALSE(first->isPlaying());
    second->play(true);  // takes the channel the first one ended on
    // These three calls go through a handle whose sound has ended. If they still reached the
    // channel, the second sound would fall silent, move right or stop, and the checks below look
    // for each of these.
    first->setVolume(0.0f);
    first->setPan(1.0f);
    first->stop();
    EXPECT_TRUE(second->isPlaying());
    const test_support::SoundLevel level = render(0.3f);
    EXPECT_GT(level.both(), 0.1);
    EXPECT_NEAR(level.right / level.left, 1.0, 0.05);
}

TEST_F(LoopbackAudio, FullPoolTakesTheOldestOneShotOnly)
{
    const std::unique_ptr<sndBuffer> oldest = tone(1, 5.0f, false);
    const std::unique_ptr<sndBuffer> kept = tone(1, 5.0f, false);
    const std::unique_ptr<sndBuffer> loop = tone(1, 1.0f, false);
    const std::unique_ptr<sndBuffer> newest = tone(1, 5.0f, false);
    // The second argument protects a one-shot from being taken over. This one starts before the
    // buffer named oldest, so age alone would have made it the first to go.
    ASSERT_EQ(kept->play(false, true), platform::snd_ok);
    ASSERT_EQ(oldest->play(false), platform::snd_ok);
    // Two channels are in use already, so this fills the rest. Each play of the same buffer takes
    // another channel instead of restarting the last one.
    for (int i = 2; i < sndDevice::channel_count; ++i) {
        ASSERT_EQ(loop->play(true), platform::snd_ok) << i;
    }
    // With the pool full, this play succeeds only by taking a channel from a sound that may be cut
    // off.
    ASSERT_EQ(newest->play(false), platform::snd_ok);
    EXPECT_FALSE(oldest->isPlaying());
    EXPECT_TRUE(kept->isPlaying());
    EXPECT_TRUE(newest->isPlaying());
    // Only the newest one-shot may be taken now, then nothing.
    EXPECT_EQ(oldest->play(false), platform::snd_ok);
    EXPECT_FALSE(newest->isPlaying());
    // This takes the last unprotected one-shot's channel. From here on the pool holds only loops
    // and protected one-shots, so the next play must report snd_no_channel.
    EXPECT_EQ(kept->play(false, true), platform::snd_ok);
    EXPECT_FALSE(oldest->isPlaying());
    EXPECT_EQ(newest->play(false), platform::snd_no_channel);
}

TEST_F(LoopbackAudio, StreamPlaysToItsEnd)
{
    // Four seconds is more than the stream's first pieces hold: the rest comes through refills.
    const test_support::TempDir dir;
    const std::string path = (dir.path() / "track.ogg").string();
    ASSERT_TRUE(platform::write_sound_file(path.c_str(), platform::SoundFileKind::ogg_vorbis, 2, 22050,
        test_support::sound_tone(2, 22050, 4.0f)));
    const std::unique_ptr<sndBuffer> stream = device->createStream(path.c_str());
    EXPECT_TRUE(stream->isStream());
    ASSERT_EQ(stream->play(false), platform::snd_ok);
    device->setVolumeSettings(10, 10);
    // The renders add up to 3.5, then 3.9, then 4.4 seconds against a 4 second track: still
    // sounding just before the end, finished just after it.
    EXPECT_GT(render(3.5f).both(), 0.1);
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_GT(render(0.4f).both(), 0.1);
    render(0.5f);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_LT(render(0.2f).both(), 0.001);
}

// The failure report is a lambda without captures, so it can reach the test only through a
// variable outside it. A test that uses the flag must clear it first.
bool audio_device_failed = false;

TEST_F(LoopbackAudio, AChannelPassesFromEffectToEffectAndStream)
{
    audio_device_failed = false;
    device->setFailureReport([](const char*) { audio_device_failed = true; });
    {
        // The inner scope destroys this buffer while the device lives on, so its samples are
        // deleted after the sound has ended but before any other sound has replaced them on the
        // channel.
        const std::unique_ptr<sndBuffer> ended = tone(1, 0.1f, false);
        ended->play(false);
        render(0.3f);  // its samples stay on the channel it ended on
    }
    EXPECT_FALSE(audio_device_failed) << "deleting samples left on a channel";
    const std::unique_ptr<sndBuffer> loop = tone(1, 1.0f, false);
    ASSERT_EQ(loop->play(true), platform::snd_ok);
    EXPECT_GT(render(0.3f).both(), 0.1);
    loop->stop();
    const test_support::TempDir dir;
    const std::string path = (dir.path() / "track.ogg").string();
    ASSERT_TRUE(platform::write_sound_file(path.c_str(), platform::SoundFileKind::ogg_vorbis, 1, 22050,
        test_support::sound_tone(1, 22050, 1.0f)));
    const std::unique_ptr<sndBuffer> stream = device->createStream(path.c_str());
    ASSERT_EQ(stream->play(false), platform::snd_ok);
    EXPECT_GT(render(0.3f).both(), 0.1);
    EXPECT_TRUE(stream->isPlaying());
    EXPECT_FALSE(audio_device_failed);
}

TEST_F(LoopbackAudio, UnreadableStreamNeverPlays)
{
    // Creating a stream on an unreadable path still gives an object. The failure shows only at
    // play, and the stream never gets a channel, so later calls answer snd_stale.
    const std::unique_ptr<sndBuffer> stream = device->createStream("/nonexistent/track.ogg");
    ASSERT_NE(stream, nullptr);
    EXPECT_NE(stream->play(false), platform::snd_ok);
    EXPECT_FALSE(stream->isPlaying());
    EXPECT_EQ(stream->setVolume(1.0f), platform::snd_stale);
}

TEST_F(LoopbackAudio, ListenerAndPositionsKeepTheGameAxes)
{
    const sndVector forward{0.0f, 0.0f, 1.0f};
    const sndVector up{0.0f, 1.0f, 0.0f};
    device->setListenerPosition({1.0f, 2.0f, 3.0f});
    sndVector position;
    sndVector f;
    sndVector u;
    device->getListenerPosition(position);
    device->getListenerOrientation(f, u);
    // The z values are the ones that would come back with the wrong sign if a conversion to
    // mirrored axes inside the device showed through the getters.
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(f.z, forward.z);
    EXPECT_EQ(u.y, up.y);
    const std::unique_ptr<sndBuffer> buffer = tone(1, 1.0f, true);
    // The sevens are a marker: a getter that answers snd_stale must leave the caller's vector
    // untouched.
    sndVector unset{7.0f, 7.0f, 7.0f};
    EXPECT_EQ(buffer->getPosition(unset), platform::snd_stale);
    EXPECT_EQ(unset.x, 7.0f);
    buffer->play(false);
    buffer->setPosition({1.0f, 2.0f, 3.0f});
    buffer->setVelocity({-4.0f, 0.0f, 5.0f});
    sndVector velocity;
    buffer->getPosition(position);
    buffer->getVelocity(velocity);
    EXPECT_EQ(position.z, 3.0f);
    EXPECT_EQ(velocity.z, 5.0f);
}

}  // namespace
