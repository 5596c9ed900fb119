/*
 * Captures the process's current directory once and builds slash-separated paths below it;
 * working_dir_init has to run first, because working_path prefixes whatever working_dir holds at
 * that moment.
 */
#include "core/working_dir.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/file_replace.h"

std::string working_dir;

int working_dir_init()
{
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error || current.empty())
        return 1;
    working_dir = current.string();
    check_data_folder_writable(working_dir);
    return 0;
}

void working_dir_free()
{
    working_dir.clear();
    working_dir.shrink_to_fit();
}

std::string native_path(std::string_view path)
{
    std::string result(path);
    std::replace(result.begin(), result.end(), '\\', '/');
    return result;
}

std::string working_path(std::string_view relative)
{
    std::string result = working_dir;
    // A separator is added only when relative lacks one; an empty relative gives the bare working
    // directory.
    if (!relative.empty() && relative.front() != '\\' && relative.front() != '/')
        result += '/';
    result += relative;
    return native_path(result);
}
