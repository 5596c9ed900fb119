/*
 * Fills a table of fixed size with sound names and their upper-case texts from soundfx.ini. Lines
 * without a quoted text are skipped without a message, and a line starting with '$' ends the
 * reading. Entries that no line reaches stay empty, and a loaded table is kept until soundfx_free
 * empties it.
 */
#include "core/sound_texts.h"

#include <cctype>
#include <string_view>

#include "core/data_error_log.h"
#include "core/definition_reader.h"

std::vector<SoundfxEntry> soundfx_entries;

namespace {

constexpr std::size_t sound_line_limit = 254;

// Upper case, except the character after each '%', so that "%d" stays a directive.
std::string report_text(std::string_view quoted)
{
    // For example, "Shields at %d%%" becomes "SHIELDS AT %d%%".
    std::string text(quoted);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%')
            ++i;
        else
            text[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i])));
    }
    return text;
}

// A line: the sound file name, a blank, anything, and the text in double quotes. False when the
// line has no quoted text.
bool parse_sound_line(std::string_view line, SoundfxEntry& entry)
{
    const std::size_t open = line.find('"');
    if (open == std::string_view::npos)
        return false;
    const std::size_t close = line.find('"', open + 1);
    if (close == std::string_view::npos)
        return false;
    // The name ends at the first blank and then at its first dot, so "alarm.wav" is kept as
    // "alarm".
    const std::string_view file_name = line.substr(0, line.find_first_of(" \t"));
    entry.sound_name = std::string(file_name.substr(0, file_name.find('.')));
    entry.text = report_text(line.substr(open + 1, close - open - 1));
    return true;
}

}  // namespace

int load_soundfx_ini()
{
    // After a failed open the table is still empty, so the next call tries the file again.
    if (!soundfx_entries.empty())
        return 0;
    LineFile file;
    if (file.open("soundfx.ini") != 0)
        return 1;
    soundfx_entries.resize(soundfx_entry_count);
    std::size_t filled = 0;
    std::string_view line;
    while (file.nextLine(line)) {
        // A line whose closing quote lies beyond the limit loses it here and is skipped as
        // unquoted.
        line = line.substr(0, sound_line_limit);
        if (!line.empty() && line[0] == '$')
            break;
        if (!line.empty() && line[0] == '!')
            continue;
        SoundfxEntry entry;
        if (!parse_sound_line(line, entry))
            continue;
        // Tested after parsing, so comments or unquoted lines behind the last entry do not raise
        // the error.
        if (filled == soundfx_entries.size()) {
            log_fatal_error(file.upperName() + ": more than " + std::to_string(soundfx_entry_count) +
                            " sound lines, the rest is left out");
            break;
        }
        soundfx_entries[filled++] = std::move(entry);
    }
    return 0;
}

void soundfx_free()
{
    soundfx_entries.clear();
    // Clearing alone would keep the vector's memory.
    soundfx_entries.shrink_to_fit();
}
