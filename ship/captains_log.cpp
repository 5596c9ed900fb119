#include "ship/captains_log.h"

#include <cstdio>
#include <initializer_list>
#include <string_view>

#include "core/game_clock_text.h"
#include "core/working_dir.h"
#include "ship/gamer.h"

namespace {

std::string_view log_text_or_empty(const char* text)
{
    return text != nullptr ? std::string_view(text) : std::string_view();
}

// Writes each record with its terminating NUL; a log that cannot be opened loses the records.
void append_log_records(std::initializer_list<std::string_view> records)
{
    std::FILE* file = std::fopen(captains_log_path().c_str(), "ab");
    if (file == nullptr)
        return;
    for (const std::string_view record : records) {
        std::fwrite(record.data(), 1, record.size(), file);
        std::fputc('\0', file);
    }
    std::fclose(file);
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
