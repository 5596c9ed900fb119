/*
 * Reads lbases.ini, a file of fixed columns, into the launch base table and finds bases in it by
 * name. A main line gives a complete base, while a line with a leading blank gives another
 * placement for the base above it. The new table is built aside and replaces the old one only
 * after the whole file was read. Lookups also depend on nav_base_count from the navigation chart,
 * so the chart must be loaded before launch_base_index can find anything.
 */
#include "core/launch_bases.h"

#include <algorithm>
#include <cctype>

#include "core/data_error_log.h"
#include "core/definition_reader.h"
#include "core/nav_chart.h"

std::vector<LaunchBaseDef> launch_base_defs;

namespace {

constexpr std::size_t base_line_limit = 255;
// The file lists about this many bases; the table grows past it as needed.
constexpr std::size_t expected_base_count = 120;

// A field's place in a line: first column, counted from 0, and number of characters.
struct Columns {
    std::size_t start;
    std::size_t width;
};

constexpr Columns name_columns{16, 16};
constexpr Columns label_columns{0, 16};
constexpr Columns career_columns{32, 10};
constexpr Columns affiliation_columns{42, 12};
// On a main line; a continuation line holds the same three fields from its column 0, counted
// after the leading blank.
constexpr Columns zone_columns{54, 32};
constexpr Columns scene_columns{86, 32};
constexpr Columns instance_columns{118, 32};
// Moves the placement columns to the start of a continuation line: zone 54 becomes 0, scene 86
// becomes 32 and instance 118 becomes 64.
constexpr std::size_t continuation_shift = 54;

// The characters of the columns with trailing blanks, line feeds and carriage returns removed.
std::string cut(std::string_view line, Columns columns)
{
    std::string_view text = line_column(line, columns.start, columns.width);
    // Only the end is trimmed; leading blanks stay part of the text.
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n' || text.back() == '\r'))
        text.remove_suffix(1);
    return std::string(text);
}

void set_placement(LaunchBaseDef& base, std::string_view line, std::size_t shift)
{
    base.zone = cut(line, {zone_columns.start - shift, zone_columns.width});
    base.scene = cut(line, {scene_columns.start - shift, scene_columns.width});
    base.instance_file = cut(line, {instance_columns.start - shift, instance_columns.width});
}

bool same_letters(std::string_view a, std::string_view b)
{
    // The form with both end iterators also compares lengths, so a name never matches a mere
    // prefix of another.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        // The casts matter because tolower is undefined for negative char values.
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

LaunchBaseDef parse_main_line(std::string_view line)
{
    LaunchBaseDef base;
    base.name = cut(line, name_columns);
    base.label = cut(line, label_columns);
    base.career = cut(line, career_columns);
    base.affiliation = cut(line, affiliation_columns);
    set_placement(base, line, 0);
    return base;
}

}  // namespace

int load_lbases_ini()
{
    LineFile file;
    if (file.open("lbases.ini") != 0)
        return 1;
    std::vector<LaunchBaseDef> bases;
    bases.reserve(expected_base_count + 1);
    // Tells the first continuation line, which overwrites the placement of the main line, from
    // later ones, which add a copy. A main line with two continuation lines thus gives two
    // entries, not three.
    bool after_continuation = false;
    std::string_view line;
    while (file.nextLine(line)) {
        line = line.substr(0, base_line_limit);
        if (line.empty() || line[0] == ';')
            continue;
        // The first column decides the kind of line, so the label of a main line must start in
        // column 0.
        if (line[0] != ' ') {
            bases.push_back(parse_main_line(line));
            after_continuation = false;
            continue;
        }
        if (bases.empty()) {
            log_fatal_error(file.upperName() + ": continuation line before any base");
            return 1;
        }
        // A further continuation line offers the same base with another zone and pad.
        if (after_continuation)
            bases.push_back(bases.back());
        set_placement(bases.back(), line.substr(1), continuation_shift);
        after_continuation = true;
    }
    // The closing entry without a name, at which walkers stop.
    bases.emplace_back();
    launch_base_defs = std::move(bases);
    return 0;
}

void launch_bases_free()
{
    launch_base_defs.clear();
}

int launch_base_index(std::string_view name)
{
    // Leaves out the closing entry: 121 entries give 120. An empty table gives -1, and the loop
    // then does not run.
    const int limit = static_cast<int>(launch_base_defs.size()) - 1;
    const int count = nav_base_count < limit ? nav_base_count : limit;
    for (int i = 0; i < count; ++i) {
        if (same_letters(launch_base_defs[static_cast<std::size_t>(i)].name, name))
            return i;
    }
    return -1;
}
