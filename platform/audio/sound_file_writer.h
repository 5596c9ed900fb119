// Writing sound files (the demo data and test fixtures make their sounds with this).
#pragma once

#include <span>

namespace platform {

enum class SoundFileKind {
    wav_pcm8,
    wav_pcm16,
    wav_float,
    wav_ima_adpcm,
    wav_ms_adpcm,
    ogg_vorbis,
};

// Writes interleaved samples (-1..1) to path; false when the file cannot be written.
bool write_sound_file(const char* path, SoundFileKind kind, int channels, int frequency,
    std::span<const float> samples);

}  // namespace platform
