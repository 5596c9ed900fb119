// Writing a finished file image: the data writers of the demo data set and the tests' file
// builders share it, so a file the tests build is written the way the demo data is.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

// Writes `image` to `path`, replacing the file; false (with a line on stderr) when the file
// cannot be written whole.
bool write_file_image(const std::filesystem::path& path, std::span<const uint8_t> image);

// The same for a text file, written as it stands.
bool write_text_file(const std::filesystem::path& path, std::string_view text);
