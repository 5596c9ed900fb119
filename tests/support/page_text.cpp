/*
 * Cuts the lit pixels of a frame area into lines and glyphs, then matches those glyphs against
 * ones learnt from known text. text_rows finds runs of lit pixel rows, and each run is split at
 * its dark columns by row_glyphs. GlyphAlphabet must learn before it can read: an unlearnt glyph
 * comes out as '?', and may_show judges whether such a partly read row fits an expected text.
 * Glyph comparison allows small differences, so both learning and reading rest on same_glyph.
 */
#include "support/page_text.h"

#include <algorithm>

namespace test_support {

namespace {

// Text is drawn bright over the displays' dark backgrounds.
bool page_text_lit(const FramePixels& pixels, size_t x, size_t y)
{
    const unsigned char* const p = pixels.at(x, y);
    return p[0] > 150 || p[1] > 150 || p[2] > 150;
}

// A character's edge pixels are blended over what lies behind it (the background or a shadow), so
// a few may fall either side of the threshold; one that does at the character's side or top or
// bottom widens or heightens its box by one.
constexpr size_t glyph_tolerance = 2;

// Positions outside the box count as unlit, which lets glyphs of different sizes, or shifted
// against each other, be compared pixel by pixel.
bool glyph_lit_at(const TextGlyph& glyph, long x, long y)
{
    const auto width = static_cast<long>(glyph.width);
    if (x < 0 || y < 0 || x >= width || y >= static_cast<long>(glyph.height))
        return false;
    return glyph.lit[static_cast<size_t>(y * width + x)];
}

// The pixels in which the two differ with b's box placed at (dx, dy) in a's.
size_t glyph_difference(const TextGlyph& a, const TextGlyph& b, long dx, long dy)
{
    size_t differing = 0;
    // The loops cover the union of both boxes, so pixels lit in only one of them count too. A
    // negative dx or dy starts the scan left of or above a's box.
    const long right = std::max(static_cast<long>(a.width), static_cast<long>(b.width) + dx);
    const long bottom = std::max(static_cast<long>(a.height), static_cast<long>(b.height) + dy);
    for (long y = std::min(0L, dy); y < bottom; ++y)
        for (long x = std::min(0L, dx); x < right; ++x)
            differing += glyph_lit_at(a, x, y) != glyph_lit_at(b, x - dx, y - dy);
    return differing;
}

bool same_glyph(const TextGlyph& a, const TextGlyph& b)
{
    const long wider = static_cast<long>(a.width) - static_cast<long>(b.width);
    const long taller = static_cast<long>(a.height) - static_cast<long>(b.height);
    if (wider < -1 || wider > 1 || taller < -1 || taller > 1)
        return false;
    // The extra column or row may be at either side, so b is tried flush with both edges. With a 7
    // wide and b 6 wide, wider is 1 and b is placed at dx 0 and 1; with the widths swapped, at 0
    // and -1. Equal sizes just repeat the same placement.
    for (const long dx : {0L, wider})
        for (const long dy : {0L, taller})
            if (glyph_difference(a, b, dx, dy) <= glyph_tolerance)
                return true;
    return false;
}

bool column_lit(const FramePixels& pixels, size_t x, size_t top, size_t bottom)
{
    for (size_t y = top; y < bottom; ++y)
        if (page_text_lit(pixels, x, y))
            return true;
    return false;
}

// The glyph in columns [left, right) of the line [top, bottom), cut to its lit rows.
TextGlyph glyph_at(const FramePixels& pixels, size_t left, size_t right, size_t top, size_t bottom)
{
    // Starts inverted so that the first lit pixel sets both bounds. The range must hold a lit
    // pixel, or the height below would wrap round; row_glyphs passes only columns that have one.
    size_t first = bottom;
    size_t last = top;
    for (size_t y = top; y < bottom; ++y)
        for (size_t x = left; x < right; ++x)
            if (page_text_lit(pixels, x, y)) {
                first = std::min(first, y);
                last = y;
            }
    TextGlyph glyph;
    glyph.width = right - left;
    glyph.height = last + 1 - first;
    for (size_t y = first; y <= last; ++y)
        for (size_t x = left; x < right; ++x)
            glyph.lit.push_back(page_text_lit(pixels, x, y));
    return glyph;
}

TextRow row_glyphs(const FramePixels& pixels, const FrameArea& area, size_t top, size_t bottom)
{
    TextRow row;
    size_t x = area.left;
    while (x < area.right) {
        if (!column_lit(pixels, x, top, bottom)) {
            ++x;
            continue;
        }
        const size_t left = x;
        // Characters with no dark column between them stay together as one glyph.
        while (x < area.right && column_lit(pixels, x, top, bottom))
            ++x;
        row.push_back(glyph_at(pixels, left, x, top, bottom));
    }
    return row;
}

bool line_lit(const FramePixels& pixels, const FrameArea& area, size_t y)
{
    for (size_t x = area.left; x < area.right; ++x)
        if (page_text_lit(pixels, x, y))
            return true;
    return false;
}

}  // namespace

std::vector<TextRow> text_rows(const FramePixels& pixels, const FrameArea& area)
{
    std::vector<TextRow> rows;
    // An area reaching past the frame gives no rows, which keeps the pixel reads below inside the
    // picture.
    if (area.right > pixels.width || area.bottom > pixels.height)
        return rows;
    size_t y = area.top;
    while (y < area.bottom) {
        if (!line_lit(pixels, area, y)) {
            ++y;
            continue;
        }
        const size_t top = y;
        while (y < area.bottom && line_lit(pixels, area, y))
            ++y;
        rows.push_back(row_glyphs(pixels, area, top, y));
    }
    return rows;
}

// Glyphs beyond the end of the text are ignored. On a false return, the characters added before
// the mismatch stay learnt.
bool GlyphAlphabet::learn(const TextRow& row, const std::string& text)
{
    size_t next = 0;
    for (const char c : text) {
        if (c == ' ')
            continue;
        if (next == row.size())
            return false;
        const TextGlyph& glyph = row[next++];
        if (const TextGlyph* const known = find(c)) {
            if (!same_glyph(*known, glyph))
                return false;
        } else {
            glyphs_.emplace_back(c, glyph);
        }
    }
    return true;
}

std::string GlyphAlphabet::read(const TextRow& row, size_t first) const
{
    std::string text;
    for (size_t i = first; i < row.size(); ++i) {
        // The first match in learning order wins when two learnt characters look alike within the
        // tolerance.
        const auto known = std::find_if(glyphs_.begin(), glyphs_.end(),
            [&](const std::pair<char, TextGlyph>& entry) { return same_glyph(entry.second, row[i]); });
        text += known != glyphs_.end() ? known->first : '?';
    }
    return text;
}

bool GlyphAlphabet::may_show(const std::string& read, const std::string& text) const
{
    // reach[i]: the text taken so far may read as the first i characters of `read`.
    std::vector<char> reach(read.size() + 1, 0);
    std::vector<char> next(read.size() + 1, 0);
    reach[0] = 1;
    size_t unknown = 0;
    // Applies the pending run of unlearnt characters to reach. With A and B learnt, the text
    // "AxyB" and the read "A?B", reach holds only 1 after A; the run of two then reaches 2, as the
    // B stops it, and B moves that to 3, the full length. Read as "AB", no position survives the
    // run, so the answer is false.
    const auto close_unknown = [&] {
        if (unknown == 0)
            return;
        std::fill(next.begin(), next.end(), 0);
        for (size_t i = 0; i < read.size(); ++i) {
            if (reach[i] == 0)
                continue;
            // One to `unknown` question marks from i on.
            for (size_t end = i + 1; end <= std::min(i + unknown, read.size()) && read[end - 1] == '?'; ++end)
                next[end] = 1;
        }
        reach.swap(next);
        unknown = 0;
    };
    for (const char c : text) {
        if (c == ' ')
            continue;
        if (find(c) == nullptr) {
            ++unknown;
            continue;
        }
        close_unknown();
        // Runs downwards so that reach[i - 1] still holds the value from before this character.
        for (size_t i = read.size(); i > 0; --i)
            reach[i] = reach[i - 1] != 0 && read[i - 1] == c ? 1 : 0;
        reach[0] = 0;
    }
    // A text may end in unlearnt characters, whose run is still pending here.
    close_unknown();
    return reach[read.size()] != 0;
}

const TextGlyph* GlyphAlphabet::find(char c) const
{
    const auto known = std::find_if(glyphs_.begin(), glyphs_.end(),
        [&](const std::pair<char, TextGlyph>& entry) { return entry.first == c; });
    return known != glyphs_.end() ? &known->second : nullptr;
}

}  // namespace test_support
