// Model files against model clones: reading every demo model from its file image (the preload
// thread's work) against cloning each of them 100 times (what object construction costs).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "core/table_codec.h"
#include "model/dv_model.h"
#include "support/game_process.h"

namespace {

constexpr int model_read_bench_clones = 100;

// Holds the whole file in memory, so the timed reads parse bytes and never wait for the disk.
struct ModelReadBenchFile {
    std::string name;
    std::vector<uint8_t> image;
};

std::vector<ModelReadBenchFile> model_read_bench_files()
{
    std::vector<ModelReadBenchFile> files;
    const std::filesystem::path folder = test_support::demo_data_dir() / "Models";
    std::error_code error;
    // With the error code passed in, a folder that cannot be opened gives an empty range instead
    // of an exception, and the caller sees an empty list.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // The match is case-sensitive: a name ending in ".3d" is passed over.
        if (entry.path().extension() != ".3D")
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files.push_back({entry.path().filename().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
    return files;
}

std::vector<std::unique_ptr<dvModel>> model_read_bench_read_all(const std::vector<ModelReadBenchFile>& files)
{
    std::vector<std::unique_ptr<dvModel>> models;
    for (const ModelReadBenchFile& file : files) {
        models.push_back(std::make_unique<dvModel>());
        table_cursor in(file.image);
        models.back()->read(in, file.name.c_str(), nullptr);
    }
    return models;
}

void BM_model_read_against_clone(benchmark::State& state)
{
    const std::vector<ModelReadBenchFile> files = model_read_bench_files();
    if (files.empty()) {
        state.SkipWithError("demo data not built");
        return;
    }
    using clock = std::chrono::steady_clock;
    double readSeconds = 0.0;
    double cloneSeconds = 0.0;
    for (auto _ : state) {
        const auto start = clock::now();
        std::vector<std::unique_ptr<dvModel>> models = model_read_bench_read_all(files);
        const auto read = clock::now();
        for (const auto& model : models) {
            for (int i = 0; i < model_read_bench_clones; ++i) {
                // The clone dies at the end of each pass, so the clone time includes its
                // destructor as well as the copy.
                const dvModel clone(*model);
                benchmark::DoNotOptimize(&clone);
            }
        }
        const auto cloned = clock::now();
        readSeconds += std::chrono::duration<double>(read - start).count();
        cloneSeconds += std::chrono::duration<double>(cloned - read).count();
        // Both sums are already closed here; the pause keeps freeing the read models out of the
        // benchmark's own time too.
        state.PauseTiming();
        models.clear();
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["models"] = static_cast<double>(files.size());
    // Mean over the iterations: 0.5 s summed over 10 runs gives 50,000 us for one read of the
    // whole set.
    state.counters["read_all_us"] = readSeconds / runs * 1e6;
    state.counters["clone_each_100_us"] = cloneSeconds / runs * 1e6;
    // Compares 100 clones of each model with one read of it: 0.02 s of reading and 0.05 s of
    // cloning give 2.5, so a single clone costs 0.025 of a read.
    state.counters["clone_to_read"] = readSeconds > 0.0 ? cloneSeconds / readSeconds : 0.0;
}
BENCHMARK(BM_model_read_against_clone)->Unit(benchmark::kMillisecond);

}  // namespace
