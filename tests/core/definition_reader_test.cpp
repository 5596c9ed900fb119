/*
 * Pins down the reading rules that the definition loaders build on. For block files, findBlock
 * gives the position just after a block's opening brace, readToken reports how far to advance
 * through its fields, and nextBlock leaves it; for_each_block visits the blocks of one level. For
 * line files, LineFile hands out lines, which the column, comma and number helpers take apart. The
 * tests that open files first store them in a DefinitionFiles and start it, since the loaders find
 * their files and log refusals through it.
 */
#include "core/definition_reader.h"

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/definition_files.h"

namespace {

// One call of readToken: consumed is the number of characters the caller must advance, counting
// blanks and a separator as well as the token.
struct TokenCase {
    const char* what;
    const char* text;
    const char* token;
    int consumed;
};

// In the first case 2 blanks, 9 characters, 2 blanks and the comma make 14. Where no token is
// found the count is 0, even after leading blanks or before a comma, so advancing by the result
// does not move the caller.
TEST(TextTokenizerReadToken, CutsBlanksAndConsumesOnlyCommaOrSemicolon)
{
    const TokenCase cases[] = {
        {"inner blank kept, comma consumed", "  two words  , rest", "two words", 14},
        {"number before brace", "42}", "42", 2},
        {"blanks before brace", "42  }", "42", 4},
        {"semicolon consumed", "\r\n\tword;next", "word", 8},
        {"end of text", "last", "last", 4},
        {"empty field", ",,", "", 0},
        {"closing brace", "  }", "", 0},
        {"nothing left", "", "", 0},
    };
    for (const TokenCase& c : cases) {
        // Filled beforehand to show that the cases without a token still overwrite the buffer.
        char token[32] = "stale";
        EXPECT_EQ(TextTokenizer::readToken(c.text, token), c.consumed) << c.what;
        EXPECT_STREQ(token, c.token) << c.what;
    }
}

// The first call consumes 4 characters and the second 3, which puts p on the brace at offset 7. A
// caller can therefore test for the brace to end its loop.
TEST(TextTokenizerReadToken, BraceIsLeftForTheNextCallWhichReturnsZero)
{
    const char* p = " 7 , 8 }";
    char token[8];
    p += TextTokenizer::readToken(p, token);
    EXPECT_STREQ(token, "7");
    p += TextTokenizer::readToken(p, token);
    EXPECT_STREQ(token, "8");
    EXPECT_EQ(*p, '}');
    EXPECT_EQ(TextTokenizer::readToken(p, token), 0);
}

// Four bytes hold three characters and the terminator. The result is still 9, eight letters and
// the comma, so the next read starts at "z" and not inside the cut token. Null text reads as an
// empty field.
TEST(TextTokenizerReadToken, LongTokenIsCutToTheFieldButConsumedWhole)
{
    char field[4] = {'x', 'x', 'x', 'x'};
    EXPECT_EQ(TextTokenizer::readToken("abcdefgh,z", field), 9);
    EXPECT_STREQ(field, "abc");
    char token[4] = "x";
    EXPECT_EQ(TextTokenizer::readToken(nullptr, token), 0);
    EXPECT_STREQ(token, "");
}

// The offset just after the first `{` found after the marker text.
std::ptrdiff_t after_brace(const std::string& text, const char* marker)
{
    // The marker must occur in the text: for a missing one, npos + 1 wraps round to 0.
    return static_cast<std::ptrdiff_t>(text.find('{', text.find(marker)) + 1);
}

// Turns the pointer into an offset, with -1 for null, so that it compares directly with
// after_brace.
std::ptrdiff_t found(const std::string& text, const char* keyword)
{
    const char* const p = TextTokenizer::findBlock(text.c_str(), keyword);
    return p == nullptr ? -1 : p - text.c_str();
}

// The INNER inside OUTER is one level down and is passed over. The marker "INNER\n{" picks the
// later one, because the nested keyword has a blank before its brace.
TEST(TextTokenizerFindBlock, MatchesOnlyAtTheStartLevel)
{
    const std::string nested = "OUTER {\n  INNER {\n  }\n}\nINNER\n{\n x\n}\n";
    EXPECT_EQ(found(nested, "INNER"), after_brace(nested, "INNER\n{"));

    const std::string longer_word = "  GEARBOX { a }\nGEAR { b }\n";
    // The keyword is compared as a prefix of the line: GEAR already matches at GEARBOX, which
    // comes first.
    EXPECT_EQ(found(longer_word, "GEAR"), after_brace(longer_word, "GEARBOX"));

    const std::string any_case = "\tpower\r\n{\r\n engine, 1, 2;\r\n}\r\n";
    EXPECT_EQ(found(any_case, "POWER"), after_brace(any_case, "power"));
}

TEST(TextTokenizerFindBlock, CommentsAndSemicolonsHideBraces)
{
    // The first line is a comment as a whole, and on the second the semicolon hides the brace
    // after KEY, so the block opens on the third line.
    const std::string hidden = "; KEY {\nKEY ; { not this one\n{ x }\n";
    EXPECT_EQ(found(hidden, "KEY"), after_brace(hidden, "{ x"));

    // A line longer than the finder reads: its brace past the limit is not seen.
    const std::string long_line = "KEY " + std::string(300, 'x') + "{\n{ y }\n";
    EXPECT_EQ(found(long_line, "KEY"), after_brace(long_line, "{ y"));
}

TEST(TextTokenizerFindBlock, MissingKeywordOrEarlyCloseGivesNull)
{
    EXPECT_EQ(TextTokenizer::findBlock(nullptr, "KEY"), nullptr);
    EXPECT_EQ(found("OTHER { a }\n", "KEY"), -1);
    // The enclosing block closes before the keyword.
    EXPECT_EQ(found("a, b\n}\nKEY { c }\n", "KEY"), -1);
    EXPECT_EQ(found("", "KEY"), -1);
}

// nextBlock starts inside a block and steps over the nested INNER pair to just after the brace
// that closes KEY. Once no enclosing brace is left to pass, it gives null, and it accepts null in
// turn.
TEST(TextTokenizerFindBlock, NextBlockSkipsPastTheEnclosingBlock)
{
    const std::string text = "KEY\n{\n a, b;\n INNER { c }\n}\nKEY { d }\n";
    const char* const first = TextTokenizer::findBlock(text.c_str(), "KEY");
    ASSERT_NE(first, nullptr);
    const char* const after = TextTokenizer::nextBlock(first);
    EXPECT_EQ(after - text.c_str(), static_cast<std::ptrdiff_t>(text.find("}\nKEY") + 1));
    const char* const second = TextTokenizer::findBlock(after, "KEY");
    char token[8];
    TextTokenizer::readToken(second, token);
    EXPECT_STREQ(token, "d");
    EXPECT_EQ(TextTokenizer::nextBlock(TextTokenizer::nextBlock(second)), nullptr);
}

// The 9 lies a level deeper, inside Q, and is not visited. The unmatched closing brace ends the
// level, so the 4 after it is not reached either.
TEST(ForEachBlock, VisitsRepeatedBlocksOfOneLevelInOrder)
{
    const std::string text = "P { 1 }\nQ { P { 9 } }\nP\n{\n 2;\n}\nP { 3 }\n}\nP { 4 }\n";
    std::vector<int> seen;
    for_each_block(text.c_str(), "P", [&](const char* block) { seen.push_back(next_int_token(block)); });
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}

class RecordingParser final : public Parseable {
public:
    int parse(const char* text) override
    {
        // Copied, so the test can compare the text after the load has returned.
        texts.emplace_back(text);
        return 0;
    }
    std::vector<std::string> texts;
};

// The results tell the cases apart: -1 for a missing file, 1 for a failed digest, 0 for a parsed
// one. The parser must not be called unless the digest matches.
TEST(LoadBlockFile, MissingIsSilentDamagedIsLoggedGoodIsParsed)
{
    test_support::DefinitionFiles files;
    files.sign("defs/good.ini", "KEY { 1 }\r\n");
    files.raw("bad.ini", std::string(32, '0') + "\nKEY { 1 }\n");
    files.raw("short.ini", "0123");
    ASSERT_TRUE(files.start());
    RecordingParser parser;

    EXPECT_EQ(load_block_file("missing.ini", "File MISSING.INI authenticity verification failed", parser), -1);
    EXPECT_EQ(files.dataErrors(), "");

    EXPECT_EQ(load_block_file("bad.ini", "File Bad.INI authenticity verification failed", parser), 1);
    EXPECT_EQ(load_block_file("short.ini", "File Short.INI authenticity verification failed", parser), 1);
    EXPECT_EQ(files.dataErrors(),
              "File Bad.INI authenticity verification failed\nFile Short.INI authenticity verification failed\n");
    EXPECT_TRUE(parser.texts.empty());

    // The file was stored as "defs/good.ini", so the lookup ignores folder and case. The parser
    // gets the content without the digest line and with its CR LF kept.
    EXPECT_EQ(load_block_file("GOOD.INI", "unused", parser), 0);
    EXPECT_EQ(parser.texts, std::vector<std::string>{"KEY { 1 }\r\n"});
}

// Unlike load_block_file, open returns 1 for a missing file too and logs it. After a refusal
// nextLine has nothing to give.
TEST(LineFile, RefusalsAreLoggedWithTheUpperCaseName)
{
    test_support::DefinitionFiles files;
    files.raw("systems.ini", std::string(32, 'A') + "\nline\n");
    ASSERT_TRUE(files.start());
    LineFile file;
    EXPECT_EQ(file.open("lbases.ini"), 1);
    EXPECT_EQ(file.open("systems.ini"), 1);
    EXPECT_EQ(files.dataErrors(),
              "unable to access LBASES.INI\nFile SYSTEMS.INI authenticity verification failed\n");
    std::string_view line;
    EXPECT_FALSE(file.nextLine(line));
}

// An empty line counts as a line, and the last one is returned even without a line end.
TEST(LineFile, LinesEndAtLfOrCrLf)
{
    test_support::DefinitionFiles files;
    files.sign("navdata.ini", "one\r\ntwo\n\nthree");
    ASSERT_TRUE(files.start());
    LineFile file;
    ASSERT_EQ(file.open("navdata.ini"), 0);
    std::vector<std::string> lines;
    for (std::string_view line; file.nextLine(line);)
        lines.emplace_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "two", "", "three"}));
    EXPECT_EQ(file.upperName(), "NAVDATA.INI");
}

