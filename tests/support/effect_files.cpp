/*
 * Gives tests the effect files straight from the source tree and the textures from the demo data,
 * as text or as copies in a folder.
 */
#include "support/effect_files.h"

#include <filesystem>
#include <system_error>

#include "support/game_process.h"
#include "support/temp_dir.h"

namespace test_support {

namespace {

std::filesystem::path demo_effect_folder()
{
    return std::filesystem::path(DEEPFIELD_SOURCE_DIR) / "data/tree/data/shaders";
}

}  // namespace

std::string demo_effect_file(const char* name)
{
    return read_file(demo_effect_folder() / name);
}

void copy_demo_effect_files(const TempDir& data)
{
    for (const auto& entry : std::filesystem::directory_iterator(demo_effect_folder()))
        data.write("shaders" / entry.path().filename(), read_file(entry.path()));
}

void copy_demo_textures(const TempDir& data)
{
    const std::filesystem::path textures = demo_data_dir() / "data" / "textures";
    // With an error code, a folder that cannot be opened gives an end iterator instead of an
    // exception, so the loop runs zero times.
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(textures, error))
        data.write("textures" / entry.path().filename(), read_file(entry.path()));
}

}  // namespace test_support
