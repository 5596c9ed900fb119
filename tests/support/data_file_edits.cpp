/*
 * Edits a file by reading it whole, replacing the first match in memory and writing it back.
 * Nothing is written unless the match was found, and for a protected file the digest must hold
 * first.
 */
#include "support/data_file_edits.h"

#include <cstdint>
#include <fstream>
#include <span>

#include "core/keyed_digest.h"
#include "support/temp_dir.h"

namespace test_support {

namespace {

bool replace_first(std::string& text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    // An empty search text would match at position 0, so it is refused.
    if (from.empty() || at == std::string::npos)
        return false;
    text.replace(at, from.size(), to);
    return true;
}

bool write_whole_file(const std::filesystem::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

bool replace_in_data_file(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    std::string text = read_file(file);
    return replace_first(text, from, to) && write_whole_file(file, text);
}

bool replace_in_protected_file(const std::filesystem::path& file, const std::string& from, const std::string& to)
{
    const std::string image = read_file(file);
    // The offset is where the content begins, after the digest line; a negative one means the
    // check failed.
    const int offset = digest_verify_buffer(std::span(reinterpret_cast<const uint8_t*>(image.data()), image.size()));
    if (offset < 0)
        return false;
    std::string content = image.substr(static_cast<size_t>(offset));
    // Only the content is edited and signed, so the old digest line does not end up inside the new
    // file.
    return replace_first(content, from, to) && write_whole_file(file, digest_sign_buffer(content));
}

}  // namespace test_support
