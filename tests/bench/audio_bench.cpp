// 64 looping 3-D sounds mixed through a loopback output, a frame's worth (1/30 s) per iteration
// with the device's update as the frame loop runs it. "audio_per_wall" is the seconds of audio
// mixed per second of wall time: the margin over real time. The update may not allocate.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/sound_buffer.h"
#include "platform/audio/sound_device.h"
#include "support/allocation_watch.h"
#include "support/sound_files.h"

namespace {

constexpr int audio_bench_sources = 64;

void BM_audio_mix(benchmark::State& state)
{
    std::string failure;
    const std::unique_ptr<platform::sndDevice> device =
        platform::sndDevice::open_loopback(test_support::loopback_rate, failure);
    if (device == nullptr) {
        state.SkipWithError(failure.c_str());
        return;
    }
    std::vector<std::unique_ptr<platform::sndBuffer>> buffers;
    for (int i = 0; i < audio_bench_sources; ++i) {
        const std::vector<float> tone = test_support::sound_tone(1, 22050, 0.5f, 200.0f + 10.0f * float(i));
        buffers.push_back(device->createSound("TONE.WAV", test_support::wav_pcm16_bytes(1, 22050, tone), true));
        buffers.back()->play(true);
        buffers.back()->setPosition({float(i % 8) * 20.0f - 70.0f, 0.0f, float(i / 8) * 25.0f - 90.0f});
        buffers.back()->setVolume(0.1f);
    }
    constexpr int frames = test_support::loopback_rate / 30;
    std::vector<float> out(size_t(frames) * 2);
    const bool counted = test_support::watching_allocations();
    long allocations = 0;
    for (auto _ : state) {
        const long before = test_support::allocations_so_far();
        device->update();
        allocations += test_support::allocations_so_far() - before;
        device->render(out.data(), frames);
        benchmark::DoNotOptimize(out.data());
    }
    if (counted && allocations != 0)
        state.SkipWithError("the device update allocated");
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    state.counters["audio_per_wall"] = benchmark::Counter(
        double(state.iterations()) * frames / test_support::loopback_rate, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_audio_mix)->Unit(benchmark::kMicrosecond);

}  // namespace
