/*
 * Checks how scenario files are found, read and paged. The text tests pass file contents as
 * strings to the title and description readers and to LineReader, which cuts a stream into lines
 * of limited length. The name tests cover search patterns, bare names and the game kind a name
 * implies. The last test pages through the global miscon list, which it fills itself and empties
 * before the remaining checks.
 */
#include "frontend/des_files.h"

#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frontend/miscon_list.h"

namespace {

TEST(DesFiles, TitleIsTheFirstNonEmptyLineOfTheScenarioSection)
{
    // Lines before the section and blank lines inside it are skipped, and the carriage return is
    // removed. The section name is matched with its letter case, so [Scenario] gives no title.
    EXPECT_EQ(des_title("junk\r\n[scenario]\r\n\r\nFirst Contact\r\nmore\n"), "First Contact");
    EXPECT_EQ(des_title("[Scenario]\nnot this\n"), "");
    EXPECT_EQ(des_title("no sections at all\n"), "");
}

TEST(DesFiles, DescriptionParagraphsStopAtTheNextSection)
{
    std::vector<std::string> paragraphs;
    ASSERT_TRUE(des_description("[scenario]\nT\n[description]\nOne\r\na\tb\n\n[end]\nnot read\n", paragraphs));
    // The tab follows one character and so becomes three spaces. The blank line is kept as an
    // empty paragraph.
    EXPECT_EQ(paragraphs, (std::vector<std::string>{"One", "a   b", ""}));
    EXPECT_FALSE(des_description("[scenario]\nT\n", paragraphs));
}

TEST(DesFiles, TabsAdvanceToMultiplesOfFourWithinOneLine)
{
    EXPECT_EQ(expand_tabs("ab\tc"), "ab  c");
    EXPECT_EQ(expand_tabs("\t"), "    ");
    EXPECT_EQ(expand_tabs("abcd\te"), "abcd    e");
    // A line of tabs cannot grow past one line's size.
    EXPECT_EQ(expand_tabs(std::string(2000, '\t')).size(), LineReader::line_size - 1);
}

TEST(DesFiles, LongLinesAreCutAndTheRestDropped)
{
    std::istringstream in(std::string(3000, 'x') + "\nnext\n");
    LineReader reader;
    reader.attach(in);
    // One place of the line size is left for the terminator. The surplus must be read and thrown
    // away, or the next call would return more x's instead of "next".
    EXPECT_EQ(std::string(reader.nextLine()).size(), LineReader::line_size - 1);
    EXPECT_STREQ(reader.nextLine(), "next");
    EXPECT_EQ(reader.nextLine(), nullptr);
}

TEST(DesFiles, PatternsByCareerAndGameKind)
{
    struct Case {
        bool instant;
        int mode;
        int career;
        const char* pattern;
    };
    // Instant action overrides mode and career, and mode 1 overrides career. Only roaming picks
    // its prefix by career.
    const Case cases[] = {{true, 0, 0, "IA*.DES"}, {true, 1, 3, "IA*.DES"}, {false, 1, 0, "*_C*.DES"},
        {false, 0, 0, "cmdr_R*.DES"}, {false, 0, 1, "psp_R*.DES"}, {false, 0, 2, "efp_R*.DES"},
        {false, 0, 5, "mrn_R*.DES"}, {false, 0, 9, "sfm_R*.DES"}};
    for (const Case& c : cases)
        EXPECT_EQ(scenario_pattern(c.instant, c.mode, c.career), c.pattern) << c.career;
}

TEST(DesFiles, OnlyBareNamesAreRead)
{
    EXPECT_TRUE(bare_file_name("CMDR_R0001.DES"));
    EXPECT_FALSE(bare_file_name("save/x.des"));
    // Two dots are refused even without a path separator.
    EXPECT_FALSE(bare_file_name("..DES"));
    EXPECT_FALSE(bare_file_name("a\\b.des"));
    EXPECT_FALSE(bare_file_name(""));
}

TEST(DesFiles, GameKindOfAFileName)
{
    EXPECT_EQ(scenario_game_mode("CMDR_C0001.DES", false), 1);
    EXPECT_EQ(scenario_game_mode("cmdr_c0001.des", false), 1);
    EXPECT_EQ(scenario_game_mode("CMDR_R0001.DES", false), 0);
    EXPECT_EQ(scenario_game_mode("NOUNDERSCORE.DES", false), 0);
    // The flag outweighs the R in the name.
    EXPECT_EQ(scenario_game_mode("CMDR_R0001.DES", true), 1);
    EXPECT_STREQ(scenario_kind_text("CMDR_C0001.DES"), "ACM");
    EXPECT_STREQ(scenario_kind_text("CMDR_R0001.DES"), "ROAM");
    // The IA prefix outweighs the C after the underscore, so no kind is shown.
    EXPECT_STREQ(scenario_kind_text("IA_C01.DES"), "");
}

TEST(DesFiles, InstantActionTitlesSplitAtTheirBracket)
{
    std::string text;
    std::string bracketed;
    split_bracketed_title("Dogfight [HARD]", text, bracketed);
    EXPECT_EQ(text, "Dogfight");
    EXPECT_EQ(bracketed, "[HARD]");
    // The same strings are reused, so the old "[HARD]" must be cleared.
    split_bracketed_title("Plain", text, bracketed);
    EXPECT_EQ(text, "Plain");
    EXPECT_EQ(bracketed, "");
}

TEST(DesFiles, FortyFiveFilesPageAsTwentyTwentyAndFive)
{
    miscon.entries.assign(45, ScenarioEntry{"CMDR_R0000.DES", "T"});
    miscon.first_shown = 0;
    std::vector<int> pages{miscon_page_count()};
    miscon_page_down();
    pages.push_back(miscon_page_count());
    miscon_page_down();
    pages.push_back(miscon_page_count());
    // No page follows the one that starts at 40, so this call must change nothing.
    miscon_page_down();
    EXPECT_EQ(pages, (std::vector<int>{20, 20, 5}));
    EXPECT_EQ(miscon.first_shown, 40);
    miscon_page_up();
    EXPECT_EQ(miscon.first_shown, 20);
    miscon_page_up();
    EXPECT_EQ(miscon.first_shown, 0);
    miscon.entries.clear();

    // The start is capped at count minus 20: 45 - 20 = 25 for entry 30, while entry 3 stays below
    // the cap. Nineteen entries fit on one page, so the start is 0.
    EXPECT_EQ(scenario_first_for(30, 45), 25);
    EXPECT_EQ(scenario_first_for(3, 45), 3);
    EXPECT_EQ(scenario_first_for(10, 19), 0);
}

}  // namespace
