/*
 * Signs the demo's definition files: the regular files directly in the source's defs folder are
 * listed and sorted, then each is read whole, passed through digest_sign_buffer and written to the
 * out directory. Subfolders are not entered. The first failure ends the run with false and leaves
 * the files already written in place.
 */
#include "tools/make_demo_data/definition_signer.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

#include "core/keyed_digest.h"

namespace fs = std::filesystem;

namespace {

bool read_file(const fs::path& path, std::string& content)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "make_demo_data: cannot read %s\n", path.c_str());
        return false;
    }
    content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool write_file(const fs::path& path, const std::string& image)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails only at the
    // end, as on a full disk.
    out.close();
    if (!out) {
        std::fprintf(stderr, "make_demo_data: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

}  // namespace

// Each source keeps its name; the game finds it by bare name in the out directory.
bool sign_definition_files(const DemoDataDirs& dirs)
{
    const fs::path source = dirs.source / "defs";
    std::error_code error;
    std::vector<fs::path> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(source, error)) {
        if (entry.is_regular_file())
            files.push_back(entry.path());
    }
    if (error) {
        std::fprintf(stderr, "make_demo_data: %s: %s\n", source.c_str(), error.message().c_str());
        return false;
    }
    // Directory order is unspecified; sorting makes the order of work, and so which file fails
    // first, the same on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string content;
        if (!read_file(file, content) || !write_file(dirs.out / file.filename(), digest_sign_buffer(content)))
            return false;
    }
    return true;
}
