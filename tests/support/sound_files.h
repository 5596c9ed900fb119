// Sound fixtures: tones and the bytes of sound files holding them.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/audio/sound_device.h"
#include "platform/audio/sound_file_writer.h"

namespace test_support {

// A sine tone of the given length, the same on every channel, interleaved.
std::vector<float> sound_tone(int channels, int frequency, float seconds, float pitch = 440.0f);

// The bytes of a sound file of that kind holding the samples.
std::vector<uint8_t> sound_file_bytes(platform::SoundFileKind kind, int channels, int frequency,
    const std::vector<float>& samples);

// A plain 16-bit WAV built field by field (44-byte header: RIFF size at 4, channels at 22, data
// size at 40), for fixtures that break one field.
std::vector<uint8_t> wav_pcm16_bytes(int channels, int frequency, const std::vector<float>& samples);

// Root-mean-square level of each side of a stretch of output.
struct SoundLevel {
    double left = 0.0;
    double right = 0.0;
    double both() const;
};

// Mixes the seconds on a loopback device (at loopback_rate), updating it every 1/30 s as the
// frame loop would.
inline constexpr int loopback_rate = 44100;
SoundLevel render_sound(platform::sndDevice& device, float seconds);
// The level of both sides once the mixer has glided to a gain just set.
double settled_level(platform::sndDevice& device);

}  // namespace test_support
