#include "support/temp_dir.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>

#include <gtest/gtest.h>

namespace test_support {

TempDir::TempDir()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "deepfield-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr)
        ADD_FAILURE() << "cannot create a temporary directory";
    path_ = pattern;
}

TempDir::~TempDir()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempDir::write(const std::filesystem::path& relative, std::string_view bytes) const
{
    const std::filesystem::path full = path_ / relative;
    std::filesystem::create_directories(full.parent_path());
    // A new file rather than the old one rewritten: the old may be a link to shared data.
    std::filesystem::remove(full);
    std::ofstream out(full, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return full;
}

std::string TempDir::read(const std::filesystem::path& relative) const
{
    return read_file(path_ / relative);
}

std::string read_file(const std::filesystem::path& path)
{
    std::string content;
    read_file_into(path, content);
    return content;
}

ino_t read_file_into(const std::filesystem::path& path, std::string& content, ino_t read_before)
{
    // One read of the size the open file has: the tests poll frame dumps and logs while the game
    // writes them, and a read per character cost more than the game's own frame.
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), std::fclose);
    struct stat status {};
    if (file == nullptr || fstat(fileno(file.get()), &status) != 0) {
        content.clear();
        return 0;
    }
    if (status.st_ino == read_before)
        return read_before;
    content.resize(static_cast<size_t>(status.st_size));
    content.resize(std::fread(content.data(), 1, content.size(), file.get()));
    return status.st_ino;
}

ScopedWorkingDir::ScopedWorkingDir(const std::filesystem::path& dir)
    : previous_(std::filesystem::current_path())
{
    std::filesystem::current_path(dir);
}

ScopedWorkingDir::~ScopedWorkingDir()
{
    std::error_code ignored;
    std::filesystem::current_path(previous_, ignored);
}

}  // namespace test_support
