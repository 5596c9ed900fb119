/*
 * Splits a text source into settings and sections of trimmed key and value strings, each with its
 * line number, and converts values only when a caller asks. read fills the lists and must come
 * first; the parsers then work on the entries it stored. Every refusal of a line or value goes
 * through fail, which adds the path remembered by read. The free function at the end writes
 * finished tables and shares no state with the reader.
 */
#include "tools/make_demo_data/table_source.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <sstream>

namespace {

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r");
    // Text of blanks alone has to leave here, since substr would throw on npos.
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The whitespace-separated words of a value.
std::vector<std::string> words_of(const std::string& value)
{
    std::vector<std::string> words;
    std::istringstream stream(value);
    std::string word;
    while (stream >> word)
        words.push_back(word);
    return words;
}

// Base 0 reads "0x1F" as 31 and also a leading zero as octal, so "010" is 8. The whole word must
// be used up: "12a" stops at 'a' and is refused.
bool parse_long(const std::string& word, long& out)
{
    // strtol would turn an empty word into 0 with end at the terminator, which would pass as a
    // valid number.
    if (word.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtol(word.c_str(), &end, 0);
    return errno == 0 && *end == '\0';
}

bool parse_double(const std::string& word, double& out)
{
    if (word.empty())
        return false;
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it, so an old error would otherwise refuse
    // a good number.
    errno = 0;
    out = std::strtod(word.c_str(), &end);
    return errno == 0 && *end == '\0';
}

}  // namespace

bool SectionSource::read(const std::filesystem::path& path)
{
    file_ = path.string();
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot be read\n", file_.c_str());
        return false;
    }
    std::string text;
    int line = 0;
    while (std::getline(in, text)) {
        // Counted before blank and comment lines are skipped, so messages give the line as an
        // editor shows it.
        ++line;
        const std::string content = trimmed(text);
        if (content.empty() || content[0] == '#')
            continue;
        if (content.front() == '[') {
            if (content.back() != ']')
                return fail(line, "a section header ends with ']'");
            // A lone "[" has already failed the test for ']', so the content has at least two
            // characters and size() - 2 cannot wrap.
            sections_.push_back({trimmed(content.substr(1, content.size() - 2)), line, {}});
            continue;
        }
        // Only the first '=' splits, so "a = b = c" gives the key "a" and the value "b = c".
        const size_t equals = content.find('=');
        if (equals == std::string::npos)
            return fail(line, "expected 'key = value'");
        SourceEntry entry{trimmed(content.substr(0, equals)), trimmed(content.substr(equals + 1)), line};
        (sections_.empty() ? settings_ : sections_.back().entries).push_back(entry);
    }
    return true;
}

bool SectionSource::fail(int line, const std::string& message) const
{
    std::fprintf(stderr, "%s:%d: %s\n", file_.c_str(), line, message.c_str());
    return false;
}

bool SectionSource::integer(const SourceEntry& entry, long min, long max, long& out) const
{
    // Both limits are allowed values. out may already hold the refused number when this fails.
    if (!parse_long(entry.value, out) || out < min || out > max)
        return fail(entry.line, entry.key + ": expected a whole number from " + std::to_string(min) + " to " +
                                    std::to_string(max));
    return true;
}

bool SectionSource::real(const SourceEntry& entry, double& out) const
{
    if (!parse_double(entry.value, out))
        return fail(entry.line, entry.key + ": expected a number");
    return true;
}

bool SectionSource::vector3(const SourceEntry& entry, vec3d& out) const
{
    const std::vector<std::string> words = words_of(entry.value);
    // The count is tested first, which keeps the indexing below within the list.
    if (words.size() != 3 || !parse_double(words[0], out.x) || !parse_double(words[1], out.y) ||
        !parse_double(words[2], out.z))
        return fail(entry.line, entry.key + ": expected three numbers");
    return true;
}

bool SectionSource::reals3(const SourceEntry& entry, float (&out)[3]) const
{
    vec3d values;
    if (!vector3(entry, values))
        return false;
    out[0] = static_cast<float>(values.x);
    out[1] = static_cast<float>(values.y);
    out[2] = static_cast<float>(values.z);
    return true;
}

bool SectionSource::integers3(const SourceEntry& entry, int32_t (&out)[3]) const
{
    const std::vector<std::string> words = words_of(entry.value);
    long values[3];
    constexpr long min = std::numeric_limits<int32_t>::min();
    constexpr long max = std::numeric_limits<int32_t>::max();
    if (words.size() != 3 || !parse_long(words[0], values[0]) || !parse_long(words[1], values[1]) ||
        !parse_long(words[2], values[2]))
        return fail(entry.line, entry.key + ": expected three whole numbers");
    // long can be wider than 32 bits, so the range is checked before the cast narrows it.
    for (int i = 0; i < 3; ++i) {
        if (values[i] < min || values[i] > max)
            return fail(entry.line, entry.key + ": a value is out of range");
        out[i] = static_cast<int32_t>(values[i]);
    }
    return true;
}

bool write_table_file(const std::filesystem::path& path, const std::vector<uint8_t>& image)
{
    // Binary mode keeps bytes equal to a newline from being translated. If the open fails, write
    // does nothing and the test below reports it.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    if (!out) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return false;
    }
    return true;
}
