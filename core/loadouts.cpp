/*
 * Reads loadouts.ini into the global list, one loadout per line that holds at least one number.
 * Each load empties the list first, so a failed open leaves it empty.
 */
#include "core/loadouts.h"

#include <array>
#include <string_view>

#include "core/definition_reader.h"

std::vector<Loadout> loadouts;

namespace {

constexpr std::size_t loadout_line_limit = 255;

// True when the field holds a decimal number as parse_decimal reads it.
bool holds_number(std::string_view field)
{
    // For a blank field this is npos, which is beyond any size, so the last test returns false.
    std::size_t i = field.find_first_not_of(" \t");
    if (i != std::string_view::npos && (field[i] == '-' || field[i] == '+'))
        ++i;
    return i < field.size() && field[i] >= '0' && field[i] <= '9';
}

}  // namespace

int load_loadouts_ini()
{
    loadouts_free();
    LineFile file;
    if (file.open("loadouts.ini") != 0)
        return 1;
    std::string_view line;
    while (file.nextLine(line)) {
        line = line.substr(0, loadout_line_limit);
        if (!line.empty() && line[0] == ';')
            continue;
        std::array<std::string_view, loadout_size> fields;
        const std::size_t count = split_commas(line, fields);
        Loadout loadout;
        bool any = false;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const bool present = i < count && holds_number(fields[i]);
            // A field that is absent or not numeric keeps its position: "5,x,7" gives 5, 9999, 7
            // and then 9999 seven times.
            loadout.values[i] = present ? parse_decimal(fields[i]) : loadout_no_item;
            any = any || present;
        }
        if (any)
            loadouts.push_back(loadout);
    }
    return 0;
}

void loadouts_free()
{
    loadouts.clear();
}
