// Loading the demo definition files, and walking a whole keyword-block file with the tokenizer,
// which works on the caller's buffers and must not allocate per token.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "core/asset_manager.h"
#include "core/definition_reader.h"
#include "core/file_layer.h"
#include "core/fp_gear.h"
#include "core/item_defs.h"
#include "core/keyed_digest.h"
#include "ship/ship_systems.h"
#include "support/game_process.h"
#include "support/temp_dir.h"

// The sanitizer runtime lets a program watch every allocation; in a build without it the
// declaration stays null and the allocation check is skipped.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*, std::size_t),
                                                         void (*free_hook)(const volatile void*))
    __attribute__((weak));

namespace {

// The hook may run on whichever thread allocates, hence the atomic. Only the difference between
// two reads is used, so relaxed order is enough.
std::atomic<long> malloc_count{0};

void count_malloc(const volatile void*, std::size_t)
{
    malloc_count.fetch_add(1, std::memory_order_relaxed);
}

void ignore_free(const volatile void*)
{
}

bool allocations_counted()
{
    // An undefined weak function has a null address, so the test must come before the call. The
    // static makes the installation happen once, however often this is asked.
    static const bool installed = __sanitizer_install_malloc_and_free_hooks != nullptr &&
                                  __sanitizer_install_malloc_and_free_hooks(count_malloc, ignore_free) != 0;
    return installed;
}

const char* const demo_files[] = {"assets.ini", "items.ini", "systems.ini", "ItemMgr.ini", "FPGear.ini"};

// The signed demo files copied into a fresh directory that the file layer serves.
class DemoDefinitions {
public:
    DemoDefinitions() : cwd_(dir_.path())
    {
        for (const char* name : demo_files) {
            std::ifstream in(test_support::demo_data_dir() / name, std::ios::binary);
            const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            // A file that cannot be opened reads as no bytes, so a missing file and an empty one
            // both clear the flag, and one such file is enough to keep it cleared.
            complete_ = complete_ && !bytes.empty();
            dir_.write(name, bytes);
        }
        // Started only now, when the copies are written and cwd_ has been set up on their
        // directory.
        fsmgr_init();
    }
    ~DemoDefinitions() { fsmgr_shutdown(); }

    bool complete() const { return complete_; }

private:
    // Must stay declared before cwd_, which is constructed from its path and destroyed before it.
    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_;
    bool complete_ = true;
};

// Every token of every sub-block of every class, walked the way the asset parser walks them.
long walk_tokens(const char* text, char (&token)[32])
{
    static const char* const keywords[] = {
        "ASSET",    "CARGOBAY", "WEAPONBAY", "FUEL",     "POWER",    "CREW",     "LEXCLUDE", "SEXCLUDE",
        "IEXCLUDE", "LOADOUT",  "RUPGRADE",  "EUPGRADE", "AUPGRADE", "SUPGRADE", "CRAFTS",
    };
    long tokens = 0;
    // Each class block is scanned once per keyword, so 15 times, and the token array is reused
    // throughout; nothing here builds a string.
    for_each_block(text, "CLASS", [&](const char* asset) {
        for (const char* keyword : keywords) {
            for_each_block(asset, keyword, [&](const char* block) {
                // readToken returns how far to advance, and zero or less ends the block. The
                // pointer moved is the lambda's own copy, so the walk over the blocks is not
                // disturbed.
                for (int n = 0; (n = TextTokenizer::readToken(block, token)) > 0; block += n)
                    ++tokens;
            });
        }
    });
    return tokens;
}

void BM_TokenizeDemoAssets(benchmark::State& state)
{
    std::ifstream in(test_support::demo_data_dir() / "assets.ini", std::ios::binary);
    const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing file gives an empty image and stops here. The check also keeps substr from
    // throwing on an offset beyond the end, and guarantees at least one byte of text.
    if (image.size() <= static_cast<std::size_t>(digest_content_offset)) {
        state.SkipWithError("demo data not built");
        return;
    }
    const std::string text = image.substr(digest_content_offset);
    const bool counted = allocations_counted();
    long allocations = 0;
    long tokens = 0;
    char token[32];
    for (auto _ : state) {
        // Read directly around the walk, so that allocations made elsewhere in the run, such as
        // the copy into text, are not charged to the tokenizer.
        const long before = malloc_count.load(std::memory_order_relaxed);
        tokens += walk_tokens(text.c_str(), token);
        allocations += malloc_count.load(std::memory_order_relaxed) - before;
    }
    // Checked on the total after the loop: a single allocation in one iteration is enough to fail
    // the run.
    if (counted && allocations != 0)
        state.SkipWithError("the tokenizer allocated");
    state.counters["tokens"] = benchmark::Counter(static_cast<double>(tokens), benchmark::Counter::kIsRate);
    state.SetLabel(counted ? "no allocation" : "allocations not counted in this build");
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_TokenizeDemoAssets);

// Times load together with the reset before it, so that every load starts from cleared definitions
// instead of adding to those of the previous iteration. Load must return 0 for success.
template <typename Load, typename Reset>
void load_demo_file(benchmark::State& state, Load load, Reset reset)
{
    const DemoDefinitions demo;
    if (!demo.complete()) {
        state.SkipWithError("demo data not built");
        return;
    }
    for (auto _ : state) {
        reset();
        if (load() != 0)
            state.SkipWithError("the demo file did not load");
    }
    // Clears what the last iteration loaded while the file layer is still up; demo's destructor
    // shuts it down on return.
    reset();
}

void BM_LoadDemoAssets(benchmark::State& state)
{
    load_demo_file(state, [] { return asset_manager.load("assets.ini"); }, [] { asset_manager.parse(""); });
}
BENCHMARK(BM_LoadDemoAssets)->Unit(benchmark::kMicrosecond);

void BM_LoadDemoItems(benchmark::State& state)
{
    load_demo_file(state, load_items_ini, item_defs_free);
}
BENCHMARK(BM_LoadDemoItems)->Unit(benchmark::kMicrosecond);

void BM_LoadDemoSystems(benchmark::State& state)
{
    load_demo_file(state, load_systems_ini, system_defs_free);
}
BENCHMARK(BM_LoadDemoSystems)->Unit(benchmark::kMicrosecond);

void BM_LoadDemoWeapons(benchmark::State& state)
{
    // The parser is a temporary that is gone once load returns, so the reset works on the table
    // and not on the parser.
    load_demo_file(state, [] { return ItemMgrParser().load("ItemMgr.ini"); }, item_mgr_table_free);
}
BENCHMARK(BM_LoadDemoWeapons)->Unit(benchmark::kMicrosecond);

void BM_LoadDemoGear(benchmark::State& state)
{
    load_demo_file(state, [] { return FPGearParser().load("FPGear.ini"); }, [] { FPGearParser().parse(""); });
}
BENCHMARK(BM_LoadDemoGear)->Unit(benchmark::kMicrosecond);

}  // namespace
