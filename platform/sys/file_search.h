// Listing the files of one folder whose names match a pattern with '*' and '?', compared
// without regard to case, as the game's own searches for profiles and scenarios expect.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The names (not paths) of the regular files in the folder that match, sorted; empty when the
// folder cannot be read.
std::vector<std::string> find_files(const std::string& folder, const std::string& pattern);

bool file_name_matches(const char* pattern, const char* name);

}  // namespace platform
