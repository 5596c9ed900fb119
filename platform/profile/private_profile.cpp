/*
 * Reads and edits settings stored as "[section]" headers with "key=value" lines. ProfileFile holds
 * the whole file as one string: read loads it, get looks a value up, set rewrites or inserts a
 * single line in memory, and write puts the result on disk. Each lookup splits the string afresh
 * into views, so everything that set does not touch, comments and blank lines included, stays byte
 * for byte. The two free functions run the whole cycle for one value, so several changes cost less
 * through one ProfileFile.
 */
#include "platform/profile/private_profile.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// The line feed is left out because split_lines has already cut it off.
bool is_blank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Folds ASCII letters only and ignores the locale; other bytes, such as those of UTF-8 names, must
// match exactly.
char lower(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool same_name(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The whole file, nullopt when it cannot be read or is too large; "" when it does not exist.
std::optional<std::string> read_file(const char* path, bool& exists)
{
    exists = false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return std::string();
    exists = true;
    std::string content;
    char block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file)) > 0) {
        // Tested before appending, so a file of exactly the limit still passes and the string
        // never grows beyond it.
        if (content.size() + got > max_profile_file_size) {
            std::fclose(file);
            return std::nullopt;
        }
        content.append(block, got);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart,
    // and it must be asked before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return content;
}

// One line of the file: its text without the line break, and where it starts and ends in the
// content (end includes the line break).
struct Line {
    // Points into the content given to split_lines, so it is valid only while that string is
    // unchanged.
    std::string_view text;
    size_t begin;
    size_t end;
};

// "a=1\r\nb" gives "a=1" at 0 to 5 and "b" at 5 to 6. The ends join up without gaps, which lets
// set cut the content at line borders. A final line break adds no empty line, and empty content
// gives no lines.
std::vector<Line> split_lines(std::string_view content)
{
    std::vector<Line> lines;
    size_t pos = 0;
    while (pos < content.size()) {
        const size_t feed = content.find('\n', pos);
        const size_t stop = feed == std::string_view::npos ? content.size() : feed;
        std::string_view text = content.substr(pos, stop - pos);
        if (!text.empty() && text.back() == '\r')
            text.remove_suffix(1);
        const size_t end = feed == std::string_view::npos ? content.size() : feed + 1;
        lines.push_back({text, pos, end});
        pos = end;
    }
    return lines;
}

// The section name of a "[name]" line, nullopt for other lines.
std::optional<std::string_view> section_name(std::string_view line)
{
    line = trim(line);
    if (line.empty() || line.front() != '[')
        return std::nullopt;
    line.remove_prefix(1);
    // Text after the bracket is ignored, and a missing bracket is tolerated: "[ Video ] x" and
    // "[Video" both give "Video".
    const size_t close = line.find(']');
    if (close != std::string_view::npos)
        line = line.substr(0, close);
    return trim(line);
}

// The key of a "key=value" line, nullopt for other lines.
std::optional<std::string_view> key_name(std::string_view line)
{
    // The first equals sign divides the line, so a value may contain more of them. A line such as
    // ";a=1" has the key ";a" and therefore does not match "a".
    const size_t equal = line.find('=');
    if (equal == std::string_view::npos)
        return std::nullopt;
    return trim(line.substr(0, equal));
}

// Expects a line that key_name accepted. One pair of matching quotes is removed after trimming,
// which keeps blanks inside them. The length test stops a lone quote from counting as both its own
// start and end.
std::string_view value_of(std::string_view line)
{
    std::string_view value = trim(line.substr(line.find('=') + 1));
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return value;
}

// Where a section's lines are in the file: the index of its header line, the index after its
// last line, and the key line found in it.
struct SectionPlace {
    size_t header = 0;
    size_t end = 0;
    std::optional<size_t> key_line;
};

// Only the first section of that name is searched, and the first line with the key wins; later
// duplicates are ignored. A section without the key is still returned, with key_line empty, so
// that set knows where to insert.
std::optional<SectionPlace> find_section(const std::vector<Line>& lines, std::string_view section,
    std::string_view key)
{
    for (size_t i = 0; i < lines.size(); ++i) {
        const auto name = section_name(lines[i].text);
        if (!name || !same_name(*name, section))
            continue;
        SectionPlace place;
        place.header = i;
        size_t j = i + 1;
        for (; j < lines.size() && !section_name(lines[j].text); ++j) {
            const auto found = key_name(lines[j].text);
            if (!place.key_line && found && same_name(*found, key))
                place.key_line = j;
        }
        place.end = j;
        return place;
    }
    return std::nullopt;
}

// The size includes the terminator: "hello" into 4 bytes gives "hel" and returns 3. With size 0
// nothing is written, not even the terminator.
size_t copy_out(std::string_view text, char* out, size_t size)
{
    if (size == 0)
        return 0;
    const size_t count = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(out, text.data(), count);
    out[count] = '\0';
    return count;
}

