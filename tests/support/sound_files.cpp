/*
 * Builds sound fixtures in memory and measures what a loopback device plays. A tone from
 * sound_tone can go through the platform's own writer in sound_file_bytes, or into
 * wav_pcm16_bytes, which lays out the header by hand with the little-endian helpers above it. On
 * the output side render_sound advances the device and mixes it piece by piece into a
 * root-mean-square level, and settled_level runs that twice and keeps the second result.
 */
#include "support/sound_files.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "support/temp_dir.h"

namespace test_support {

namespace {

void put_u32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void put_u16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void put_tag(std::vector<uint8_t>& out, const char* tag)
{
    out.insert(out.end(), tag, tag + 4);
}

}  // namespace

std::vector<float> sound_tone(int channels, int frequency, float seconds, float pitch)
{
    const int frames = int(float(frequency) * seconds);
    std::vector<float> samples;
    samples.reserve(size_t(frames) * size_t(channels));
    for (int i = 0; i < frames; ++i) {
        const float value = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * pitch * float(i) / float(frequency));
        samples.insert(samples.end(), size_t(channels), value);
    }
    return samples;
}

std::vector<uint8_t> sound_file_bytes(platform::SoundFileKind kind, int channels, int frequency,
    const std::vector<float>& samples)
{
    const TempDir dir;
    const std::string path = (dir.path() / "sound").string();
    if (!platform::write_sound_file(path.c_str(), kind, channels, frequency, samples))
        return {};
    const std::string bytes = dir.read("sound");
    return {bytes.begin(), bytes.end()};
}

std::vector<uint8_t> wav_pcm16_bytes(int channels, int frequency, const std::vector<float>& samples)
{
    const uint32_t data_size = uint32_t(samples.size() * 2);
    std::vector<uint8_t> out;
    put_tag(out, "RIFF");
    // The RIFF size leaves out the tag and the size field itself: 44 header bytes less 8 give 36,
    // so 100 mono samples yield 236.
    put_u32(out, 36 + data_size);
    put_tag(out, "WAVE");
    put_tag(out, "fmt ");
    put_u32(out, 16);
    put_u16(out, 1);  // integer PCM
    put_u16(out, uint32_t(channels));
    put_u32(out, uint32_t(frequency));
    put_u32(out, uint32_t(frequency * channels * 2));
    put_u16(out, uint32_t(channels * 2));
    put_u16(out, 16);
    put_tag(out, "data");
    put_u32(out, data_size);
    // Full scale maps to 32767 and the fraction is cut off, so 0.5 becomes 16383; samples must
    // stay within -1 to 1 to fit int16_t.
    for (const float sample : samples)
        put_u16(out, uint32_t(uint16_t(int16_t(sample * 32767.0f))));
    return out;
}

double SoundLevel::both() const
{
    return std::sqrt((left * left + right * right) / 2.0);
}

SoundLevel render_sound(platform::sndDevice& device, float seconds)
{
    constexpr int piece = loopback_rate / 30;
    // Only whole pieces of 1470 frames are mixed, but at least one: 0.1 s is 4410 frames or 3
    // pieces, and 0.05 s is 2205 frames or 1 piece.
    const int pieces = std::max(1, int(seconds * float(loopback_rate)) / piece);
    std::vector<float> out(size_t(piece) * 2);
    double left = 0.0;
    double right = 0.0;
    for (int p = 0; p < pieces; ++p) {
        device.update();
        device.render(out.data(), piece);
        for (size_t i = 0; i < out.size(); i += 2) {
            left += double(out[i]) * out[i];
            right += double(out[i + 1]) * out[i + 1];
        }
    }
    const double frames = double(pieces) * piece;
    return {std::sqrt(left / frames), std::sqrt(right / frames)};
}

double settled_level(platform::sndDevice& device)
{
    render_sound(device, 0.1f);
    return render_sound(device, 0.2f).both();
}

}  // namespace test_support
