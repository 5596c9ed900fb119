/*
 * Synthesises three pieces of music from short note tables and writes them as stereo Ogg Vorbis
 * files to soundfx/music. Each track is rendered into one interleaved buffer, to which every note
 * adds a sine wave shaped by an envelope. The chords set the length of a track and the melody is
 * laid over them.
 */
#include "tools/make_demo_data/music_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <numbers>
#include <string>
#include <system_error>
#include <vector>

#include "platform/audio/sound_file_writer.h"

namespace {

constexpr int music_rate = 22050;
constexpr float music_beat_seconds = 0.5f;

struct MusicTrack {
    const char* name;
    // Semitones above A3 of the chord roots, one chord per four beats, and of the melody, one note per beat.
    std::vector<int> chords;
    std::vector<int> melody;
};

float music_pitch(int semitone)
{
    // Twelve semitones double the frequency: 0 is 220 Hz, 12 is 440 Hz and -12 is 110 Hz.
    return 220.0f * std::pow(2.0f, float(semitone) / 12.0f);
}

// Rises and falls smoothly over the note so that no note starts or ends with a click.
float music_envelope(float t, float length)
{
    const float attack = std::min(1.0f, t / 0.05f);
    const float release = std::min(1.0f, (length - t) / 0.2f);
    // Taking the smaller ramp also suits notes too short to reach full level. A half-second note
    // is at full level from 0.05 to 0.3 seconds.
    return std::max(0.0f, std::min(attack, release));
}

// Adds a note to the left and right channels, the melody a little right of the chords.
void music_add_note(std::vector<float>& samples, float start, float length, int semitone, float level, float right)
{
    const int first = int(start * music_rate);
    const int count = int(length * music_rate);
    const float step = 2.0f * std::numbers::pi_v<float> * music_pitch(semitone) / music_rate;
    // Left and right samples alternate, so frame i uses 2 * i and 2 * i + 1. The second test cuts
    // off a note that would run past the end of the buffer.
    for (int i = 0; i < count && size_t(2 * (first + i) + 1) < samples.size(); ++i) {
        const float t = float(i) / music_rate;
        const float value = level * music_envelope(t, length) * std::sin(step * float(i));
        samples[size_t(2 * (first + i))] += value * (1.0f - right);
        samples[size_t(2 * (first + i) + 1)] += value * right;
    }
}

std::vector<float> music_render(const MusicTrack& track)
{
    const float bar = 4.0f * music_beat_seconds;
    // Eight chords of two seconds give 16 seconds.
    const float seconds = bar * float(track.chords.size());
    std::vector<float> samples(size_t(seconds * music_rate) * 2, 0.0f);
    for (size_t c = 0; c < track.chords.size(); ++c) {
        // Root, major third and fifth, an octave below the written root to leave room for the
        // melody. Three chord notes and one melody note add up to at most 0.288 in a channel, well
        // below 1.
        for (const int interval : {0, 4, 7})
            music_add_note(samples, bar * float(c), bar, track.chords[c] + interval - 12, 0.12f, 0.5f);
    }
    // Melody notes past the last chord are dropped. A shorter melody is not repeated: 16 notes
    // last 8 seconds, and the chords go on alone.
    for (size_t m = 0; m < track.melody.size() && float(m) * music_beat_seconds < seconds; ++m)
        music_add_note(samples, music_beat_seconds * float(m), music_beat_seconds, track.melody[m], 0.18f, 0.6f);
    return samples;
}

}  // namespace

bool write_music(const DemoDataDirs& dirs)
{
    const MusicTrack tracks[] = {
        {"MAIN_THEME.OGG", {0, 5, 3, 7, 0, 8, 7, 0}, {12, 15, 19, 17, 15, 12, 10, 12, 17, 15, 14, 12, 19, 17, 15, 14,
                                                         12, 15, 19, 22, 20, 19, 17, 15, 14, 12, 14, 15, 12, 12, 7, 12}},
        {"Drift.ogg", {0, 3, 5, 3, 0, 3, 5, 7}, {7, 10, 12, 10, 7, 5, 3, 5, 7, 10, 12, 15, 12, 10, 7, 3}},
        {"Patrol.ogg", {2, 0, 5, 7, 2, 0, 7, 5}, {14, 14, 17, 19, 21, 19, 17, 14, 12, 14, 17, 14, 12, 9, 7, 9}},
    };
    const std::filesystem::path folder = dirs.out / "soundfx" / "music";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    for (const MusicTrack& track : tracks) {
        const std::vector<float> samples = music_render(track);
        const std::string path = (folder / track.name).string();
        if (!platform::write_sound_file(path.c_str(), platform::SoundFileKind::ogg_vorbis, 2, music_rate, samples)) {
            std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return true;
}
