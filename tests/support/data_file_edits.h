// Edits to a test's copy of the demo data, made before the game reads it.
#pragma once

#include <filesystem>
#include <string>

namespace test_support {

// Replaces the first occurrence of `from` in the file with `to`. False when the text is not in
// it (the file is then left as it was) or the file cannot be written.
bool replace_in_data_file(const std::filesystem::path& file, const std::string& from, const std::string& to);

// As replace_in_data_file in the content of a protected file (a digest line before the content),
// which is signed again; also false when the file's digest does not hold.
bool replace_in_protected_file(const std::filesystem::path& file, const std::string& from, const std::string& to);

}  // namespace test_support
