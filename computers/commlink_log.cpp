/*
 * Turns the captain's log file into word-wrapped display lines and draws them a page at a time.
 * Loading splits the bytes into records, wraps each by its measured pixel width, appends the
 * pieces to the shared log_lines and moves log_page_start to the last page. Drawing reads only
 * log_lines, so a load has to come first for text to appear. Both halves measure text through the
 * renderer, and drawing is skipped while the ship's communication gear is critical.
 */
#include "computers/commlink_log.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "computers/page_frame.h"
#include "core/diagnostics.h"
#include "frontend/ui_toolkit.h"
#include "render/gfx.h"
#include "ship/captains_log.h"

std::vector<std::string> log_lines;
int log_page_start = 0;

namespace {

constexpr int log_line_max = 255;
constexpr int wrap_width = 875;
constexpr const char* continuation = "    ";
constexpr int log_left = 128;
constexpr int log_top = 240;
constexpr int empty_line_height = 7;
constexpr int comms_system = 4;
constexpr int comms_ship_computer = 3;

// Without a renderer each text measures 0, so nothing reaches the wrap width and each record stays
// on one display line.
int text_width(const std::string& text)
{
    return renderer != nullptr ? renderer->textWidth(text.c_str(), static_cast<int>(text.size())) : 0;
}

int text_height(const std::string& text)
{
    return renderer != nullptr ? renderer->textHeight(text.c_str(), static_cast<int>(text.size())) : 0;
}

bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

// Appends a display line: the first of a file line as it is, the later ones indented.
void emit_line(const std::string& line, bool& first)
{
    log_lines.push_back(first ? line : continuation + line);
    first = false;
}

// The log's records end with a NUL or a line break; a carriage return is dropped and a record
// longer than a line is read as several.
int read_log_lines(std::FILE* file)
{
    int bytes = 0;
    std::string line;
    // The extra one stands for the terminator, so an empty record counts 1. A record of 300
    // characters is cut at 255 and counts 256 + 46 = 302.
    const auto finish = [&] {
        parse_log_line(line.c_str());
        bytes += static_cast<int>(line.size()) + 1;
        line.clear();
    };
    int c = 0;
    while ((c = std::fgetc(file)) != EOF) {
        if (c == '\0' || c == '\n') {
            finish();
            continue;
        }
        if (c == '\r')
            continue;
        line += static_cast<char>(c);
        if (static_cast<int>(line.size()) == log_line_max)
            finish();
    }
    // Keeps a last record that the file ends without terminating.
    if (!line.empty())
        finish();
    return bytes;
}

}  // namespace

int load_player_log()
{
    const std::string path = captains_log_path();
    std::FILE* const file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        debug_log_file_not_found(path.c_str());
        // Leaves before the clear, so lines from an earlier load stay in place; delete_log and
        // commlink_screen empty the list themselves first.
        return 1;
    }
    log_lines.clear();
    const int bytes = read_log_lines(file);
    std::fclose(file);
    log_page_start = 0;
    // Advances while a further page has at least one line: 50 lines open at 48, 48 lines at 24,
    // and an empty log at 0.
    while (log_line_exists(log_page_start + log_page_lines))
        log_page_start += log_page_lines;
    return bytes;
}

void parse_log_line(const char* text)
{
    bool first = true;
    std::string line;
    const char* p = text;
    while (*p != '\0') {
        const char* const word_start = p;
        while (*p != '\0' && is_blank(*p))
            ++p;
        const char* const word = p;
        while (*p != '\0' && !is_blank(*p))
            ++p;
        if (word == p)
            break;  // only blanks left
        // The piece keeps the blanks before the word, so the spacing inside a line survives. When
        // the word moves to a new line, only the word is carried over.
        const std::string piece(word_start, p);
        // Until the line holds a word there is nothing to break off, so a single word wider than
        // the limit stays whole on its own line.
        const bool has_word = line.find_first_not_of(" \t") != std::string::npos;
        if (has_word && text_width(line + piece) >= wrap_width) {
            emit_line(line, first);
            line.assign(word, p);
        } else {
            line += piece;
        }
    }
    // An empty or all-blank record still adds one empty line, which is how blank lines in the log
    // reach the page.
    if (!line.empty() || first)
        emit_line(line, first);
}

bool log_line_exists(int index)
{
    return index >= 0 && index < static_cast<int>(log_lines.size());
}

bool commlink_malfunction()
{
    return ship_system_is_critical(comms_system) || ship_system_is_critical(comms_ship_computer);
}

void draw_log_page(int start)
{
    if (commlink_malfunction())
        return;
    blit_background_region(log_top, log_left, 880, 924);
    set_text_color(ui_value_colour);
    int y = log_top;
    for (int index = start; index < start + log_page_lines && log_line_exists(index); ++index) {
        const std::string& line = log_lines[static_cast<size_t>(index)];
        if (line.empty()) {
            y += empty_line_height;
            continue;
        }
        ui_text_left(y, log_left, line.c_str());
        y += text_height(line);
    }
}
