// Builds the demo data directory: copies data/tree as it stands, then runs each table writer.
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "tools/make_demo_data/steps.h"

namespace fs = std::filesystem;

namespace {

// A source directory without a tree counts as success, so the steps still run.
bool copy_tree(const fs::path& from, const fs::path& to)
{
    std::error_code error;
    if (!fs::exists(from))
        return true;
    // Overwriting lets the tool run again on an existing output directory; otherwise the first
    // file already there would be an error.
    fs::copy(from, to, fs::copy_options::recursive | fs::copy_options::overwrite_existing, error);
    if (error) {
        std::fprintf(stderr, "make_demo_data: copying %s: %s\n", from.c_str(), error.message().c_str());
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_demo_data SOURCE_DIR OUT_DIR\n");
        return 2;
    }
    const DemoDataDirs dirs{fs::path(argv[1]), fs::path(argv[2])};
    std::error_code error;
    // This also creates the output directory itself, as the parent of save.
    fs::create_directories(dirs.out / "save", error);
    if (error) {
        std::fprintf(stderr, "make_demo_data: %s: %s\n", dirs.out.c_str(), error.message().c_str());
        return 1;
    }
    if (!copy_tree(dirs.source / "tree", dirs.out))
        return 1;
    // The steps come after the copy, so a file written by a step replaces a copied one of the same
    // name. The first failure ends the run.
    for (const DemoDataStep& step : demo_data_steps()) {
        if (!step.run(dirs)) {
            std::fprintf(stderr, "make_demo_data: step '%s' failed\n", step.name);
            return 1;
        }
    }
    return 0;
}
