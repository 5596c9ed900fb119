/*
 * Checks which requests sound_create turns into a buffer and what kind of buffer comes back.
 * Effects are looked up among the data files and decoded at once, so a missing or damaged one
 * gives null, while a stream is made from its path alone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sound/game_sound.h"
#include "sound/sound_create.h"
#include "support/definition_files.h"
#include "support/sound_files.h"

namespace {

TEST(SoundCreate, EffectsComeFromTheDataFilesAndStreamsFromDisk)
{
    const test_support::DefinitionFiles files;
    const std::vector<uint8_t> wav = test_support::wav_pcm16_bytes(2, 22050, test_support::sound_tone(2, 22050, 0.2f));
    files.raw("soundfx/SHOT.WAV", std::string(wav.begin(), wav.end()));
    // The header still promises the last 100 bytes, so this file is found but can't be decoded
    // whole.
    files.raw("soundfx/CUT.WAV", std::string(wav.begin(), wav.end() - 100));
    ASSERT_TRUE(files.start());
    EXPECT_EQ(sound_create("shot.wav", 0), nullptr);  // no device yet
    std::string failure;
    sound_device = platform::sndDevice::open_loopback(test_support::loopback_rate, failure);
    ASSERT_NE(sound_device, nullptr) << failure;
    struct Case {
        const char* name;
        int flags;
        bool made;
        bool is3d;
        bool stream;
    };
    // The lower-case name finds SHOT.WAV, yet the buffer keeps the name as it was asked for. The
    // stream is made although its path doesn't exist.
    for (const Case c : {Case{"shot.wav", 0, true, false, false}, Case{"SHOT.WAV", sound_3d, true, true, false},
             Case{"MISSING.WAV", 0, false, false, false}, Case{"CUT.WAV", 0, false, false, false},
             Case{"/no/such/track.ogg", sound_stream, true, false, true}}) {
        const std::unique_ptr<platform::sndBuffer> buffer = sound_create(c.name, c.flags);
        ASSERT_EQ(buffer != nullptr, c.made) << c.name;
        if (buffer == nullptr)
            continue;
        EXPECT_EQ(buffer->is3d(), c.is3d) << c.name;
        EXPECT_EQ(buffer->isStream(), c.stream) << c.name;
        EXPECT_EQ(buffer->name(), c.name);
    }
    // The device is a global; each buffer has gone with its round of the loop before it.
    sound_device.reset();
}

}  // namespace
