#include "platform/audio/sound_file_writer.h"

#include <sndfile.h>

namespace platform {

namespace {

int writer_format(SoundFileKind kind)
{
    switch (kind) {
    case SoundFileKind::wav_pcm8:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_U8;
    case SoundFileKind::wav_pcm16:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case SoundFileKind::wav_float:
        return SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    case SoundFileKind::wav_ima_adpcm:
        return SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM;
    case SoundFileKind::wav_ms_adpcm:
        return SF_FORMAT_WAV | SF_FORMAT_MS_ADPCM;
    case SoundFileKind::ogg_vorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    }
    return 0;
}

}  // namespace

bool write_sound_file(const char* path, SoundFileKind kind, int channels, int frequency,
    std::span<const float> samples)
{
    SF_INFO info{};
    info.channels = channels;
    info.samplerate = frequency;
    info.format = writer_format(kind);
    SNDFILE* file = sf_open(path, SFM_WRITE, &info);
    if (file == nullptr)
        return false;
    const sf_count_t frames = sf_count_t(samples.size()) / channels;
    const bool written = sf_writef_float(file, samples.data(), frames) == frames;
    return sf_close(file) == 0 && written;
}

}  // namespace platform
