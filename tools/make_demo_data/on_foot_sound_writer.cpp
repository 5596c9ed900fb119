/*
 * Synthesises a fixed table of short sounds and writes each as a mono 16-bit PCM WAV file into the
 * soundfx folder. The folder is created first; then each table row supplies the effect kind, seed,
 * length and file name for one file, and the first failed write ends the run.
 */
#include "tools/make_demo_data/on_foot_sound_writer.h"

#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/audio/sound_file_writer.h"
#include "tools/make_demo_data/effect_synth.h"

namespace {

struct on_foot_sound {
    const char* name;
    EffectKind kind;
    uint32_t seed;
    float seconds;  // cut to this length: steps and ticks are short
};

// Rows of the same kind differ by seed and length, so a new sound takes just another row.
const on_foot_sound on_foot_sounds[] = {
    {"PLAYER_STEP10.WAV", EffectKind::shot, 10, 0.12f},
    {"GRENADE_TICK.WAV", EffectKind::beep, 24, 0.05f},
    {"GRENADE_PIN.WAV", EffectKind::shot, 28, 0.2f},
    {"MEDKIT_START.WAV", EffectKind::beep, 31, 0.15f},
    {"MEDKIT_MID.WAV", EffectKind::hiss, 32, 0.6f},
    {"WCHARGE_MID.WAV", EffectKind::hiss, 33, 0.5f},
    {"DIE_ON.WAV", EffectKind::beep, 34, 0.1f},
    {"DIE_OFF.WAV", EffectKind::beep, 35, 0.1f},
    {"USE_STATION.WAV", EffectKind::beep, 36, 0.3f},
};

bool on_foot_write(const std::filesystem::path& folder, const on_foot_sound& sound)
{
    std::vector<float> samples = synthesise_effect(sound.kind, sound.seed);
    // Seconds times samples per second gives the sample count, with any fraction dropped.
    const auto length = static_cast<size_t>(sound.seconds * static_cast<float>(effect_rate));
    // The length is an upper limit: a longer effect loses its tail, while a shorter one is kept as
    // it is and not padded with silence.
    if (samples.size() > length)
        samples.resize(length);
    const std::string path = (folder / sound.name).string();
    if (!platform::write_sound_file(path.c_str(), platform::SoundFileKind::wav_pcm16, 1, effect_rate, samples)) {
        std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

bool write_on_foot_sounds(const DemoDataDirs& dirs)
{
    const std::filesystem::path folder = dirs.out / "soundfx";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const on_foot_sound& sound : on_foot_sounds) {
        if (!on_foot_write(folder, sound))
            return false;
    }
    return true;
}
