// The sound manager over a loopback output: 64 placed loops on the free entries following
// objects in front of the camera, and each frame (1/30 s) a one-shot of a cached name and the
// frame's sound_update, then the mix. "audio_per_wall" is the seconds of audio mixed per second
// of wall time; play_sound and sound_update may not allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "core/config_mgr.h"
#include "model/dv_model.h"
#include "objects/dynamic.h"
#include "sound/frame_sound.h"
#include "sound/game_sound.h"
#include "sound/sound_manager.h"
#include "support/allocation_watch.h"
#include "support/definition_files.h"
#include "support/sound_files.h"

namespace {

constexpr int sound_bench_sources = 64;
constexpr int sound_bench_first_entry = 8;

void BM_sound_frame(benchmark::State& state)
{
    const test_support::DefinitionFiles files;
    const std::vector<uint8_t> tone =
        test_support::wav_pcm16_bytes(1, 22050, test_support::sound_tone(1, 22050, 0.5f, 220.0f));
    files.raw("soundfx/LOOP.WAV", std::string(tone.begin(), tone.end()));
    files.raw("soundfx/SHOT.WAV", std::string(tone.begin(), tone.end()));
    std::string failure;
    sound_device = platform::sndDevice::open_loopback(test_support::loopback_rate, failure);
    if (!files.start() || !config_mgr.setupDefaults() || sound_device == nullptr) {
        state.SkipWithError(("no sound: " + failure).c_str());
        return;
    }
    config_mgr.setBool("Music", false);
    sound_init();
    std::vector<dynamic> objects(sound_bench_sources);
    for (int i = 0; i < sound_bench_sources; ++i) {
        dynamic& object = objects[size_t(i)];
        object.model_instance = new dvModel();
        object.pos = {double(i % 8) * 20.0 - 70.0, 0.0, double(i / 8) * 25.0 + 10.0};
        SoundChannel& channel = sound_manager->channels[sound_bench_first_entry + i];
        channel.loop = 1;
        sound_channel_set_volume(channel, 0.1f);
        sound_manager->playOnChannel(&channel, "LOOP.WAV", &object, true, 10.0f, 1000.0f);
    }
    constexpr int frames = test_support::loopback_rate / 30;
    std::vector<float> out(size_t(frames) * 2);
    // Warm-up: the shot is loaded and has been on every channel of the pool once.
    for (int warm = 0; warm < platform::sndDevice::channel_count; ++warm) {
        play_sound("SHOT.WAV", nullptr, &objects[0], 0.0f, 0.5f, 70.0f);
        sound_update();
        sound_device->render(out.data(), frames);
    }
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_on_this_thread();
        play_sound("SHOT.WAV", nullptr, &objects[0], 0.0f, 0.5f, 70.0f);
        sound_update();
        allocations += test_support::allocations_on_this_thread() - before;
        sound_device->render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    sound_device_delete();
    if (counted && allocations != 0)
        state.SkipWithError("play_sound or sound_update allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    state.counters["audio_per_wall"] = benchmark::Counter(
        double(state.iterations()) * frames / test_support::loopback_rate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_sound_frame)->Unit(benchmark::kMicrosecond);

}  // namespace
