/*
 * Signs content with a keyed digest and checks that the verifier accepts the result and refuses
 * altered copies. A signed image is 32 hex digits, a line feed and then the untouched content;
 * verification returns 33, the offset of the content, or -1. Signing a file, a buffer or a stream
 * has to give the same bytes. The key can be replaced through an environment variable, which takes
 * effect on the next call.
 */
#include "core/keyed_digest.h"

#include "support/temp_dir.h"

#include <cctype>
#include <cstdlib>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

namespace {

// The span only borrows the characters, so it must not outlive the string it was made from.
std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

int verify(const std::string& image)
{
    return digest_verify_buffer(bytes_of(image));
}

// Mixed line ends, a control byte and 0xFF show whether the content is handled as raw bytes.
const std::string content = "[systems]\r\nshield, 100 ; comment\nlaser,\x01\xFF binary\n";

TEST(HexEncode, WritesUpperCaseHighNibbleFirst)
{
    const std::uint8_t bytes[] = {0x00, 0xAB, 0xFF};
    EXPECT_EQ(hex_encode(bytes), "00ABFF");
    EXPECT_EQ(hex_encode({}), "");
}

TEST(KeyedDigest, SignedFileVerifiesAtOffset33WithUpperCaseLine)
{
    test_support::TempDir dir;
    const auto path = dir.write("systems.ini", content);
    ASSERT_TRUE(digest_sign_file(path));

    const std::string image = dir.read("systems.ini");
    ASSERT_EQ(image.size(), content.size() + 33);
    EXPECT_EQ(image.substr(33), content);
    for (char c : image.substr(0, 32))
        EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(c)) || (c >= 'A' && c <= 'F')) << c;
    EXPECT_EQ(image[32], '\n');
    EXPECT_EQ(verify(image), digest_content_offset);
    EXPECT_EQ(image, digest_sign_buffer(content));
}

TEST(KeyedDigest, AlteredImagesAreRefused)
{
    const std::string image = digest_sign_buffer(content);
    std::string lower = image;
    for (int i = 0; i < 32; ++i)
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(lower[i])));
    EXPECT_EQ(verify(lower), 33) << "a lower-case digest line is accepted";

    // Each entry alters its own copy, so the original stays intact. Index 40 lies in the content,
    // seven bytes after the digest line. The digit becomes 1 if it was 0 and 0 otherwise, so it is
    // certain to change.
    const struct {
        const char* what;
        std::string image;
    } refused[] = {
        {"carriage return before the line feed", image.substr(0, 32) + "\r" + image.substr(32)},
        {"appended byte", image + " "},
        {"removed last byte", image.substr(0, image.size() - 1)},
        {"changed content byte", std::string(image).replace(40, 1, "#")},
        {"changed digest digit", std::string(image).replace(5, 1, image[5] == '0' ? "1" : "0")},
        {"line of 31 digits", image.substr(1)},
        {"empty", ""},
        {"no line feed", image.substr(0, 32)},
        {"line feed beyond 256 bytes", std::string(300, 'A') + "\n"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(verify(c.image), -1) << c.what;

    // The second XOR restores the byte, so exactly one byte differs at a time. The loop starts
    // after the digest line because 0x20 only changes the case of a letter there, and lower case
    // is accepted.
    std::string changed_each = image;
    for (std::size_t at = 33; at < image.size(); ++at)
    {
        changed_each[at] ^= 0x20;
        EXPECT_EQ(verify(changed_each), -1) << "byte " << at;
        changed_each[at] ^= 0x20;
    }
}

TEST(KeyedDigest, EmptyContentVerifiesAgainstTheKeyAlone)
{
    const std::string image = digest_sign_buffer("");
    // The image is the digest line alone, so the returned offset equals its size.
    EXPECT_EQ(image.size(), 33u);
    EXPECT_EQ(verify(image), 33);
}

TEST(KeyedDigest, SigningTwiceKeepsTheOldLineAsContent)
{
    // The outer digest covers the inner line as well as the content. Cutting off the first 33
    // bytes leaves the inner image, which verifies by itself.
    const std::string twice = digest_sign_buffer(digest_sign_buffer(content));
    EXPECT_EQ(verify(twice), 33);
    EXPECT_EQ(verify(twice.substr(33)), 33);
}

TEST(KeyedDigest, StreamsSignAndVerify)
{
    // Signing reads the content and then writes it back behind the digest line, so the stream must
    // be open both ways.
    std::stringstream stream(content, std::ios::in | std::ios::out | std::ios::binary);
    const std::string digest = digest_sign_stream(stream);
    ASSERT_EQ(digest.size(), 32u);
    EXPECT_EQ(stream.str(), digest_sign_buffer(content));

    std::istringstream input(stream.str(), std::ios::binary);
    EXPECT_EQ(digest_verify_stream(input), 33);
    // The caller seeks back to the offset to parse.
    input.seekg(33);
    std::string first_line;
    std::getline(input, first_line);
    // getline removes only the line feed, so the carriage return belongs to the content.
    EXPECT_EQ(first_line, "[systems]\r");
}

TEST(KeyedDigest, MissingFileIsNotCreated)
{
    test_support::TempDir dir;
    EXPECT_FALSE(digest_sign_file(dir.path() / "absent.ini"));
    // Signing rewrites an existing file and must not leave an empty one behind when it fails.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "absent.ini"));
}

TEST(KeyedDigest, KeyComesFromTheSetting)
{
    const std::string default_image = digest_sign_buffer(content);
    // The variable applies to the whole process and must be unset before later tests. The checks
    // in between use EXPECT, which does not leave the test, so unsetenv is reached.
    ASSERT_EQ(setenv("DEEPFIELD_DIGEST_KEY", "another key text!", 1), 0);
    const std::string other_image = digest_sign_buffer(content);
    EXPECT_EQ(verify(other_image), 33);
    EXPECT_EQ(verify(default_image), -1);
    unsetenv("DEEPFIELD_DIGEST_KEY");
    EXPECT_EQ(verify(other_image), -1);
    EXPECT_EQ(verify(default_image), 33);
}

}  // namespace
