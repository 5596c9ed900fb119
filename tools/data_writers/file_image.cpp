/*
 * Writes a finished byte image or text to disk in one go and reports failure.
 */
#include "tools/data_writers/file_image.h"

#include <cstdio>
#include <fstream>

bool write_file_image(const std::filesystem::path& path, std::span<const uint8_t> image)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    // Closing flushes the buffered bytes, so the test below also catches a late write error,
    // besides a failed open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool write_text_file(const std::filesystem::path& path, std::string_view text)
{
    return write_file_image(path, std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}
