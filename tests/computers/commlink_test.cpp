// COMMLINK's log viewer and messages: reading the log's records, wrapping them to the screen,
// opening on the last page, the reasons that pick a message, the court martial's verdict and the
// clearing of the log.
#include "computers/commlink.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "computers/commlink_log.h"
#include "core/random.h"
#include "core/working_dir.h"
#include "draw/fake_gfx.h"
#include "support/captured_debug_log.h"
#include "support/crew_record_kit.h"
#include "support/temp_dir.h"

namespace {

// Every character is 8 pixels wide on the fake renderer.
class CommlinkLogTest : public draw_test::DrawTest {
protected:
    // The log reader works on globals, so each test starts with working_dir on its own temporary
    // directory, no lines and commlink_mode 0; lines or a mode left by an earlier test would
    // otherwise change the counts checked below.
    void SetUp() override
    {
        DrawTest::SetUp();
        working_dir = dir_.path().string();
        log_lines.clear();
        commlink_mode = 0;
    }
    void TearDown() override
    {
        working_dir = kept_working_dir_;
        log_lines.clear();
        DrawTest::TearDown();
    }

    void write_log(const std::string& bytes) { dir_.write("save/player.log", bytes); }

    // n records of one short line each.
    void write_records(int n)
    {
        std::string bytes;
        // Adding the char '\0' to a std::string appends a real NUL byte, which ends the record;
        // inside a plain literal it would be lost.
        for (int i = 0; i < n; ++i)
            bytes += "line " + std::to_string(i) + '\0';
        write_log(bytes);
    }

    const test_support::TempDir dir_;
    // Taken when the fixture is built, before SetUp replaces working_dir, so TearDown can put the
    // old path back.
    const std::string kept_working_dir_ = working_dir;
};

TEST_F(CommlinkLogTest, AMissingOrEmptyLogIsAnEmptyPage)
{
    const test_support::CapturedDebugLog debug(0);
    EXPECT_EQ(load_player_log(), 1);
    EXPECT_TRUE(log_lines.empty());
    EXPECT_EQ(debug.text(), "File not found: " + (dir_.path() / "save/player.log").string() + "\n");
    write_log("");
    EXPECT_EQ(load_player_log(), 0);
    EXPECT_TRUE(log_lines.empty());
    EXPECT_EQ(log_page_start, 0);
}

TEST_F(CommlinkLogTest, RecordsEndAtANulOrALineBreakAndLongOnesAreCut)
{
    const std::string long_word(300, 'x');
    write_log(std::string("[01/02/3035]") + '\0' + " " + '\0' + "with cr\r\n" + long_word + '\0');
    // The total counts a record as its length plus one: 12 + 1 for the date, 1 + 1 for the blank,
    // 7 + 1 for the line ended by CR LF, then 255 + 1 and 45 + 1 for the two pieces of the
    // 300-letter word, 325 in all.
    EXPECT_EQ(load_player_log(), 13 + 2 + 8 + 256 + 46);
    const std::vector<std::string> expected = {"[01/02/3035]", "", "with cr", std::string(255, 'x'),
                                               std::string(45, 'x')};
    EXPECT_EQ(log_lines, expected);
}

TEST_F(CommlinkLogTest, ALineWiderThanTheScreenWrapsWithIndentedContinuations)
{
    // Eleven words of nine letters make 109 characters (872 pixels); a twelfth passes 875.
    std::string text = "    entry";
    // Thirteen words follow "entry". Ten of them fit, 9 + 10 * 10 = 109 characters, and the other
    // three move to the second line.
    for (int word = 1; word < 14; ++word)
        text += " abcdefghi";
    parse_log_line(text.c_str());
    ASSERT_EQ(log_lines.size(), 2u);
    EXPECT_EQ(log_lines[0], "    entry abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi abcdefghi "
                            "abcdefghi abcdefghi");
    EXPECT_LT(static_cast<int>(log_lines[0].size()) * 8, 875);
    EXPECT_EQ(log_lines[1], "    abcdefghi abcdefghi abcdefghi");

    log_lines.clear();
    parse_log_line("   ");
    EXPECT_EQ(log_lines, std::vector<std::string>{""}) << "a line of blanks is one empty line";
}

TEST_F(CommlinkLogTest, TheLogOpensOnItsLastPage)
{
    struct Case {
        int lines;
        int start;
    };
    // A page holds 24 lines and the start is the first line of the last page. A full last page
    // stays put: 48 lines open at 24, and the 49th line moves the start to 48.
    const Case cases[] = {{1, 0}, {24, 0}, {25, 24}, {48, 24}, {49, 48}};
    for (const Case& c : cases) {
        write_records(c.lines);
        // Nothing here clears log_lines between cases, so loading has to replace the old lines. If
        // it added to them, the second case would hold 1 + 24 = 25 lines and open at 24 instead of
        // 0.
        load_player_log();
        EXPECT_EQ(log_page_start, c.start) << c.lines << " lines";
    }
}

TEST_F(CommlinkLogTest, TheLogIsClearedOnlyWhenAsked)
{
    test_support::CrewRecordKit kit;
    write_records(30);
    const std::string kept = dir_.read("save/player.log");
    commlink_mode = 0;
    delete_log();
    EXPECT_EQ(dir_.read("save/player.log"), kept) << "viewing the log leaves it";

    commlink_mode = 1;
    delete_log();
    const std::string fresh = dir_.read("save/player.log");
    EXPECT_EQ(fresh.find("line"), std::string::npos);
    EXPECT_EQ(fresh.front(), '[') << "a fresh log starts with the date";
    // The test never loads the log itself, so these two lines show that delete_log also refreshes
    // the lines on screen after writing the new file.
    EXPECT_EQ(log_lines.size(), 2u);
    EXPECT_EQ(log_page_start, 0);
    EXPECT_EQ(commlink_mode, 0);
}

TEST(CommlinkReasons, TheReasonsLetterPicksTheMessage)
{
    struct Case {
        const char* reason;
        bool instant;
        int mode;
        int cma;
    };
    // R gives 17 or 16 depending on the instant flag. The number after T goes to
    // commlink_cma_count, and the X case after it expects 0 again, so a count must not survive
    // into the next call. An unknown letter gives -1, while an empty reason gives 0.
    const Case cases[] = {
        {"", false, 0, 0},   {"C", false, 1, 0},  {"D", false, 5, 0},  {"K", true, 14, 0},
        {"M", false, 6, 0},  {"R", false, 17, 0}, {"R", true, 16, 0},  {"S", true, 15, 0},
        {"T12", false, 7, 12}, {"X", false, -1, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(commlink_mode_for_reason(c.reason, c.instant), c.mode) << '"' << c.reason << '"';
        EXPECT_EQ(commlink_cma_count, c.cma) << '"' << c.reason << '"';
    }
}

TEST(CommlinkCourtMartial, EightAlwaysLosesAndNoneWithNoViolationsAlwaysWins)
{
    // The verdict may draw on the game's random numbers, so these three outcomes are tried under
    // 200 seeds; one that depended on the draw would be likely to fail for some seed.
    for (unsigned seed = 0; seed < 200; ++seed) {
        game_srand(seed);
        EXPECT_TRUE(court_martial_lost(0, 8)) << seed;
        EXPECT_FALSE(court_martial_lost(0, 0)) << seed;
        EXPECT_TRUE(court_martial_lost(31, 0)) << seed;
    }
}

}  // namespace
