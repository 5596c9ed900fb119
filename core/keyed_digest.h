// Protected files: the first line holds the MD5 digest (32 hexadecimal digits and a line feed)
// of the digest key followed by the rest of the file. The key is the setting
// DEEPFIELD_DIGEST_KEY, with a built-in default; it is never shown.
#pragma once

#include <cstdint>
#include <filesystem>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>

// Offset of the content in a valid protected file.
inline constexpr int digest_content_offset = 33;

// Two characters of "0123456789ABCDEF" per byte, high nibble first.
std::string hex_encode(std::span<const std::uint8_t> bytes);

// The content offset (33) when the digest line matches the content, compared without regard to
// case; -1 otherwise. Callers parse from bytes + the offset.
int digest_verify_buffer(std::span<const std::uint8_t> bytes);

// As digest_verify_buffer over the rest of the stream; the read position ends at the end of
// the content, so callers seek back to the returned offset.
int digest_verify_stream(std::istream& input);

// The protected image of the content: its upper-case digest line followed by the content.
std::string digest_sign_buffer(std::string_view content);

// Rewrites the whole stream with the digest line in front; returns the digest text ("" when the
// stream could not be read or written).
std::string digest_sign_stream(std::iostream& stream);

// Signs an existing file in place (it grows by 33 bytes). False when it cannot be opened,
// read or written; a missing file is not created.
bool digest_sign_file(const std::filesystem::path& path);
