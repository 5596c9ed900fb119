/*
 * Measures how building the file index and opening a file by bare name scale with the number of
 * files. Both run inside a generated tree that is shared between them, and report the count so
 * that the library can fit linear and constant growth.
 */
#include "core/file_layer.h"

#include "support/temp_dir.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>

namespace {

// A tree of N small files spread over folders of 100, built once per size.
const test_support::TempDir& tree_of(int files)
{
    // Static, so a tree outlives the benchmark that first asked for it and its writing is not
    // repeated.
    static std::map<int, std::unique_ptr<test_support::TempDir>> trees;
    auto& tree = trees[files];
    if (!tree)
    {
        tree = std::make_unique<test_support::TempDir>();
        for (int i = 0; i < files; ++i)
            tree->write("dir" + std::to_string(i / 100) + "/File" + std::to_string(i) + ".dat", "data");
    }
    return *tree;
}

void BM_IndexBuild(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    test_support::ScopedWorkingDir cwd(tree_of(files).path());
    for (auto _ : state)
    {
        fsmgr_init();
        fsmgr_shutdown();
    }
    state.SetComplexityN(files);
}
BENCHMARK(BM_IndexBuild)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

void BM_OpenByBareName(benchmark::State& state)
{
    const int files = static_cast<int>(state.range(0));
    test_support::ScopedWorkingDir cwd(tree_of(files).path());
    fsmgr_init();
    int next = 0;
    for (auto _ : state)
    {
        VfsFile file("FILE" + std::to_string(next) + ".DAT");
        if (!file.isOpen())
            state.SkipWithError("a file of the tree was not found");
        // 7919 is prime and divides none of the sizes, so every file is visited before one
        // repeats: with 1000 files, 0, 919, 838 and so on.
        next = (next + 7919) % files;
    }
    fsmgr_shutdown();
    state.SetComplexityN(files);
}
BENCHMARK(BM_OpenByBareName)->Arg(1000)->Arg(2500)->Arg(5000)->Arg(10000)->Complexity(benchmark::o1)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
