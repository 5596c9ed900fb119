// A fresh temporary directory for a test's fixture files, removed with everything in it.
#pragma once

#include <sys/types.h>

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
// The whole content of a file into a buffer the caller keeps, so that polling a large file reuses
// its memory; left as it is when the file is still the one of serial number `read_before` (a file
// renamed over it has another). The file's serial number, 0 when it does not exist.
ino_t read_file_into(const std::filesystem::path& path, std::string& content, ino_t read_before = 0);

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
