// Reading the sectioned text sources of the object-type and region tables, and writing the tables:
//   # a comment line
//   key = value        settings of the whole file, before the first section
//   [section]          a section; its "key = value" lines follow
// Errors are printed as "file:line: message".
#pragma once

#include <filesystem>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vec3d.h"

struct SourceEntry {
    std::string key;
    std::string value;
    int line = 0;
};

struct SourceSection {
    std::string name;
    int line = 0;
    std::vector<SourceEntry> entries;
};

class SectionSource {
public:
    // False (after printing why) when the file cannot be read or a line is malformed.
    bool read(const std::filesystem::path& path);

    const std::vector<SourceEntry>& settings() const { return settings_; }
    const std::vector<SourceSection>& sections() const { return sections_; }

    // Prints "file:line: message" and returns false, so callers can `return fail(...)`.
    bool fail(int line, const std::string& message) const;

    // Value parsers: false (after printing why) when the value is not a number in range.
    // Integers may be written in hexadecimal with "0x".
    bool integer(const SourceEntry& entry, long min, long max, long& out) const;
    bool real(const SourceEntry& entry, double& out) const;
    bool vector3(const SourceEntry& entry, vec3d& out) const;
    bool reals3(const SourceEntry& entry, float (&out)[3]) const;
    bool integers3(const SourceEntry& entry, int32_t (&out)[3]) const;

private:
    std::string file_;
    std::vector<SourceEntry> settings_;
    std::vector<SourceSection> sections_;
};

// Writes a built table; false (after printing why) when the file cannot be written.
bool write_table_file(const std::filesystem::path& path, const std::vector<uint8_t>& image);
