/*
 * Checks the MD5 code in three ways: against known digests, against itself with the message cut
 * into pieces, and against the system's md5sum tool. The one-shot md5_digest is the reference for
 * the init, update, final sequence, so the known digests underpin the piecewise test too. Digests
 * are compared as uppercase hex text or as raw digest values.
 */
#include "core/md5.h"

#include "core/keyed_digest.h"
#include "support/temp_dir.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The span borrows the string's bytes, so the string must outlive its use. A temporary lasts to
// the end of the full expression, which is enough for a direct call.
std::span<const std::uint8_t> message_bytes(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

std::string md5_text(const std::string& text)
{
    return hex_encode(md5_digest(message_bytes(text)));
}

TEST(Md5, Rfc1321TestSuite)
{
    const struct {
        const char* input;
        const char* digest;
    } cases[] = {
        {"", "D41D8CD98F00B204E9800998ECF8427E"},
        {"a", "0CC175B9C0F1B6A831C399E269772661"},
        {"abc", "900150983CD24FB0D6963F7D28E17F72"},
        {"message digest", "F96B697D7CB7938D525A2F31AAF161D0"},
        {"abcdefghijklmnopqrstuvwxyz", "C3FCD3D76192E4007DFB496CCA67E13B"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "D174AB98D277D9F5A5611C2C9F419D9F"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57EDF4A22BE3C955AC49DA2E2107B67A"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(md5_text(c.input), c.digest) << '"' << c.input << '"';
}

// Updates in pieces of every size across the 64-byte block and the 56-byte padding bounds.
TEST(Md5, PiecewiseUpdatesMatchOneUpdate)
{
    std::string data;
    // Since 37 is odd, the low byte takes 256 different values before it repeats, so a lost or
    // misplaced piece changes the message.
    for (int i = 0; i < 300; ++i)
        data += static_cast<char>(i * 37 + 11);
    // Padding needs one byte plus an eight-byte length: 55 + 9 = 64 just fits one block, while 56
    // spills into a second. 119 and 120 are the same bound one block later.
    for (std::size_t length : {55u, 56u, 63u, 64u, 65u, 119u, 120u, 300u})
    {
        const std::string message = data.substr(0, length);
        for (std::size_t piece = 1; piece <= 70; piece += 3)
        {
            Md5Context context;
            md5_init(context);
            for (std::size_t at = 0; at < message.size(); at += piece)
                md5_update(context, message_bytes(message).subspan(at, std::min(piece, message.size() - at)));
            EXPECT_EQ(md5_final(context), md5_digest(message_bytes(message))) << length << " in pieces of " << piece;
        }
    }
}

TEST(Md5, FinalZeroesTheContext)
{
    Md5Context context;
    md5_init(context);
    md5_update(context, message_bytes("abc"));
    md5_final(context);
    const Md5Context zero{};
    EXPECT_EQ(std::memcmp(&context, &zero, sizeof context), 0);
}

TEST(Md5, AgreesWithMd5sum)
{
    test_support::TempDir dir;
    std::string data;
    for (int i = 0; i < 100000; ++i)
        data += static_cast<char>((i * 7919) >> 3);
    const auto file = dir.write("blob.bin", data);

    const std::string command = "md5sum '" + file.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    char line[128] = {};
    const bool got_line = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    // popen starts a shell, so it succeeds even when md5sum is missing; the missing tool shows up
    // only as no output.
    if (!got_line)
        GTEST_SKIP() << "md5sum is not available";

    // The digest is the first 32 characters, so a long path cut off by the buffer does no harm. It
    // is lowercase, unlike hex_encode's result.
    std::string expected(line, 32);
    for (char& c : expected)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(md5_text(data), expected);
}

}  // namespace
