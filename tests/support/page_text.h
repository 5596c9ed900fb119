// Text a HUD page shows, read back from a dumped frame. The game draws each character from one
// cell of its font atlas at whole pixels, so a character lights the same pixels wherever it
// stands: the reader learns the characters from text the test knows (a page's labels) and reads
// other text by them.
#pragma once

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "support/frame_picture.h"

namespace test_support {

// A rectangle of the frame, right and bottom excluded.
struct FrameArea {
    size_t left, top, right, bottom;
};

// The lit pixels of one character within their bounding box, row by row.
struct TextGlyph {
    size_t width = 0;
    size_t height = 0;
    std::vector<bool> lit;
};

// A line of text: its characters left to right, blanks left out.
using TextRow = std::vector<TextGlyph>;

// The lines of text within the area, top first: runs of pixel rows holding lit pixels, cut into
// characters at the columns holding none.
std::vector<TextRow> text_rows(const FramePixels& pixels, const FrameArea& area);

class GlyphAlphabet {
public:
    // Learns the row's first glyphs as the characters of the text, blanks skipped. False when the
    // row holds fewer glyphs, or a character learnt before looks otherwise here.
    bool learn(const TextRow& row, const std::string& text);

    // The row's characters from the first'th on; '?' for each glyph not learnt.
    std::string read(const TextRow& row, size_t first) const;

    // Whether a row read as `read` may show the text: its learnt characters in place, each run of
    // other characters read as one to as many '?' (characters that touch are cut as one glyph).
    // Blanks are left out.
    bool may_show(const std::string& read, const std::string& text) const;

private:
    const TextGlyph* find(char c) const;

    std::vector<std::pair<char, TextGlyph>> glyphs_;
};

}  // namespace test_support
