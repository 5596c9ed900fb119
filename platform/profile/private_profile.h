// Keyed settings files of the "[section]" / "key=value" kind, read and written one value at a
// time. Sections and keys compare without regard to case; a write keeps every other line of the
// file as it was and replaces the file through a temporary file, so a crash never leaves half a file.
#pragma once

#include <cstddef>
#include <string>

namespace platform {

// Largest settings file that is read; a larger one reads as absent and is never rewritten.
inline constexpr size_t max_profile_file_size = 1 << 20;

// Copies the value of key in section into out, or default_text when the file, the section or
// the key is missing. The value has its surrounding blanks removed, and a pair of matching
// quotes around it. At most size - 1 characters are copied and out is always terminated
// (size 0 copies nothing). Returns the number of characters copied.
size_t get_private_profile_string(const char* section, const char* key, const char* default_text,
    char* out, size_t size, const char* path);

// Sets key=value in section, adding the key at the end of the section, or the section at the
// end of the file, when missing; creates the file when it does not exist. A value stops at its
// first line break. False when the file cannot be read or written.
bool write_private_profile_string(const char* section, const char* key, const char* value,
    const char* path);

// A settings file held in memory, for reading or writing many values with one pass over the
// file: each get and set behaves as the single-value functions above would.
class ProfileFile {
public:
    // Takes the file's content; a missing file reads as empty. False (and empty) when it exists
    // but cannot be read or is too large.
    bool read(const char* path);
    size_t get(const char* section, const char* key, const char* default_text, char* out,
        size_t size) const;
    void set(const char* section, const char* key, const char* value);
    // Replaces the file with the content through a temporary file.
    bool write(const char* path) const;

    const std::string& content() const { return content_; }

private:
    std::string content_;
};

}  // namespace platform
