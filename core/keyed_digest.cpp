/*
 * Signs and verifies data whose first line is a digest over a key and the content after that line.
 * Both directions compute the digest through keyed_digest_text, so they agree only while
 * digest_key yields the same key. The stream functions read everything into memory and hand it to
 * the buffer functions, and digest_sign_file does its work through digest_sign_stream.
 */
#include "core/keyed_digest.h"

#include "core/md5.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace {

// Used when DEEPFIELD_DIGEST_KEY is not set; data signed with another key is refused.
constexpr std::string_view default_digest_key = "q7Tz!m2Rv9#Lw4Xp8";

constexpr std::size_t digest_text_length = 32;
// The digest line must end within this many bytes.
constexpr std::size_t first_line_limit = 256;

std::string_view digest_key()
{
    // Looked up afresh on each call, so a changed setting takes effect at once. A setting that is
    // present but empty counts as unset.
    const char* setting = std::getenv("DEEPFIELD_DIGEST_KEY");
    return setting != nullptr && setting[0] != '\0' ? std::string_view(setting) : default_digest_key;
}

std::span<const std::uint8_t> as_bytes(std::string_view text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Digest of the key followed by the content, in upper-case hexadecimal.
std::string keyed_digest_text(std::span<const std::uint8_t> content)
{
    Md5Context context;
    md5_init(context);
    md5_update(context, as_bytes(digest_key()));
    md5_update(context, content);
    return hex_encode(md5_final(context));
}

char upper_ascii(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

}  // namespace

std::string hex_encode(std::span<const std::uint8_t> bytes)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (const std::uint8_t byte : bytes)
    {
        // High nibble first: 0xA7 becomes "A7".
        text += digits[byte >> 4];
        text += digits[byte & 0x0F];
    }
    return text;
}

int digest_verify_buffer(std::span<const std::uint8_t> bytes)
{
    // Bounds the search, so a large file without an early line feed is refused without a full
    // scan.
    const auto head = bytes.first(std::min(bytes.size(), first_line_limit));
    const auto line_feed = std::find(head.begin(), head.end(), std::uint8_t('\n'));
    if (line_feed == head.end())
        return -1;
    // The line feed is not counted, but a carriage return before it is: such a line has 33
    // characters and is refused.
    const auto line_length = static_cast<std::size_t>(line_feed - head.begin());
    if (line_length != digest_text_length)
        return -1;
    const std::size_t offset = line_length + 1;
    const std::string expected = keyed_digest_text(bytes.subspan(offset));
    for (std::size_t i = 0; i < digest_text_length; ++i)
    {
        // Only the stored digit needs folding, since hex_encode writes upper case.
        if (upper_ascii(static_cast<char>(bytes[i])) != expected[i])
            return -1;
    }
    return static_cast<int>(offset);
}

int digest_verify_stream(std::istream& input)
{
    // Reads from the current position, so the returned offset counts from there, not from the
    // start of the stream.
    const std::string bytes((std::istreambuf_iterator<char>(input)), std::istreambuf_iterator<char>());
    return digest_verify_buffer(as_bytes(bytes));
}

std::string digest_sign_buffer(std::string_view content)
{
    std::string image = keyed_digest_text(as_bytes(content));
    image += '\n';
    image += content;
    return image;
}

// Does not look for an existing digest line: signing a signed stream puts a second line in front
// of the first.
std::string digest_sign_stream(std::iostream& stream)
{
    stream.seekg(0);
    const std::string content((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad())
        return {};
    stream.clear();
    const std::string image = digest_sign_buffer(content);
    // A file stream needs this seek between reading and writing. The image is 33 bytes longer than
    // the old content, so it covers all of it and no truncation is needed.
    stream.seekp(0);
    stream.write(image.data(), static_cast<std::streamsize>(image.size()));
    // Flushed before the test, so that a failure to write buffered bytes is noticed too.
    stream.flush();
    if (!stream)
        return {};
    return image.substr(0, digest_text_length);
}

bool digest_sign_file(const std::filesystem::path& path)
{
    // in | out opens an existing file only.
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    if (!file.is_open())
        return false;
    return !digest_sign_stream(file).empty();
}
