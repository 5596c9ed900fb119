/*
 * Measures how fast a signed 64 MiB image is verified, with plain MD5 as the yardstick. Both
 * benchmarks get their content from the same fixed-seed generator and prepare it before the timed
 * loop, so the two rates can be compared.
 */
#include "core/keyed_digest.h"
#include "core/md5.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

namespace {

constexpr std::size_t buffer_size = 64u << 20;

// Deterministic bytes, so that the same content can be written out and given to md5sum.
std::string make_content()
{
    std::string content(buffer_size, '\0');
    std::uint32_t state = 12345;
    for (char& c : content)
    {
        // Unsigned arithmetic wraps modulo 2^32, and the byte kept is bits 16 to 23. The first
        // step gives 2644521496, whose byte is 0xA0.
        state = state * 214013u + 2531011u;
        c = static_cast<char>(state >> 16);
    }
    return content;
}

void BM_DigestVerify64MiB(benchmark::State& state)
{
    const std::string image = digest_sign_buffer(make_content());
    // The span only refers to the string's storage, so image must stay alive and unchanged through
    // the loop.
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(image.data()), image.size());
    for (auto _ : state)
    {
        const int offset = digest_verify_buffer(bytes);
        if (offset != digest_content_offset)
            state.SkipWithError("the signed image did not verify");
        benchmark::DoNotOptimize(offset);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(image.size()));
}
BENCHMARK(BM_DigestVerify64MiB)->Unit(benchmark::kMillisecond);

void BM_Md5Plain64MiB(benchmark::State& state)
{
    const std::string content = make_content();
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(content.data()), content.size());
    for (auto _ : state)
        benchmark::DoNotOptimize(md5_digest(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(content.size()));
}
BENCHMARK(BM_Md5Plain64MiB)->Unit(benchmark::kMillisecond);

}  // namespace
