#include "ship/captains_log.h"

#include <initializer_list>
#include <string_view>

#include "core/file_replace.h"
#include "core/game_clock_text.h"
#include "core/working_dir.h"
#include "ship/gamer.h"

namespace {

std::string_view log_text_or_empty(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Writes the records, each with its terminating NUL, in one append: a failed write leaves the log
// as it was, and a log that cannot be opened loses the records.
void append_log_records(std::initializer_list<std::string_view> records)
{
    std::string bytes;
    for (const std::string_view record : records) {
        bytes += record;
        bytes += '\0';
    }
    file_append(captains_log_path(), bytes);
}

}  // namespace

std::string captains_log_path()
{
    return working_path("save/player.log");
}

void captains_log_write_date(uint32_t clock)
{
    const std::string date = "[" + format_game_date(clock) + "]";
    append_log_records({date, " "});
}

void captains_log_write_entry(uint32_t clock, const char* title, const char* text)
{
    const std::string heading = "    " + format_game_time(clock) + " - " + std::string(log_text_or_empty(title));
    const std::string body = "    " + std::string(log_text_or_empty(text));
    append_log_records({heading, body, " "});
}

void GAMER_CLASS::captainsLogDate()
{
    captains_log_write_date(clock);
}

void GAMER_CLASS::captainsLogEntry(const char* title, const char* text)
{
    captains_log_write_entry(clock, title, text);
}
