/*
 * Recreates the demo data tree in another directory, hard-linking media files and copying the
 * rest. Linked files share their bytes with the demo data, so a test may edit only the copied ones
 * in place.
 */
#include "support/demo_data_copy.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <string_view>

#include "support/game_process.h"

namespace test_support {

namespace {

constexpr std::array<std::string_view, 9> shared_extensions{
    ".bmp", ".dds", ".tga", ".png", ".jpg", ".wav", ".ogg", ".avi", ".mp3"};

bool is_shared_asset(const std::filesystem::path& file)
{
    std::string extension = file.extension().string();
    // Lower case first, so that .WAV matches .wav.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::ranges::find(shared_extensions, extension) != shared_extensions.end();
}

// Reports failure as false instead of throwing, for example across file systems, and the caller
// then copies.
bool linked(const std::filesystem::path& from, const std::filesystem::path& to)
{
    std::error_code error;
    std::filesystem::create_hard_link(from, to, error);
    return !error;
}

}  // namespace

void copy_demo_data(const std::filesystem::path& into)
{
    namespace fs = std::filesystem;
    const fs::path demo = demo_data_dir();
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(demo)) {
        const fs::path target = into / fs::relative(entry.path(), demo);
        if (entry.is_directory()) {
            // The iterator yields a directory before its contents, so the parent exists when its
            // files arrive.
            fs::create_directories(target);
            continue;
        }
        if (!is_shared_asset(entry.path()) || !linked(entry.path(), target))
            fs::copy_file(entry.path(), target);
    }
}

}  // namespace test_support
