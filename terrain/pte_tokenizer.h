// The line reader of the four terrain definition files: a file is read whole into memory, then
// line by line into the token slots; sections are found by their header word.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

inline constexpr int pte_token_slots = 68;
inline constexpr int pte_token_size = 64;
inline constexpr int pte_line_limit = 511;

// The tokens of the last line read by pte2Tokenize, each cut to 63 characters.
extern char pte_tokens[pte_token_slots][pte_token_size];
extern int pte_token_count;

// A definition file in memory and the read position; `name` labels the logged lines.
struct pte_text_stream {
    std::string name;
    std::string text;
    std::size_t position = 0;

    void rewind() { position = 0; }
};

// Reads one line (LF or CR LF) into the token slots. Returns the token count, 0 for a comment
// line, -1 at the end of the stream. Slots 3 to 5 are emptied first; slots 0 to 2 keep the
// previous line's text until overwritten. Over-long lines and tokens and surplus tokens are cut,
// with a logged line.
int pte2Tokenize(pte_text_stream& stream);

// Reads lines until one holds a token (split at blanks, '=', ':', tab) that contains the word:
// 1 when found, -1 at the end of the stream.
int pte2SkipTo(const char* word, pte_text_stream& stream);

// The next line of the current section that holds tokens; false at its end header (compared with
// token 0) or at the end of the stream.
bool pte_section_line(pte_text_stream& stream, const char* end_header);

// The whole definition file; a file that cannot be read ends the program through pte_file_error
// with "Cannot find file <name>".
pte_text_stream pte_open_definition_file(const char* name);

// Shows the text in a "PTE2 Error" box (standard error without a display), writes it to the
// fatal-error log, shuts the game down and ends the program with code 1.
[[noreturn]] void pte_file_error(const char* text);

// Writes the line to the debug log (when one is open): terrain data refused or cut, which the game
// goes on without.
void pte_log_line(std::string_view line);

// Logs "<file>: <what>" with pte_log_line: a value of a definition file refused or cut.
void pte_log_refusal(const pte_text_stream& stream, const char* what);

// True when the line has at least `count` tokens; otherwise the line is refused with a logged line.
bool pte_has_tokens(const pte_text_stream& stream, int count);

// Copies the text into a fixed name field, cut to fit with a logged line.
void pte_copy_name(const pte_text_stream& stream, char* field, std::size_t size, const char* text);
template <std::size_t N>
void pte_copy_name(const pte_text_stream& stream, char (&field)[N], const char* text)
{
    pte_copy_name(stream, field, N, text);
}

// Token n as a number: decimal integer or fraction, 0 for text that is no number; integers are
// clamped to the int range.
int pte_token_int(int n);
float pte_token_float(int n);
uint8_t pte_token_byte(int n);
