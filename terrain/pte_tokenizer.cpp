/*
 * Turns the text of a definition file into tokens, one line at a time, for the section readers.
 * pte_open_definition_file loads the text, pte2SkipTo moves the stream past a section header, and
 * pte_section_line then runs the lines through pte2Tokenize until the end header. The tokens live
 * in one shared global table, so the pte_token_ readers and pte_has_tokens speak of the last
 * tokenized line, and a caller must take its values before reading on. Text cut or refused is
 * logged and reading continues; a file that cannot be read ends the program.
 */
#include "terrain/pte_tokenizer.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/data_error_log.h"
#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "platform/window/window.h"

char pte_tokens[pte_token_slots][pte_token_size];
int pte_token_count = 0;

namespace {

constexpr const char* tokenizer_separators = " ,=:\t\n";
// Unlike the separators above, these leave out the comma, so "a,b" stays one token in a header
// search.
constexpr const char* tokenizer_header_separators = " =:\t\n\r";

// The next line without its line end (LF or CR LF); false at the end of the stream.
bool tokenizer_next_line(pte_text_stream& stream, std::string_view& line)
{
    if (stream.position >= stream.text.size())
        return false;
    const std::size_t start = stream.position;
    std::size_t end = stream.text.find('\n', start);
    if (end == std::string::npos)
        end = stream.text.size();
    // After a last line without a line end this is one past the text's size, which the test at the
    // top also takes as the end.
    stream.position = end + 1;
    line = std::string_view(stream.text).substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    return true;
}

void tokenizer_store(const pte_text_stream& stream, std::string_view token)
{
    if (pte_token_count == pte_token_slots) {
        pte_log_refusal(stream, "more than 68 values on a line: the rest is dropped");
        // A count of 69 marks that the refusal has been logged, so further surplus tokens are
        // dropped silently; pte2Tokenize sets the count back to 68.
        ++pte_token_count;
        return;
    }
    if (pte_token_count > pte_token_slots)
        return;
    if (token.size() >= pte_token_size) {
        pte_log_refusal(stream, "a value of more than 63 characters is cut");
        token = token.substr(0, pte_token_size - 1);
    }
    char* const slot = pte_tokens[pte_token_count++];
    token.copy(slot, token.size());
    slot[token.size()] = '\0';
}

}  // namespace

int pte2Tokenize(pte_text_stream& stream)
{
    pte_token_count = 0;
    for (int slot = 3; slot <= 5; ++slot)
        pte_tokens[slot][0] = '\0';
    std::string_view line;
    if (!tokenizer_next_line(stream, line))
        return -1;
    if (!line.empty() && line.front() == ';')
        return 0;
    if (line.size() > pte_line_limit) {
        pte_log_refusal(stream, "a line of more than 511 characters is cut");
        line = line.substr(0, pte_line_limit);
    }
    std::size_t at = line.find_first_not_of(tokenizer_separators);
    // A ';' ends the line only where a token would start: "a, b=3 ;x" gives three tokens, while
    // "a;b" is one.
    while (at != std::string_view::npos && line[at] != ';') {
        const std::size_t end = line.find_first_of(tokenizer_separators, at);
        tokenizer_store(stream, line.substr(at, end == std::string_view::npos ? end : end - at));
        at = end == std::string_view::npos ? end : line.find_first_not_of(tokenizer_separators, end);
    }
    if (pte_token_count > pte_token_slots)
        pte_token_count = pte_token_slots;
    return pte_token_count;
}

int pte2SkipTo(const char* word, pte_text_stream& stream)
{
    std::string_view line;
    while (tokenizer_next_line(stream, line)) {
        std::size_t at = line.find_first_not_of(tokenizer_header_separators);
        while (at != std::string_view::npos) {
            const std::size_t end = line.find_first_of(tokenizer_header_separators, at);
            // The word may be any part of the token. "[treelist]" is not found in "[endtreelist]",
            // because there no bracket stands directly before "treelist".
            if (line.substr(at, end == std::string_view::npos ? end : end - at).find(word) != std::string_view::npos)
                return 1;
            at = end == std::string_view::npos ? end : line.find_first_not_of(tokenizer_header_separators, end);
        }
    }
    return -1;
}

bool pte_section_line(pte_text_stream& stream, const char* end_header)
{
    for (;;) {
        const int count = pte2Tokenize(stream);
        if (count < 0)
            return false;
        if (count == 0)
            continue;
        // The end header is consumed too, so a following pte2SkipTo goes on behind the section.
        return std::strcmp(pte_tokens[0], end_header) != 0;
    }
}

pte_text_stream pte_open_definition_file(const char* name)
{
    VfsFile file(name);
    const auto contents = file.readAll();
    if (!contents) {
        char text[300];
        std::snprintf(text, sizeof text, "Cannot find file %s", name);
        pte_file_error(text);
    }
    pte_text_stream stream;
    stream.name = name;
    stream.text.assign(reinterpret_cast<const char*>(contents->data()), contents->size());
    return stream;
}

void pte_file_error(const char* text)
{
    platform::message_box(fatal_report_window, text, "PTE2 Error");
    log_fatal_error(std::string("Game terminated due to FATAL error:\n") + text);
    shutdown_and_exit(1);
}

void pte_log_line(std::string_view line)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void pte_log_refusal(const pte_text_stream& stream, const char* what)
{
    pte_log_line(stream.name + ": " + what);
}

bool pte_has_tokens(const pte_text_stream& stream, int count)
{
    if (pte_token_count >= count)
        return true;
    pte_log_refusal(stream, (std::string("a \"") + pte_tokens[0] + "\" line with too few values is refused").c_str());
    return false;
}

void pte_copy_name(const pte_text_stream& stream, char* field, std::size_t size, const char* text)
{
    const std::size_t length = std::strlen(text);
    if (length >= size)
        pte_log_refusal(stream, (std::string("the name \"") + text + "\" is cut to fit its field").c_str());
    // One byte is kept for the terminator: a 32-byte field takes 31 characters. The size must be
    // at least 1, as size - 1 would wrap around for 0.
    const std::size_t kept = length < size ? length : size - 1;
    std::memcpy(field, text, kept);
    field[kept] = '\0';
}

int pte_token_int(int n)
{
    const long value = std::strtol(pte_tokens[n], nullptr, 10);
    // Where long is wider than int, strtol can return more than an int holds; where they are
    // equal, it has already clamped.
    if (value > INT_MAX)
        return INT_MAX;
    if (value < INT_MIN)
        return INT_MIN;
    return static_cast<int>(value);
}

float pte_token_float(int n)
{
    return std::strtof(pte_tokens[n], nullptr);
}

uint8_t pte_token_byte(int n)
{
    // Only the low 8 bits are kept: 300 becomes 44 and -1 becomes 255.
    return static_cast<uint8_t>(pte_token_int(n));
}
