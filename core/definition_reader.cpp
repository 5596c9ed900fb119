/*
 * Reads text data files in two layouts: nested brace blocks with delimited tokens, and plain lines
 * cut into columns or comma fields. Both loaders read the whole file, check its digest and use
 * only the text from the offset the check returns. Block parsers find a position with findBlock
 * and then step through it with readToken or the next_ functions, which advance the caller's
 * pointer. The number parsers share one policy: text without a number gives 0, and integers out of
 * range are clamped.
 */
#include "core/definition_reader.h"

#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/data_error_log.h"
#include "core/keyed_digest.h"

namespace {

// Control characters are skipped before lines and tokens; bytes of 128 and above are text
// (letters of the game's code page).
bool is_control(char c)
{
    // Plain char may be signed; without the cast, bytes of 128 and above would be negative and
    // count as control characters.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7F;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// A line break is not in this list, so a token may run over several lines until a delimiter comes.
bool is_token_end(char c)
{
    return c == '\0' || c == ',' || c == ';' || c == '}';
}

bool is_line_end(char c)
{
    return c == '\0' || c == '\n' || c == '\r';
}

// A prefix test that ignores case: the key "SHIP" also matches a line starting with "SHIPYARD".
bool starts_with_key(const char* line, const char* line_end, const char* key)
{
    for (; *key != '\0'; ++key, ++line) {
        if (line == line_end)
            return false;
        if (std::toupper(static_cast<unsigned char>(*line)) != std::toupper(static_cast<unsigned char>(*key)))
            return false;
    }
    return true;
}

}  // namespace

// Returns the position just after the "{" of the block named by keyword, or null. Depth counts
// from the starting position, so a search begun inside a block sees its direct children at depth 0
// and ends at the block's own "}". With a null keyword the result is the position after that "}",
// which is how a caller leaves a block. In "A { B { 1 } }", searching for "A" and then for "B"
// from the result ends just before " 1".
const char* TextTokenizer::findBlock(const char* text, const char* keyword)
{
    if (text == nullptr)
        return nullptr;
    // ";" can never match: comment lines are skipped before the test.
    const char* key = keyword != nullptr ? keyword : ";";
    int depth = 0;
    bool matched = false;
    const char* p = text;
    while (*p != '\0') {
        // Line breaks are control characters too, so this also passes over empty lines.
        while (*p != '\0' && is_control(*p))
            ++p;
        if (*p == '\0')
            break;
        const char* line_end = p;
        while (!is_line_end(*line_end))
            ++line_end;
        const char* const next_line = line_end;
        // Only the part within line_limit is examined, so braces beyond it are not counted;
        // next_line still points to the true end of the line.
        if (static_cast<std::size_t>(line_end - p) > line_limit)
            line_end = p + line_limit;
        const char* q = p;
        p = next_line;
        while (q != line_end && is_blank(*q))
            ++q;
        if (q == line_end || *q == ';')
            continue;
        // Keywords count only at the start of a line and outside nested blocks. The match is
        // remembered, so the "{" may stand on a later line.
        if (depth == 0 && starts_with_key(q, line_end, key))
            matched = true;
        for (; q != line_end && *q != ';'; ++q) {
            if (*q == '{')
                ++depth;
            else if (*q == '}')
                --depth;
            else
                continue;
            if (matched && depth == 1)
                return q + 1;
            // The enclosing block has closed: a named search has failed, while a search without a
            // keyword has found its end.
            if (depth < 0)
                return keyword != nullptr ? nullptr : q + 1;
        }
    }
    return nullptr;
}

// Returns how many characters to advance. For " 12 , 7" the token is "12" and the result 5, past
// the comma. An empty token returns 0, so the position does not move, and a caller's loop needs
// its own way to stop.
int TextTokenizer::readToken(const char* position, char* buffer, std::size_t capacity)
{
    if (capacity > 0)
        buffer[0] = '\0';
    if (position == nullptr)
        return 0;
    const char* p = position;
    while (*p != '\0' && (is_control(*p) || *p == ' '))
        ++p;
    const char* const start = p;
    while (!is_token_end(*p))
        ++p;
    if (p == start)
        return 0;
    const char* end = p;
    while (end != start && (is_control(end[-1]) || end[-1] == ' '))
        --end;
    if (capacity > 0) {
        std::size_t length = static_cast<std::size_t>(end - start);
        // A token too long for the buffer is cut, but the return value still covers all of it, so
        // the next read starts at the next token.
        if (length > capacity - 1)
            length = capacity - 1;
        std::memcpy(buffer, start, length);
        buffer[length] = '\0';
    }
    // "}" is left in place, so that the caller or findBlock can still see the end of the block.
    if (*p == ',' || *p == ';')
        ++p;
    return static_cast<int>(p - position);
}

int next_int_token(const char*& position)
{
    char token[64];
    position += TextTokenizer::readToken(position, token);
    return parse_decimal(token);
}

float next_real_token(const char*& position)
{
    char token[64];
    position += TextTokenizer::readToken(position, token);
    const double value = parse_real(token);
    // Past the float range the records would hold an infinity.
    return std::fabs(value) <= std::numeric_limits<float>::max() ? static_cast<float>(value) : 0.0f;
}

// Returns -1 when the file cannot be opened, which is not logged here, 1 when reading or the
// digest check fails, and otherwise the parser's own result.
int load_block_file(const char* file_name, const char* refusal_message, Parseable& parser)
{
    VfsFile file(file_name);
    if (!file.isOpen())
        return -1;
    const auto bytes = file.readAll();
    const int offset = bytes ? digest_verify_buffer(*bytes) : -1;
    if (offset < 0) {
        log_fatal_error(refusal_message);
        return 1;
    }
    // The parsers read a NUL-terminated text; a NUL inside the file simply ends it early.
    const std::string text(reinterpret_cast<const char*>(bytes->data()) + offset, bytes->size() - offset);
    // The text lives only until this function returns, so a parser has to copy what it keeps.
    return parser.parse(text.c_str());
}

int LineFile::open(std::string_view file_name)
{
    // Cleared before anything can fail, so after a failed open nextLine returns false at once.
    text_.clear();
    position_ = 0;
    VfsFile file(file_name);
    upper_name_ = file.name();
    if (!file.isOpen()) {
        log_fatal_error("unable to access " + upper_name_);
        return 1;
    }
    const auto bytes = file.readAll();
    const int offset = bytes ? digest_verify_buffer(*bytes) : -1;
    if (offset < 0) {
        log_fatal_error("File " + upper_name_ + " authenticity verification failed");
        return 1;
    }
    text_.assign(reinterpret_cast<const char*>(bytes->data()) + offset, bytes->size() - offset);
    return 0;
}

// The line is a view into text_ and is valid until the next open. "a\r\nb\n" yields "a" and "b";
// the final line break adds no empty line, though empty lines in between are returned.
bool LineFile::nextLine(std::string_view& line)
{
    if (position_ >= text_.size())
        return false;
    const std::string_view rest = std::string_view(text_).substr(position_);
    const std::size_t feed = rest.find('\n');
    line = rest.substr(0, feed);
    position_ = feed == std::string_view::npos ? text_.size() : position_ + feed + 1;
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

void log_out_of_memory()
{
    log_fatal_error("out of memory");
}

std::string_view line_column(std::string_view line, std::size_t start, std::size_t width)
{
    // substr throws when start lies beyond the end, so a short line has to be caught here; a width
    // past the end is simply cut.
    if (start >= line.size())
        return {};
    return line.substr(start, width);
}

std::size_t copy_field(std::string_view text, char* field, std::size_t capacity)
{
    if (capacity == 0)
        return 0;
    // Cuts before trimming, so blanks exposed by the cut go as well: "AB CD" with a capacity of 4
    // becomes "AB " and then "AB", length 2.
    std::size_t length = text.size() < capacity - 1 ? text.size() : capacity - 1;
    while (length > 0 && (is_control(text[length - 1]) || text[length - 1] == ' '))
        --length;
    if (length > 0)
        std::memcpy(field, text.data(), length);
    field[length] = '\0';
    return length;
}

int parse_decimal(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        // Stops growing once past INT_MAX, so a long run of digits cannot overflow value.
        // "-2147483648" reaches 2147483648 and is negated to exactly INT_MIN.
        if (value <= INT_MAX)
            value = value * 10 + (text[i] - '0');
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

double parse_real(std::string_view text)
{
    // strtod needs a terminated text; the game never leaves the "C" locale, so '.' is the point.
    const std::string terminated(text);
    const double value = std::strtod(terminated.c_str(), nullptr);
    return std::isfinite(value) ? value : 0.0;
}

// Fields are untrimmed views into line. "a,,b" gives three fields with an empty one in the middle,
// and an empty line gives one empty field. When fields is full the rest is dropped: "a,b,c" into
// two gives "a" and "b".
std::size_t split_commas(std::string_view line, std::span<std::string_view> fields)
{
    std::size_t count = 0;
    while (count < fields.size()) {
        const std::size_t comma = line.find(',');
        fields[count++] = line.substr(0, comma);
        if (comma == std::string_view::npos)
            break;
        line.remove_prefix(comma + 1);
    }
    return count;
}
