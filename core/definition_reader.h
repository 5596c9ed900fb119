// Reading the game's definition files. Two styles exist:
//  - keyword-block files: a line starting with a keyword, `{`, tokens separated by `,` or `;`,
//    the matching `}`; lines whose first non-blank character is `;` are comments. Read by the
//    `Parseable` parsers with the block tokenizer `TextTokenizer`.
//  - line files: one record per line in fixed columns or comma fields, read with `LineFile`.
// Both are protected by the digest line (core/keyed_digest.h); a file whose line does not match
// is refused and the refusal is appended to the data-error log.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/file_layer.h"

// The block tokenizer. It never modifies or copies the text; positions are pointers into one
// NUL-terminated buffer holding the whole file after its digest line.
class TextTokenizer {
public:
    // A line searched for braces is cut after this many characters.
    static constexpr std::size_t line_limit = 255;

    // With a keyword: the position just after the `{` that opens the first block of that keyword
    // at the nesting level of the start position (a line matches when it starts with the keyword,
    // compared without regard to case over the keyword's length). With no keyword (null): the
    // position just after the `}` that closes the block the start position is in. Null when the
    // text is null, at the end of the text, or when the enclosing block closes before a keyword
    // block was found.
    static const char* findBlock(const char* text, const char* keyword);

    // The position after the block the position is in (findBlock with no keyword).
    static const char* nextBlock(const char* position) { return findBlock(position, nullptr); }

    // Reads one token into the buffer (at most capacity - 1 characters, always terminated; a
    // longer token is cut, but consumed whole). Returns the number of characters consumed: the
    // blanks and control characters before it, the token and a `,` or `;` that ends it; 0 when
    // there is no token (null position, end of text, a `}` or an empty field such as ",,").
    // A `}` is never consumed.
    static int readToken(const char* position, char* buffer, std::size_t capacity);

    template <std::size_t N>
    static int readToken(const char* position, char (&buffer)[N])
    {
        return readToken(position, buffer, N);
    }
};

// Calls read(block) with the position just after the `{` of every block of the keyword in the
// enclosing block of text, in file order.
template <typename Reader>
void for_each_block(const char* text, const char* keyword, Reader read)
{
    for (const char* block = TextTokenizer::findBlock(text, keyword); block != nullptr;
         block = TextTokenizer::findBlock(TextTokenizer::nextBlock(block), keyword)) {
        read(block);
    }
}

// Token readers that advance the position past what they read. At the end of a block they give
// an empty field and 0. A real number is read by parse_real and handed over as the float the
// records keep; one beyond the float range reads 0 like any other value that is not finite.
template <std::size_t N>
void next_text_token(const char*& position, char (&field)[N])
{
    position += TextTokenizer::readToken(position, field);
}
int next_int_token(const char*& position);
float next_real_token(const char*& position);

// A parser of one keyword-block family. Objects are destroyed through their own type.
class Parseable {
public:
    // Parses the verified text (NUL-terminated, after the digest line). 0 when done; a parser that
    // refuses a text it cannot hold returns its own non-zero code.
    virtual int parse(const char* text) = 0;

protected:
    Parseable() = default;
    Parseable(const Parseable&) = default;
    Parseable& operator=(const Parseable&) = default;
    ~Parseable() = default;
};

// The block-file loading procedure: opens the file by bare name, verifies its digest line and
// hands the text after it to the parser. -1 when the file does not exist (nothing logged); 1 when
// the digest does not match (refusal_message appended to the data-error log, nothing parsed);
// otherwise the parser's result (0 once parsed).
int load_block_file(const char* file_name, const char* refusal_message, Parseable& parser);

// A line file opened, read and verified whole; its lines are then taken one by one.
class LineFile {
public:
    // Opens the file by bare name and verifies it. 0 when ready; 1 after appending
    // "unable to access NAME" (missing) or "File NAME authenticity verification failed"
    // (digest mismatch) to the data-error log, NAME being the file name upper-cased.
    int open(std::string_view file_name);

    // The next line without its LF or CR LF; false at the end of the text.
    bool nextLine(std::string_view& line);

    // The upper-cased file name, for the loader's own log lines.
    const std::string& upperName() const { return upper_name_; }

private:
    std::string upper_name_;
    std::string text_;
    std::size_t position_ = 0;
};

// Appends "out of memory" to the data-error log (a record table could not be allocated).
void log_out_of_memory();

// Fixed-column and comma-field helpers of the line files. Columns count from 0 at the line's
// first character; a column past the end of the line reads as empty.

// The characters of the line from column `start`, at most `width` of them.
std::string_view line_column(std::string_view line, std::size_t start, std::size_t width);

// Copies text into a fixed field of `capacity` bytes (at most capacity - 1 characters), cuts
// trailing blanks and control characters and terminates it. Returns the length stored.
std::size_t copy_field(std::string_view text, char* field, std::size_t capacity);

template <std::size_t N>
std::size_t copy_field(std::string_view text, char (&field)[N])
{
    return copy_field(text, field, N);
}

// A decimal integer at the start of text: leading blanks and tabs, an optional sign, digits up to
// the first other character. 0 when there are no digits; saturates at the int range.
int parse_decimal(std::string_view text);

// A real number as the C library's strtod reads it: leading white space, an optional sign, digits
// with an optional fraction and exponent ("2.5", "1.5e3", ".5E-2"), also hexadecimal ("0x1p3").
// 0 when the text starts with no number, and 0 for a value that is not finite ("inf", "nan", or
// past the range of a double), so none reaches the game's records.
double parse_real(std::string_view text);

// parse_decimal over the column field of the line.
inline int column_decimal(std::string_view line, std::size_t start,
                          std::size_t width = std::string_view::npos)
{
    return parse_decimal(line_column(line, start, width));
}

// Splits the line at commas into at most fields.size() fields (text after the last one is not
// returned). Returns the number of fields stored; an empty line gives 1 empty field.
std::size_t split_commas(std::string_view line, std::span<std::string_view> fields);
