/*
 * Turns the bytes of a sound file into 16-bit samples. decode_sound first has the RIFF chunks
 * walked, then lets libsndfile read the bytes through callbacks that act as a file in memory,
 * checks the header's figures against the byte count, and hands over the samples only when every
 * promised frame was read.
 */
#include "platform/audio/sound_decode.h"

#include <sndfile.h>

#include <cstdio>
#include <cstring>
#include <utility>

namespace platform {

namespace {

// Little-endian; the caller makes sure that four bytes are there from at on.
uint32_t wav_read_u32(std::span<const uint8_t> bytes, size_t at)
{
    return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
           uint32_t(bytes[at + 3]) << 24;
}

bool wav_tag_is(std::span<const uint8_t> bytes, size_t at, const char* tag)
{
    return std::memcmp(bytes.data() + at, tag, 4) == 0;
}

// libsndfile reads the sound from memory through these.
struct SoundMemoryFile {
    std::span<const uint8_t> bytes;
    sf_count_t position = 0;
};

sf_count_t sound_memory_length(void* user)
{
    return sf_count_t(static_cast<SoundMemoryFile*>(user)->bytes.size());
}

sf_count_t sound_memory_seek(sf_count_t offset, int whence, void* user)
{
    auto* file = static_cast<SoundMemoryFile*>(user);
    const sf_count_t size = sf_count_t(file->bytes.size());
    sf_count_t target = offset;
    if (whence == SEEK_CUR)
        target += file->position;
    else if (whence == SEEK_END)
        target += size;
    // A refused seek leaves the position alone, so it stays within 0..size and the read below
    // never starts past the end.
    if (target < 0 || target > size)
        return -1;
    file->position = target;
    return target;
}

sf_count_t sound_memory_read(void* destination, sf_count_t count, void* user)
{
    auto* file = static_cast<SoundMemoryFile*>(user);
    const sf_count_t left = sf_count_t(file->bytes.size()) - file->position;
    const sf_count_t taken = count < left ? count : left;
    if (taken <= 0)
        return 0;
    std::memcpy(destination, file->bytes.data() + file->position, size_t(taken));
    file->position += taken;
    return taken;
}

sf_count_t sound_memory_write(const void*, sf_count_t, void*)
{
    return 0;
}

sf_count_t sound_memory_tell(void* user)
{
    return static_cast<SoundMemoryFile*>(user)->position;
}

void mix_to_mono(DecodedSound& sound)
{
    const size_t frames = sound.samples.size() / 2;
    // Works in place: frame i is written at or before the samples it is read from. The sum is made
    // in int, so 30000 and 20000 give 25000 instead of overflowing.
    for (size_t i = 0; i < frames; ++i)
        sound.samples[i] = int16_t((int(sound.samples[2 * i]) + int(sound.samples[2 * i + 1])) / 2);
    sound.samples.resize(frames);
    sound.channels = 1;
}

}  // namespace

bool wav_chunks_sound(std::span<const uint8_t> bytes)
{
    if (bytes.size() < 12 || !wav_tag_is(bytes, 0, "RIFF"))
        return true;
    if (!wav_tag_is(bytes, 8, "WAVE"))
        return false;
    // The RIFF size leaves out the 8 bytes that lead up to it. Sums are 64-bit so that a size near
    // 4 GB cannot wrap round; bytes after the end are ignored.
    const uint64_t end = 8 + uint64_t(wav_read_u32(bytes, 4));
    if (end > bytes.size())
        return false;
    bool format = false;
    bool data = false;
    uint64_t at = 12;
    while (at + 8 <= end) {
        const uint64_t size = wav_read_u32(bytes, size_t(at + 4));
        if (at + 8 + size > end)
            return false;
        if (wav_tag_is(bytes, size_t(at), "fmt ")) {
            // The channel count follows the 16-bit format tag.
            if (size < 16 || (bytes[size_t(at) + 10] | bytes[size_t(at) + 11] << 8) == 0)
                return false;
            format = true;
        } else if (wav_tag_is(bytes, size_t(at), "data")) {
            data = true;
        }
        // A 5-byte chunk at 12 puts the next at 12 + 8 + 5 + 1 = 26.
        at += 8 + size + (size & 1);  // chunks are padded to even lengths
    }
    return format && data;
}

bool decode_sound(std::span<const uint8_t> bytes, bool to_mono, DecodedSound& out)
{
    if (!wav_chunks_sound(bytes))
        return false;
    // libsndfile keeps a pointer to this for its callbacks, so it must outlive the sf_close below.
    SoundMemoryFile memory{bytes};
    SF_VIRTUAL_IO io{sound_memory_length, sound_memory_seek, sound_memory_read, sound_memory_write, sound_memory_tell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &memory);
    if (file == nullptr)
        return false;
    // Float samples scale to the 16-bit range instead of being truncated to -1..1.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    // A 4-bit ADPCM byte holds two samples: more frames than that is a header that lies.
    const bool plausible = info.channels >= 1 && info.channels <= 2 && info.samplerate > 0 &&
                           info.frames > 0 && uint64_t(info.frames) * uint64_t(info.channels) <= bytes.size() * 2;
    DecodedSound sound;
    // Room is made only for a believable frame count: 1000 bytes allow at most 2000 samples, or
    // 1000 stereo frames.
    if (plausible) {
        sound.channels = info.channels;
        sound.frequency = info.samplerate;
        sound.samples.resize(size_t(info.frames) * size_t(info.channels));
    }
    // An unfit header skips the read, yet the file is still closed.
    const bool complete = plausible && sf_readf_short(file, sound.samples.data(), info.frames) == info.frames;
    sf_close(file);
    if (!complete)
        return false;
    if (to_mono && sound.channels == 2)
        mix_to_mono(sound);
    out = std::move(sound);
    return true;
}

}  // namespace platform
