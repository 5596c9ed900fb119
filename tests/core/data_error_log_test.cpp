/*
 * Checks the error log's appending and size limit, and the trimming of blanks from fixed text
 * fields. The log tests run in a temporary working directory and compare the whole file; the trim
 * cases run from one table and need no files.
 */
#include "core/data_error_log.h"

#include "support/temp_dir.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

namespace {

// The log is opened by a relative name, so switching to the temporary folder keeps it away from
// real files and gives each test an empty start.
class DataErrorLogTest : public ::testing::Test {
protected:
    test_support::TempDir dir_;
    test_support::ScopedWorkingDir cwd_{dir_.path()};
};

TEST_F(DataErrorLogTest, AppendsOneLinePerMessage)
{
    log_fatal_error("File SYSTEMS.INI authenticity verification failed");
    log_fatal_error("unable to access SYSTEMS.INI");
    EXPECT_EQ(dir_.read("FatalError.log"),
              "File SYSTEMS.INI authenticity verification failed\nunable to access SYSTEMS.INI\n");
}

// The size is tested before the new line is added, so the limit is not a hard cap: a file of
// exactly 16384 bytes grows to 16389, and only one that is already larger is dropped.
TEST_F(DataErrorLogTest, StartsAfreshOnlyBeyond16384Bytes)
{
    const std::string at_limit(16384, 'x');
    dir_.write("FatalError.log", at_limit);
    log_fatal_error("kept");
    EXPECT_EQ(dir_.read("FatalError.log"), at_limit + "kept\n");

    dir_.write("FatalError.log", std::string(16385, 'x'));
    log_fatal_error("fresh");
    EXPECT_EQ(dir_.read("FatalError.log"), "fresh\n");
}

// Logging must not fail its caller: the call returns normally and leaves the folder in its way
// untouched.
TEST_F(DataErrorLogTest, UnwritableLogIsIgnored)
{
    std::filesystem::create_directory(dir_.path() / "FatalError.log");
    log_fatal_error("nowhere to go");
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "FatalError.log"));
}

// position is the index of the last byte to examine, and result the index of the last byte kept,
// or -1 when nothing is left. For "NAME   " these are 6 and 3.
struct TrimCase {
    const char* what;
    std::string field;
    int position;
    std::string kept;
    int result;
};

// Bytes above ASCII stay only when they form a complete, valid UTF-8 character. A cut, overlong or
// surrogate sequence is trimmed like a blank, all of its bytes together.
TEST(TrimTrailingBlanks, Cases)
{
    const TrimCase cases[] = {
        {"trailing spaces", "NAME   ", 6, "NAME", 3},
        {"blanks only", "   ", 2, "", -1},
        {"control characters and tab", "AB\t\r\n\x01", 5, "AB", 1},
        {"stray high byte", "Jos\xE9", 3, "Jos", 2},
        {"stray high byte then space", "Jos\xE9 ", 4, "Jos", 2},
        {"two-byte UTF-8 character", "Jos\xC3\xA9  ", 6, "Jos\xC3\xA9", 4},
        {"three-byte UTF-8 character", "A\xE2\x82\xAC", 3, "A\xE2\x82\xAC", 3},
        {"four-byte UTF-8 character", "\xF0\x9F\x9A\x80 ", 4, "\xF0\x9F\x9A\x80", 3},
        {"cut UTF-8 character", "Jos\xC3", 3, "Jos", 2},
        {"lone continuation byte", "ab\xA9", 2, "ab", 1},
        {"overlong form", "a\xC0\xAF", 2, "a", 0},
        {"surrogate", "a\xED\xA0\x80", 3, "a", 0},
        {"position inside the text", "AB  CD", 3, "AB", 1},
        {"nothing to trim", "ABC", 2, "ABC", 2},
        {"negative position", "A", -1, "A", -1},
    };
    for (const TrimCase& c : cases)
    {
        // The function writes into the buffer, so each case works on a copy with its own
        // terminator.
        std::string field = c.field;
        field.push_back('\0');
        EXPECT_EQ(trim_trailing_blanks(field.data(), static_cast<std::int16_t>(c.position)), c.result) << c.what;
        EXPECT_STREQ(field.c_str(), c.kept.c_str()) << c.what;
        // Each byte from the new end up to position must be zero, not just the first. For "NAME
        // " that is 4 to 6.
        for (int i = c.result + 1; i <= c.position; ++i)
            EXPECT_EQ(field[i], '\0') << c.what << " at " << i;
    }
}

}  // namespace
