/*
 * Checks the table that maps text keys to display texts, from parsing a language file to looking
 * keys up. Each load merges its lines into the entries already there and leaves a search tree at
 * text_tree_root, which text_lookup walks; a key that is not found comes back as the text itself.
 * The table is global, so tests free it before they end or before the next case starts.
 */
#include "core/text_table.h"

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/captured_debug_log.h"
#include "support/temp_dir.h"

namespace {

std::string with_crlf(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        if (c == '\n')
            out += '\r';
        out += c;
    }
    return out;
}

class TextTableTest : public ::testing::Test {
protected:
    void TearDown() override { text_table_free(); }

    // Writes the content to a fresh file and merges it into the table.
    void load(const std::string& content)
    {
        // Each call gets a new file name, so a test can load several files in a row and see them
        // merged.
        const auto path = dir_.write("text" + std::to_string(files_++) + ".lng", content);
        ASSERT_EQ(text_table_load_file(path.c_str()), 0);
    }

    test_support::TempDir dir_;
    int files_ = 0;
};

struct LineCase {
    const char* what;
    const char* file;
    const char* key;
    const char* text;
};

// The first character after the blanks decides how a text is read: a delimiter takes everything up
// to its twin, anything else runs to the line end and loses its trailing blanks. Braces and joined
// lines apply on top of that: a run cut off by a line break swallows the break too, so "Text
// {note" and "more" give "Text more".
const LineCase line_cases[] = {
    {"trailing blanks of a bare text are cut", "HUD_SHIELD Shields  \t\n", "HUD_SHIELD", "Shields"},
    {"a quoted text keeps its blanks", "HUD_SHIELD \"Shields  \"\n", "HUD_SHIELD", "Shields  "},
    {"blanks before the text are skipped", "HUD_A \t  text\n", "HUD_A", "text"},
    {"text after the closing delimiter is ignored", "HUD_A 'a b' tail\n", "HUD_A", "a b"},
    {"slash delimits", "HUD_A /x y/\n", "HUD_A", "x y"},
    {"backslash delimits", "HUD_A \\x y\\ tail\n", "HUD_A", "x y"},
    {"backquote delimits", "HUD_A `x y`\n", "HUD_A", "x y"},
    {"a bar delimits outside menu keys", "HUD_BAR |Attack|Defend|\n", "HUD_BAR", "Attack"},
    {"a menu text keeps its bars", "MENU_GEN_ORDERS |Attack|Defend|\n", "MENU_GEN_ORDERS", "|Attack|Defend|"},
    {"an unclosed delimiter runs to the line end", "HUD_A \"open text  \n", "HUD_A", "open text  "},
    {"an empty value is an empty text", "HUD_A \n", "HUD_A", ""},
    {"a tab does not end the key", "HUD\tA text\n", "HUD\tA", "text"},
    {"a backslash before another character is kept", "HUD_A a\\b\n", "HUD_A", "a\\b"},
    {"a backslash before the line break joins lines", "HUD_A first \\\nsecond\n", "HUD_A", "first second"},
    {"braces drop a run", "HUD_A Text {note} more\n", "HUD_A", "Text  more"},
    {"nested braces drop the whole run", "HUD_A a{b{c}d}e\n", "HUD_A", "ae"},
    {"a run ended by the line break joins the next line", "HUD_A Text {note\nmore\n", "HUD_A", "Text more"},
    {"a closing brace outside a run is text", "HUD_A a}b\n", "HUD_A", "a}b"},
};

TEST_F(TextTableTest, LineRulesHoldForLfAndCrLf)
{
    for (const LineCase& c : line_cases) {
        for (const bool crlf : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (crlf ? " (CR LF)" : " (LF)"));
            load(crlf ? with_crlf(c.file) : std::string(c.file));
            // The expected text is the same for both line endings, so no carriage return may
            // survive, not even behind an unclosed delimiter that keeps its blanks.
            EXPECT_STREQ(text_lookup(c.key), c.text);
            // Many rows share the key HUD_A; without this, a row that stored nothing could be
            // answered by the text of the row before.
            text_table_free();
        }
    }
}