// The first line break stands for the whole file; content without one gets "\n".
std::string_view line_break_of(std::string_view content)
{
    const size_t feed = content.find('\n');
    if (feed != std::string_view::npos && feed > 0 && content[feed - 1] == '\r')
        return "\r\n";
    return "\n";
}

bool replace_file(const char* path, const std::string& content)
{
    // The temporary file lies next to the target, because rename can replace a file only within
    // one file system.
    const std::string temp = std::string(path) + ".tmp";
    FILE* file = std::fopen(temp.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), file) == content.size();
    // On disk before the rename, so a crash leaves the old file or the whole new one.
    const bool synced = std::fflush(file) == 0 && fsync(fileno(file)) == 0;
    // Closed even after a failed write, and checked, since a late write error may show up only
    // here.
    const bool closed = std::fclose(file) == 0;
    if (!written || !synced || !closed || std::rename(temp.c_str(), path) != 0) {
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

// A missing file counts as success with empty content. On false the content is empty too, so get
// falls back to its defaults.
bool ProfileFile::read(const char* path)
{
    bool exists;
    std::optional<std::string> content = read_file(path, exists);
    content_ = content ? std::move(*content) : std::string();
    return content.has_value();
}

size_t ProfileFile::get(const char* section, const char* key, const char* default_text, char* out,
    size_t size) const
{
    const std::string_view fallback = default_text ? default_text : "";
    if (!section || !key)
        return copy_out(fallback, out, size);
    const std::vector<Line> lines = split_lines(content_);
    const std::optional<SectionPlace> place = find_section(lines, section, key);
    if (!place || !place->key_line)
        return copy_out(fallback, out, size);
    // A key with nothing after the equals sign yields an empty string, not the default.
    return copy_out(value_of(lines[*place->key_line].text), out, size);
}

void ProfileFile::set(const char* section, const char* key, const char* value)
{
    if (!section || !key)
        return;
    std::string_view value_text = value ? value : "";
    // Cut at the first line break, as the rest would become lines of its own in the file: "a\nb"
    // is stored as "a".
    value_text = value_text.substr(0, value_text.find_first_of("\r\n"));
    // The lines below are views into content_, so the new text is built in result and content_ is
    // replaced only at the end.
    const std::string_view content = content_;
    const std::string_view feed = line_break_of(content);
    const std::string entry = std::string(key) + "=" + std::string(value_text);

    const std::vector<Line> lines = split_lines(content);
    const std::optional<SectionPlace> place = find_section(lines, section, key);
    std::string result;
    if (place && place->key_line) {
        // The line keeps its own line break.
        const Line& line = lines[*place->key_line];
        // From here to line.end lies the line break, one or two bytes long, or nothing if the file
        // ends without one; then the file's usual break is added.
        const size_t text_end = line.begin + line.text.size();
        const std::string_view line_break =
            line.end > text_end ? content.substr(text_end, line.end - text_end) : feed;
        result.append(content.substr(0, line.begin)).append(entry).append(line_break);
        result.append(content.substr(line.end));
    } else if (place) {
        // After the section's last non-blank line, so blank lines stay between the sections.
        size_t after = place->header;
        for (size_t j = place->header + 1; j < place->end; ++j) {
            if (!trim(lines[j].text).empty())
                after = j;
        }
        const Line& last = lines[after];
        result.append(content.substr(0, last.end));
        // The section's last line ends the file without a break, and the new entry would otherwise
        // be glued to it.
        if (last.end == last.begin + last.text.size())
            result.append(feed);
        // Setting y=2 in section a of "[a]\nx=1\n\n[b]\n" gives "[a]\nx=1\ny=2\n\n[b]\n".
        result.append(entry).append(feed).append(content.substr(last.end));
    } else {
        result = content_;
        if (!result.empty() && result.back() != '\n')
            result.append(feed);
        result.append("[").append(section).append("]").append(feed).append(entry).append(feed);
    }
    content_ = std::move(result);
}

bool ProfileFile::write(const char* path) const
{
    // A file that already holds the content is left alone: replacing it syncs the disk, which
    // costs the start-up and each settings save up to tens of milliseconds for nothing.
    bool exists = false;
    const std::optional<std::string> current = read_file(path, exists);
    // A missing file reads as empty and would equal empty content, so exists is tested as well;
    // the file is then created.
    if (exists && current == content_)
        return true;
    return replace_file(path, content_);
}

size_t get_private_profile_string(const char* section, const char* key, const char* default_text,
    char* out, size_t size, const char* path)
{
    ProfileFile file;
    // The result can be ignored, since a failed read leaves the content empty and get returns the
    // default.
    file.read(path);
    return file.get(section, key, default_text, out, size);
}

bool write_private_profile_string(const char* section, const char* key, const char* value,
    const char* path)
{
    ProfileFile file;
    // Stops when the file is there but unreadable or too large; going on would replace it with one
    // holding just this entry.
    if (!section || !key || !file.read(path))
        return false;
    file.set(section, key, value);
    return file.write(path);
}

}  // namespace platform
