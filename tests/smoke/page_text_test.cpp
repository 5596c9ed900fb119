// The smoke tests' reading of text from a frame: a row read with the characters learnt so far may
// show a text when its learnt characters stand in place and each run of others reads as '?'.
#include <gtest/gtest.h>

#include <string>

#include "support/page_text.h"

namespace {

// Glyphs that no two characters share: one pixel high, widths two apart.
test_support::TextRow page_text_row(size_t count)
{
    test_support::TextRow row;
    for (size_t i = 0; i < count; ++i) {
        const size_t width = 1 + 2 * i;
        row.push_back({width, 1, std::vector<bool>(width, true)});
    }
    return row;
}

TEST(PageText, ARowMayShowATextWhoseUnlearntCharactersReadAsQuestionMarks)
{
    test_support::GlyphAlphabet alphabet;
    ASSERT_TRUE(alphabet.learn(page_text_row(5), "TER/M"));
    struct Case {
        const char* read;
        const char* text;
        bool may_show;
    };
    const Case cases[] = {
        {"TER/M", "TER/M", true},
        {"TER/M", "TE R/M", true},  // blanks are left out
        {"TER/M??", "TER/MIL", true},
        {"TER/M?", "TER/MIL", true},  // touching characters are cut as one glyph
        {"TER/M", "TER/MIL", false},
        {"TER/M???", "TER/MIL", false},
        {"?ER", "XER", true},
        {"ER", "XER", false},
        {"TE?", "TER", false},  // a learnt character must stand in place
        {"?R/?", "XR/Y", true},
        {"?R??", "XR/Y", false},  // a learnt '/' is itself, not any character
        {"", "", true},
        {"?", "", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(alphabet.may_show(c.read, c.text), c.may_show) << c.read << " for " << c.text;
}

}  // namespace
