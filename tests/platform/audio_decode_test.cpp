/*
 * Checks decode_sound on WAV bytes built in memory by the test_support helpers, so no sound file
 * is needed on disk. One test runs the same tone through several encodings and channel layouts,
 * one pins the arithmetic of the stereo-to-mono mix, and the last damages a good file in many ways
 * and expects each result to be refused. Every decode goes into a fresh DecodedSound, so nothing
 * carries over from one case to the next.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "platform/audio/sound_decode.h"
#include "support/sound_files.h"

namespace {

using platform::SoundFileKind;

TEST(SoundDecode, ReadsEveryEffectEncoding)
{
    struct Case {
        SoundFileKind kind;
        int channels;
        bool to_mono;
        int decoded_channels;
    };
    for (const Case c : {Case{SoundFileKind::wav_pcm8, 1, false, 1}, Case{SoundFileKind::wav_pcm16, 2, false, 2},
             Case{SoundFileKind::wav_float, 1, false, 1}, Case{SoundFileKind::wav_ima_adpcm, 1, false, 1},
             Case{SoundFileKind::wav_ms_adpcm, 2, false, 2}, Case{SoundFileKind::wav_pcm16, 2, true, 1}}) {
        const std::vector<float> tone = test_support::sound_tone(c.channels, 22050, 0.5f);
        const std::vector<uint8_t> bytes = test_support::sound_file_bytes(c.kind, c.channels, 22050, tone);
        platform::DecodedSound sound;
        ASSERT_TRUE(platform::decode_sound(bytes, c.to_mono, sound)) << int(c.kind);
        EXPECT_EQ(sound.channels, c.decoded_channels) << int(c.kind);
        EXPECT_EQ(sound.frequency, 22050);
        // ADPCM rounds the length up to whole blocks.
        const size_t frames = sound.samples.size() / size_t(sound.channels);
        // Half a second at 22050 Hz is 11025 frames. A decoder may add padding but must lose
        // nothing, and the upper bound still catches a doubled length, as from a wrong channel
        // count.
        EXPECT_GE(frames, 11025u) << int(c.kind);
        EXPECT_LT(frames, 11025u + 2048u) << int(c.kind);
        int16_t peak = 0;
        for (const int16_t s : sound.samples)
            peak = std::max<int16_t>(peak, s);
        // 12000 is a little over a third of the 16-bit range, so silence or badly scaled samples
        // fail even when the length is right.
        EXPECT_GT(peak, 12000) << int(c.kind);
    }
}

TEST(SoundDecode, MixesStereoToTheMeanOfItsSides)
{
    // Left full, right silent: the mono mix is half the left.
    std::vector<float> samples;
    // Each pass appends one interleaved frame, giving 200 values for 100 frames.
    for (int i = 0; i < 100; ++i)
        samples.insert(samples.end(), {0.5f, 0.0f});
    platform::DecodedSound sound;
    ASSERT_TRUE(platform::decode_sound(test_support::wav_pcm16_bytes(2, 8000, samples), true, sound));
    ASSERT_EQ(sound.samples.size(), 100u);
    // 0.5 of 32767 is about 16383, and its mean with a silent side is about 8191. The margin of 2
    // absorbs rounding in both conversions.
    EXPECT_NEAR(sound.samples[50], 8191, 2);
}

// Stores the value little-endian, as RIFF fields are. There is no bounds check, so at + 4 must not
// exceed the size.
void put_u32_at(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (8 * i));
}

// Broken files give no sound and are never read beyond their end (the sanitizers watch the reads).
TEST(SoundDecode, RefusesBrokenFiles)
{
    using Break = std::function<void(std::vector<uint8_t>&)>;
    struct Case {
        const char* what;
        Break damage;
    };
    // The offsets assume the plain 44-byte header: RIFF size at 4, format size at 16, channel
    // count at 22, data tag at 36 and data size at 40. A RIFF size leaves out its own first 8
    // bytes, so storing the whole file size there claims 8 bytes too many.
    const Case cases[] = {
        {"cut short", [](std::vector<uint8_t>& b) { b.resize(b.size() - 10); }},
        {"cut inside the header", [](std::vector<uint8_t>& b) { b.resize(30); }},
        {"only the RIFF tag", [](std::vector<uint8_t>& b) { b.resize(12); }},
        {"empty", [](std::vector<uint8_t>& b) { b.clear(); }},
        {"RIFF size past the end", [](std::vector<uint8_t>& b) { put_u32_at(b, 4, uint32_t(b.size())); }},
        {"data size past the end", [](std::vector<uint8_t>& b) { put_u32_at(b, 40, 0x7fffffff); }},
        {"format size past the end", [](std::vector<uint8_t>& b) { put_u32_at(b, 16, 0xfffffff0); }},
        {"format too short", [](std::vector<uint8_t>& b) { put_u32_at(b, 16, 8); }},
        {"no channels", [](std::vector<uint8_t>& b) { b[22] = 0; }},
        {"three channels", [](std::vector<uint8_t>& b) { b[22] = 3; }},
        {"no data chunk", [](std::vector<uint8_t>& b) { std::memcpy(b.data() + 36, "junk", 4); }},
        {"not a WAVE", [](std::vector<uint8_t>& b) { std::memcpy(b.data() + 8, "AVI ", 4); }},
        {"not a sound at all", [](std::vector<uint8_t>& b) { std::memcpy(b.data(), "JUNK", 4); }},
    };
    const std::vector<uint8_t> good = test_support::wav_pcm16_bytes(1, 8000, test_support::sound_tone(1, 8000, 0.1f));
    platform::DecodedSound sound;
    // The undamaged file has to decode first, or the refusals below would prove nothing about the
    // damage.
    ASSERT_TRUE(platform::decode_sound(good, false, sound));
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        c.damage(bytes);
        // A copy of exactly that size puts any read past its end outside the allocation.
        const std::vector<uint8_t> exact(bytes.begin(), bytes.end());
        platform::DecodedSound broken;
        EXPECT_FALSE(platform::decode_sound(exact, false, broken)) << c.what;
        EXPECT_TRUE(broken.samples.empty()) << c.what;
    }
}

}  // namespace
