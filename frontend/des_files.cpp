/*
 * Finds scenario files by name pattern and reads their titles and descriptions. scan_scenarios
 * loads each file whole and passes the text to des_title, which, like des_description, wraps it in
 * a TextLines and steps through it with LineReader. The reader only moves forward and reuses one
 * buffer, so a returned line must be copied before the next is read.
 */
#include "frontend/des_files.h"

#include <strings.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <sstream>

#include "core/file_layer.h"
#include "ship/new_profile_rules.h"

namespace {

constexpr std::size_t des_line_limit = LineReader::line_size - 1;
constexpr int tab_stop = 4;
constexpr int page_rows = 20;

// The line reader over a text held in memory.
class TextLines {
public:
    // The reader keeps a pointer to stream_, so the object must stay where it was built.
    explicit TextLines(std::string_view text) : stream_(std::string(text)) { reader_.attach(stream_); }
    LineReader& reader() { return reader_; }

private:
    std::istringstream stream_;
    LineReader reader_;
};

}  // namespace

const char* LineReader::nextLine()
{
    // Peeking keeps a final line break from producing an extra empty line: "a\n" gives "a", then
    // null.
    if (stream_ == nullptr || !*stream_ || stream_->peek() == std::char_traits<char>::eof())
        return nullptr;
    stream_->getline(line_, static_cast<std::streamsize>(line_size));
    // A line longer than the buffer: the rest of it is dropped.
    if (stream_->fail() && !stream_->eof()) {
        stream_->clear();
        stream_->ignore(std::numeric_limits<std::streamsize>::max(), '\n');
    }
    line_[std::strcspn(line_, "\r\n")] = '\0';
    return line_;
}

const char* LineReader::findLine(const char* key)
{
    const std::size_t length = std::strlen(key);
    while (const char* line = nextLine()) {
        if (std::strncmp(line, key, length) == 0)
            return line;
    }
    return nullptr;
}

std::string des_title(std::string_view text)
{
    TextLines lines(text);
    if (lines.reader().findLine("[scenario]") == nullptr)
        return "";
    while (const char* line = lines.reader().nextLine()) {
        if (line[0] != '\0')
            return line;
    }
    return "";
}

bool des_description(std::string_view text, std::vector<std::string>& paragraphs)
{
    paragraphs.clear();
    TextLines lines(text);
    if (lines.reader().findLine("[description]") == nullptr)
        return false;
    while (const char* line = lines.reader().nextLine()) {
        if (line[0] == '[')
            break;
        // Blank lines are kept as empty paragraphs, and a section without lines still returns
        // true.
        paragraphs.push_back(expand_tabs(line));
    }
    return true;
}

std::string expand_tabs(std::string_view line)
{
    std::string expanded;
    for (const char c : line) {
        if (c != '\t') {
            expanded.push_back(c);
        } else {
            // Adds at least one space, so a tab at column 4 moves to 8, and "a\tb" puts b at
            // column 4. Near the limit a tab may overshoot, from 2045 to 2048, and the result is
            // cut to 2047.
            do
                expanded.push_back(' ');
            while (expanded.size() % tab_stop != 0);
        }
        if (expanded.size() >= des_line_limit) {
            expanded.resize(des_line_limit);
            break;
        }
    }
    return expanded;
}

std::string scenario_pattern(bool instant_action, int game_mode, int career)
{
    if (instant_action)
        return "IA*.DES";
    if (game_mode != 0)
        return "*_C*.DES";
    return std::string(career_prefix(career)) + "_R*.DES";
}

bool bare_file_name(std::string_view name)
{
    return !name.empty() && name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

int scenario_game_mode(std::string_view name, bool instant_action)
{
    if (instant_action)
        return 1;
    const std::size_t underscore = name.find('_');
    if (underscore == std::string_view::npos || underscore + 1 >= name.size())
        return 0;
    return name[underscore + 1] == 'C' || name[underscore + 1] == 'c' ? 1 : 0;
}

int scenario_first_for(int selected, int count)
{
    if (count <= page_rows - 1)
        return 0;
    // Keeps the last page full: of 30 entries, selecting 5 starts the page at 5, but selecting 25
    // starts it at 10.
    return std::min(selected, count - page_rows);
}

int scan_scenarios(const std::string& pattern, const char* scenario_file, const char* fallback_title,
    std::vector<ScenarioEntry>& entries)
{
    entries.clear();
    int selected = -1;
    const std::size_t stem = std::strlen(scenario_file);
    std::vector<std::string> names;
    // The search calls share state that is held outside this function, so the names are copied and
    // the search finished before any file is opened.
    for (const char* name = fsmgr_find_first(pattern); name != nullptr; name = fsmgr_find_next())
        names.emplace_back(name);
    for (const std::string& name : names) {
        if (!bare_file_name(name))
            continue;
        VfsFile file(name);
        const auto contents = file.readAll();
        if (!contents)
            continue;
        std::string title = des_title({reinterpret_cast<const char*>(contents->data()), contents->size()});
        entries.push_back({name, title.empty() ? fallback_title : title});
        // An empty scenario_file would match every name, hence the check on its length. The index
        // counts entries, not names, because skipped files get no entry; if several names match,
        // the last one wins.
        if (stem > 0 && strncasecmp(name.c_str(), scenario_file, stem) == 0)
            selected = static_cast<int>(entries.size()) - 1;
    }
    return selected;
}