TEST_F(TextTableTest, IgnoredLinesAddNoEntry)
{
    const char* const ignored[] = {"#HUD_A comment\n", " HUD_A indented\n", "\tHUD_A indented\n", "\n",
                                   "HUD_A\n" /* no space, so no text */};
    for (const char* file : ignored) {
        SCOPED_TRACE(file);
        load(file);
        EXPECT_EQ(text_tree_root, nullptr);
    }
}

TEST_F(TextTableTest, MissingKeyReturnsTheSamePointer)
{
    load("HUD_A a\n");
    // An array of its own, so the comparison is by address: the caller's pointer itself must come
    // back, from a filled table and from an empty one.
    const char key[] = "HUD_B";
    EXPECT_EQ(text_lookup(key), key);
    text_table_free();
    EXPECT_EQ(text_lookup(key), key);
}

// An entry is stored when its line break is reached, so a language file has to end with one.
TEST_F(TextTableTest, LastLineWithoutLineBreakIsLost)
{
    load("HUD_A one\nHUD_B two");
    EXPECT_STREQ(text_lookup("HUD_A"), "one");
    EXPECT_STREQ(text_lookup("HUD_B"), "HUD_B");
}

// Merging ignores case but lookup does not: "HUD_Y four" replaces the text of Hud_Y, and the key
// stays findable under its first spelling alone.
TEST_F(TextTableTest, RepeatedKeyKeepsFirstSpellingAndLaterText)
{
    load("HUD_X one\nHUD_X two\nHud_Y three\nHUD_Y four\n");
    EXPECT_STREQ(text_lookup("HUD_X"), "two");
    EXPECT_STREQ(text_lookup("Hud_Y"), "four");
    // Lookups compare bytes, so the later spelling is not a key of its own.
    EXPECT_STREQ(text_lookup("HUD_Y"), "HUD_Y");
}

TEST_F(TextTableTest, SecondFileMergesIntoTable)
{
    load("HUD_A a1\nHUD_B b1\n");
    load("HUD_B b2\nHUD_C c2\n");
    EXPECT_STREQ(text_lookup("HUD_A"), "a1");
    EXPECT_STREQ(text_lookup("HUD_B"), "b2");
    EXPECT_STREQ(text_lookup("HUD_C"), "c2");
}

TEST_F(TextTableTest, MissingFileLeavesTableAsItWasAndIsNamed)
{
    load("HUD_A a\n");
    const test_support::CapturedDebugLog log(0);
    const std::string absent = (dir_.path() / "absent.lng").string();
    EXPECT_EQ(text_table_load_file(absent.c_str()), 1);
    EXPECT_STREQ(text_lookup("HUD_A"), "a");
    EXPECT_EQ(log.text(), "File not found: " + absent + "\n");
}

// The small sizes cover the uneven splits of the tree, and the shuffle makes the result
// independent of file order. The numbers all have four digits, so byte order equals numeric order.
TEST_F(TextTableTest, EveryKeyIsFoundWhateverTheTableSize)
{
    std::mt19937 shuffle(7);
    for (int size = 1; size <= 40; ++size) {
        std::vector<std::string> keys;
        for (int i = 0; i < size; ++i)
            keys.push_back("KEY_" + std::to_string(1000 + i));
        std::shuffle(keys.begin(), keys.end(), shuffle);
        std::string file;
        for (const std::string& key : keys)
            file += key + " text of " + key + "\n";
        load(file);
        for (const std::string& key : keys)
            ASSERT_EQ(text_lookup(key.c_str()), "text of " + key) << "table of " << size;
        // KEY_0 sorts before each stored key and KEY_9999 after, so these searches run off either
        // end of the tree.
        EXPECT_STREQ(text_lookup("KEY_0"), "KEY_0");
        EXPECT_STREQ(text_lookup("KEY_9999"), "KEY_9999");
        text_table_free();
    }
}

