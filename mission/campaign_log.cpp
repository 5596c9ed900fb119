// The headquarters entries of campaign steps in the captain's log: a heading line, the paragraphs
// wrapped to the log page's width in its font, and a separator line, each ended by a zero byte.
#include <cctype>
#include <cstdio>
#include <string>

#include "core/diagnostics.h"
#include "core/game_clock_text.h"
#include "core/text_table.h"
#include "draw/g2d_text.h"
#include "mission/campaign.h"
#include "mission/script_strings.h"
#include "ship/captains_log.h"
#include "ship/gamer.h"

namespace {

constexpr int log_font = 6;
constexpr int log_line_width = 875;

void log_end_line(std::string& entry, const std::string& line)
{
    entry += line;
    entry += '\0';
}

bool log_space(char c)
{
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

// Words go on the line while it stays narrower than the page; each whitespace character between
// two words stands for one space, so double spaces stay.
void log_wrap(std::string& entry, const char* text)
{
    std::string line;
    std::string candidate;
    const char* p = text;
    while (log_space(*p))
        ++p;
    while (*p != '\0') {
        const char* const word_end = [p] {
            const char* q = p;
            while (*q != '\0' && !log_space(*q))
                ++q;
            return q;
        }();
        candidate = line;
        candidate.append(p, word_end);
        if (text_width_font(log_font, candidate.c_str()) < log_line_width) {
            line = candidate;
        } else {
            log_end_line(entry, line);
            line.assign(p, word_end);
        }
        p = word_end;
        const char* gap = p;
        while (log_space(*gap))
            ++gap;
        if (*gap != '\0')
            line.append(static_cast<size_t>(gap - p), ' ');
        p = gap;
    }
    if (!line.empty())
        log_end_line(entry, line);
}

}  // namespace

int acm_log(const std::vector<uint16_t>& entries)
{
    std::FILE* const file = std::fopen(captains_log_path().c_str(), "ab");
    if (file == nullptr) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "Captain's log %s cannot be opened: headquarters entry lost\n",
                         captains_log_path().c_str());
        if (gamer != nullptr)
            gamer->captainsLogDate();
        return 0;
    }
    const uint32_t clock = gamer != nullptr ? gamer->getClock() : 0;
    std::string entry;
    log_end_line(entry, "    " + format_game_time(clock) + " - " + text_lookup("SCRIPT_LOG_HQ"));
    for (const uint16_t index : entries)
        log_wrap(entry, script_string(static_cast<int16_t>(index)));
    log_end_line(entry, " ");
    // One write per entry: a log cut short by a crash ends after a whole entry.
    std::fwrite(entry.data(), 1, entry.size(), file);
    std::fclose(file);
    return 1;
}
