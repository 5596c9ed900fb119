/*
 * Lists a folder by testing the name of each regular file against a wildcard pattern, which has to
 * cover the whole name, not a part of it.
 */
#include "platform/sys/file_search.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace platform {

bool file_name_matches(const char* pattern, const char* name)
{
    // Iterative match with one back-tracking point: the last '*' seen.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name != 0) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern != 0 && std::tolower(static_cast<unsigned char>(*pattern)) ==
                                         std::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star != nullptr) {
            // Let the last star take one more character and retry from just behind it. With "*ab"
            // on "aab", 'b' fails on the second 'a', so resume moves to 1 and "ab" matches there.
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    // The name is used up, and a star may stand for nothing.
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}

std::vector<std::string> find_files(const std::string& folder, const std::string& pattern)
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && file_name_matches(pattern.c_str(), name.c_str()))
            names.push_back(name);
    }
    // Directory order is unspecified; sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace platform
