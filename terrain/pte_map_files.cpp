/*
 * Reads whole binary files into the caller's buffers and accepts only an exact length; the
 * required variant adds the fatal error for an absent file.
 */
#include "terrain/pte_map_files.h"

#include <cstdio>
#include <string>

#include "core/file_layer.h"
#include "terrain/pte_tokenizer.h"

pte_copy_result pte_copy_whole_file(const char* file_name, uint8_t* destination, std::size_t size)
{
    VfsFile file(file_name);
    if (!file.isOpen())
        return pte_copy_result::missing;
    // The length is tested first, so on a mismatch nothing is read. A failed read of a file with
    // the right length is reported as wrong_size too.
    if (file.length() != static_cast<std::int64_t>(size) || !file.read(destination, size, 0)) {
        pte_log_line(std::string(file_name) + ": " + std::to_string(file.length()) + " bytes where " +
                     std::to_string(size) + " belong; the file is refused");
        return pte_copy_result::wrong_size;
    }
    return pte_copy_result::copied;
}

bool pte_copy_required_file(const char* file_name, uint8_t* destination, std::size_t size)
{
    const pte_copy_result result = pte_copy_whole_file(file_name, destination, size);
    if (result == pte_copy_result::missing) {
        char text[300];
        std::snprintf(text, sizeof text, "Cannot find file %s", file_name);
        pte_file_error(text);
    }
    return result == pte_copy_result::copied;
}
