// Scenario descriptions: text files whose "[scenario]" section names the scenario and whose
// "[description]" section holds its paragraphs. The scenario page lists them by name pattern.
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

// Reads a stream line by line; a line stops at 2047 characters and at its first CR.
class LineReader {
public:
    static constexpr std::size_t line_size = 2048;

    void attach(std::istream& stream) { stream_ = &stream; }
    // The next line, or null when the stream has failed or ended.
    const char* nextLine();
    // The first following line that begins with the key (case-sensitive), or null.
    const char* findLine(const char* key);

private:
    std::istream* stream_ = nullptr;
    char line_[line_size] = {};
};

// The first non-empty line after "[scenario]"; "" when the file has no such section.
std::string des_title(std::string_view text);
// The paragraphs of "[description]" up to the next section, tabs advanced to multiples of 4;
// false when the file has no such section.
bool des_description(std::string_view text, std::vector<std::string>& paragraphs);
// The line with every tab advanced to the next multiple of 4 columns; the result stays within
// one line's size.
std::string expand_tabs(std::string_view line);

// The name pattern of the player's scenarios: instant action, campaign, or the roam files of
// the career's prefix.
std::string scenario_pattern(bool instant_action, int game_mode, int career);
// A name the scenario page may read: no folder part and no "..".
bool bare_file_name(std::string_view name);
// 1 (a campaign) when the character after the first '_' is "C" in any case, else 0; instant
// action is always 1.
int scenario_game_mode(std::string_view name, bool instant_action);
// The first entry shown for the selected entry: with more than 19 entries the selected one, but
// at most count - 20; else 0.
int scenario_first_for(int selected, int count);

// Reads every file of the pattern; the names with their titles (the fallback text for a file
// without one) and the index of the one whose name begins with the scenario file (-1 none).
struct ScenarioEntry {
    std::string file;
    std::string title;
};
int scan_scenarios(const std::string& pattern, const char* scenario_file, const char* fallback_title,
    std::vector<ScenarioEntry>& entries);