// Reading stops at the first character that is not part of the number. Text without digits gives
// 0, and values past the int range are clamped to its limits.
TEST(LineFields, NumbersReadLikeTheFileFormatsExpect)
{
    struct Case {
        const char* text;
        int value;
    };
    const Case cases[] = {
        {"  42x", 42}, {"-7", -7}, {"+5", 5}, {"", 0}, {"abc", 0}, {"\t12 34", 12}, {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parse_decimal(c.text), c.value) << c.text;

    // The arguments after the text are the start column and the width; without a width the rest of
    // the line is read, and a start past the end gives 0.
    EXPECT_EQ(column_decimal("abc123456", 3, 3), 123);
    EXPECT_EQ(column_decimal("abc  7", 3), 7);
    EXPECT_EQ(column_decimal("short", 30), 0);
}

// Out of range reals become 0 instead of being clamped as integers are. Hexadecimal is read as
// strtod does: 0x1p3 is 1 times 2 to the power 3, or 8.
TEST(LineFields, RealsReadLikeStrtodAndNeverAsInfinityOrNan)
{
    struct Case {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {" 2.5", 2.5},
        {"-0.25x", -0.25},
        {"x", 0.0},
        {"", 0.0},
        {"1.5e3", 1500.0},
        {"2.5E-2", 0.025},
        {"-1e+2,", -100.0},
        {"+4", 4.0},
        {" \t\r\n7.5", 7.5},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e", 1.0},      // an exponent without digits is not part of the number
        {"2e+x", 2.0},
        {"0x1p3", 8.0},
        {"+-1", 0.0},
        {"- 1", 0.0},
        {"e5", 0.0},
        {"inf", 0.0},
        {"-Infinity", 0.0},
        {"nan", 0.0},
        {"1e999", 0.0},   // past the range of a double
        {"-1e999", 0.0},
        {"1e-999", 0.0},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(parse_real(c.text), c.value) << '"' << c.text << '"';
}

// 1e39 fits a double but not a float, so the range is checked again for the narrower type. At the
// closing brace the result is 0 and p stays put.
TEST(NextRealToken, ReadsEachFieldAsAFloatAndZeroPastTheFloatRange)
{
    const char* p = " 1.5e3, -2E-1; 3.4e38, 1e39, -1e39, nan }";
    const float expected[] = {1500.0f, -0.2f, 3.4e38f, 0.0f, 0.0f, 0.0f};
    for (const float value : expected)
        EXPECT_FLOAT_EQ(next_real_token(p), value);
    EXPECT_EQ(*p, '}');
    EXPECT_FLOAT_EQ(next_real_token(p), 0.0f);
}

TEST(LineFields, FixedFieldsAreBoundedAndTrimmed)
{
    char field[6];
    // No terminator is left in the buffer, so the comparison below depends on copy_field writing
    // one.
    std::memset(field, 'x', sizeof field);
    EXPECT_EQ(copy_field("abcdefghij", field), 5u);
    EXPECT_STREQ(field, "abcde");
    EXPECT_EQ(copy_field("ab  \r", field), 2u);
    EXPECT_STREQ(field, "ab");
    EXPECT_EQ(line_column("0123456789", 8, 5), "89");
    EXPECT_EQ(line_column("0123", 9, 5), "");

    std::string_view fields[3];
    // The array's size limits the split: the third field is "c", not "c,d", and the rest is
    // dropped. An empty line still counts as one empty field.
    EXPECT_EQ(split_commas("a,b,c,d", fields), 3u);
    EXPECT_EQ(fields[2], "c");
    EXPECT_EQ(split_commas("", fields), 1u);
    EXPECT_EQ(fields[0], "");
}

}  // namespace
