// A fresh temporary directory for a test's fixture files, removed with everything in it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace test_support {

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

    // Writes the bytes to a file below the directory, creating its folders.
    std::filesystem::path write(const std::filesystem::path& relative, std::string_view bytes) const;

    // The whole content of a file below the directory ("" when it does not exist).
    std::string read(const std::filesystem::path& relative) const;

private:
    std::filesystem::path path_;
};

// The whole content of a file ("" when it does not exist).
std::string read_file(const std::filesystem::path& path);

// Runs a scope with the process's working directory set to a folder, restoring it afterwards.
class ScopedWorkingDir {
public:
    explicit ScopedWorkingDir(const std::filesystem::path& dir);
    ~ScopedWorkingDir();
    ScopedWorkingDir(const ScopedWorkingDir&) = delete;
    ScopedWorkingDir& operator=(const ScopedWorkingDir&) = delete;

private:
    std::filesystem::path previous_;
};

}  // namespace test_support