TEST_F(TextTableTest, TreeRootSitsWhereTheBalanceRulePutsIt)
{
    struct Shape {
        int size;
        const char* root;
    };
    // Keys K0..K(n-1): the root is entry (n - 2) / 2 from 4 entries on, the middle of three and
    // the first of two.
    for (const Shape& shape : {Shape{1, "K0"}, Shape{2, "K0"}, Shape{3, "K1"}, Shape{4, "K1"}, Shape{5, "K1"},
                               Shape{6, "K2"}, Shape{9, "K3"}}) {
        std::string file;
        // Written in descending order, so the expected root is right only if the load sorts the
        // keys. For nine entries it is (9 - 2) / 2 = 3, that is K3.
        for (int i = shape.size - 1; i >= 0; --i)
            file += "K" + std::to_string(i) + " v\n";
        load(file);
        ASSERT_NE(text_tree_root, nullptr);
        EXPECT_STREQ(text_tree_root->key, shape.root) << "table of " << shape.size;
        text_table_free();
    }
}

TEST_F(TextTableTest, TwoEntriesHangTheSecondToTheRight)
{
    load("K1 b\nK0 a\n");
    ASSERT_NE(text_tree_root, nullptr);
    EXPECT_EQ(text_tree_root->prev_or_left, nullptr);
    ASSERT_NE(text_tree_root->next_or_right, nullptr);
    EXPECT_STREQ(text_tree_root->next_or_right->key, "K1");
}

TEST_F(TextTableTest, LongLineIsCutToTheLineLimit)
{
    const std::string text(3000, 'x');
    load("HUD_LONG " + text + "\nHUD_NEXT after\n");
    // The limit covers the whole line: "HUD_LONG " takes 9 characters and the text gets what is
    // left. The excess is skipped up to the line break, so the next line is still read as a line
    // of its own.
    EXPECT_EQ(std::string(text_lookup("HUD_LONG")), std::string(text_line_max - 9, 'x'));
    EXPECT_STREQ(text_lookup("HUD_NEXT"), "after");
}

// The open run takes the rest of the file, and without a line break the entry is never stored;
// lines before it are kept.
TEST_F(TextTableTest, EndOfFileInsideSkippedRunLosesTheLine)
{
    load("HUD_A a\nHUD_B b {never closed");
    EXPECT_STREQ(text_lookup("HUD_A"), "a");
    EXPECT_STREQ(text_lookup("HUD_B"), "HUD_B");
}

TEST_F(TextTableTest, ManyOpenBracesDoNotExhaustTheStack)
{
    // One level of recursion per brace would need 200000 frames here.
    load("HUD_A a" + std::string(200000, '{') + std::string(200000, '}') + "\nHUD_B b\n");
    EXPECT_STREQ(text_lookup("HUD_A"), "a");
    EXPECT_STREQ(text_lookup("HUD_B"), "b");
}

TEST(TextTableLanguage, LoadsLanguageFileBelowWorkingDirectory)
{
    test_support::TempDir dir;
    dir.write("data/LANGUAGE.LNG", "PLEASE_WAIT Please wait\r\n");
    test_support::ScopedWorkingDir cwd(dir.path());
    // This suite has no fixture, so it resets the tree itself before loading and frees the table
    // at the end.
    text_tree_reset();
    load_language();
    EXPECT_STREQ(text_lookup("PLEASE_WAIT"), "Please wait");
    text_table_free();
}

TEST(TextTableLanguageDeathTest, MissingLanguageFileIsFatal)
{
    test_support::TempDir dir;
    test_support::ScopedWorkingDir cwd(dir.path());
    // The path is relative, and the empty directory guarantees that the file is absent. The exit
    // status is 255 here, unlike the 1 of a failed load_connect.
    EXPECT_EXIT(load_language(), ::testing::ExitedWithCode(255), "Cannot load data/LANGUAGE.LNG");
}

}  // namespace
