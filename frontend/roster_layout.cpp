/*
 * Describes the crew tables as data and turns crew members into the text cells of their rows.
 * roster_row maps a category and index to a crew position, leaves out places without a real
 * person, and hands the person to the row builder for that category. Cells are matched to columns
 * by order alone, so a builder must add them in the order of the layout's kinds. Changing a
 * layout's columns therefore means changing its builder too.
 */
#include "frontend/roster_layout.h"

#include <cstdio>
#include <cstring>

#include "core/item_defs.h"
#include "frontend/ui_toolkit.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/speaker_names.h"

// Indexed by column kind, with two header lines per kind. One-word headers leave the upper line
// empty so they sit next to the rule.
const char* const ROSTER_COLUMN_HEADERS[roster_column_kinds][2] = {{"", "TITLE"}, {"", "NAME"}, {"LIFE", "FACTOR"},
    {"FATIGUE", "FACTOR"}, {"ARTIFICIAL", "INTELLIGENCE"}, {"HUNGER", "FACTOR"}, {"DOG", "FIGHTING"},
    {"BOMBING", "ACCURACY"}, {"COMBAT", "MISSIONS"}, {"COMBAT", "KILLS"}, {"", "STATUS"}, {"", ""}, {"MARINE", "TYPE"},
    {"", "ASSIGNMENT"}};
// Alignment by the same kind index, as the ui_align values that aligned_x tells apart.
const int ROSTER_COLUMN_ALIGN[roster_column_kinds] = {0, 0, 2, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1};

// One entry per category. The third, for example, has two blocks of 10 rows at x 28 and 340, 20
// rows in all. The seventh shows 20 of its 40 rows at a time and is the one that scrolls.
const RosterLayout ROSTER_LAYOUTS[roster_categories] = {
    {90, 20, {0, 1, 2, 3, 4, 10, -1}, {140, 140, 60, 60, 80, 60}, {50, 0}, 1, 0, 9},
    {90, 20, {1, 2, 3, 4, 6, 7, 8, 9, 10, -1}, {100, 55, 55, 80, 64, 66, 60, 55, 55}, {25, 0}, 1, 0, 8},
    {95, 20, {11, 2, 3, 4, 10, -1}, {20, 55, 55, 80, 54}, {28, 340}, 2, 10, 20},
    {95, 20, {11, 2, 3, 4, 10, -1}, {20, 55, 55, 80, 54}, {28, 340}, 2, 10, 20},
    {69, 15, {11, 2, 3, 4, 10, -1}, {20, 60, 60, 80, 60}, {180, 0}, 1, 20, 20},
    {69, 15, {11, 2, 3, 4, 10, -1}, {20, 55, 55, 80, 55}, {30, 335}, 2, 20, 40},
    {69, 15, {1, 2, 3, 4, 10, -1}, {140, 60, 60, 80, 80}, {100, 330}, 1, 20, 40},
    {69, 15, {11, 2, 3, 4, 10, -1}, {20, 55, 55, 80, 55}, {30, 335}, 2, 20, 40},
};

namespace {

// Position in the crew array where each category starts: index 5 of category 6 is position 127 + 5
// = 132.
constexpr int first_positions[roster_categories] = {0, 9, 17, 47, 67, 87, 127, 167};
// The title of officer slot n is the name of item 445 + n, so slot 3 reads item 448.
constexpr int crew_item_first = 445;
constexpr const char* not_shown = "--";

bool values_shown(const PERSON_CLASS& person)
{
    // One of the three flags is enough to hide the values.
    return (person.flags & (PERSON_DEAD | PERSON_EMPTY | PERSON_CLONING)) == 0;
}

std::string number(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%d", value);
    return text;
}

// Percent columns read "N/A" when not shown and carry "%" otherwise.
std::string percent(bool shown, int value)
{
    return shown ? number(value) + "%" : "N/A";
}

std::string count(bool shown, int value)
{
    return shown ? number(value) : "N/A";
}

const char* crew_item_name(int slot)
{
    const int item = crew_item_first + slot;
    // Empty text while the item table is not loaded or when it is too short.
    return item_defs != nullptr && item < item_def_count ? item_defs[item].name : "";
}

void add_vitals(std::vector<RosterCell>& row, const PERSON_CLASS& person, bool shown, uint32_t colour)
{
    // Adds the cells for kinds 2, 3 and 4, in that order. The first sets the colour and the other
    // two keep it.
    row.push_back({percent(shown, person.getHealth()), colour});
    row.push_back({percent(shown, person.getAilment()), 0});
    row.push_back({percent(shown, person.skill), 0});
}

std::vector<RosterCell> officer_row(const GAMER_CLASS& record, const PERSON_CLASS& person, int slot, bool shown)
{
    const uint32_t colour = person.statusColour();
    std::vector<RosterCell> row;
    // Slot 0 is the player, whose rank and name come from the record; the others are named by item
    // and speaker tables.
    row.push_back({slot == 0 ? record.rankName() : crew_item_name(slot), ui_value_colour});
    row.push_back({slot == 0 ? record.name : speaker_name(slot), colour});
    if (slot == 0) {
        // The player has health alone; three "N/A" cells fill the row to the same six columns as
        // the other officers.
        row.push_back({percent(shown, person.getHealth()), 0});
        row.push_back({"N/A", 0});
        row.push_back({"N/A", 0});
        row.push_back({"N/A", 0});
        return row;
    }
    add_vitals(row, person, shown, 0);
    row.push_back({shown ? person.statusWord() : "N/A", 0});
    return row;
}

std::vector<RosterCell> pilot_row(const PERSON_CLASS& person, int slot, bool shown)
{
    // Null when the person is not a pilot; the four pilot columns then read "N/A" and the pointer
    // is not followed.
    const auto* const pilot = dynamic_cast<const PILOT_CLASS*>(&person);
    std::vector<RosterCell> row;
    row.push_back({speaker_name(slot), ui_value_colour});
    add_vitals(row, person, shown, person.statusColour());
    const bool rated = shown && pilot != nullptr;
    row.push_back({percent(rated, rated ? pilot->ratingDF : 0), 0});
    row.push_back({percent(rated, rated ? pilot->ratingBA : 0), 0});
    row.push_back({count(rated, rated ? pilot->sorties : 0), 0});
    row.push_back({count(rated, rated ? pilot->kills : 0), 0});
    row.push_back({shown ? person.statusWord() : "N/A", 0});
    return row;
}

std::vector<RosterCell> numbered_row(const PERSON_CLASS& person, int index, bool shown, bool named)
{
    const uint32_t colour = person.statusColour();
    std::vector<RosterCell> row;
    // The number shown counts from 1, so index 0 reads "1.".
    if (named)
        row.push_back({person.nameBuffer(), colour});
    else
        row.push_back({number(index + 1) + ".", ui_value_colour});
    // Passes the status colour on, since a number cell before it was drawn in the value colour.
    add_vitals(row, person, shown, colour);
    row.push_back({shown ? person.statusWord() : "N/A", 0});
    return row;
}

}  // namespace

int roster_first_slot(int category)
{
    // An unknown category falls back to position 0.
    return category >= 0 && category < roster_categories ? first_positions[category] : 0;
}

int roster_rows_per_page(const RosterLayout& layout)
{
    // 10 rows per half in 2 blocks give 20; with 0 per half, category 0 shows its 9 rows.
    return layout.rows_per_half != 0 ? layout.rows_per_half * layout.header_blocks : layout.rows;
}

std::vector<RosterCell> roster_row(const GAMER_CLASS& record, int category, int index)
{
    const int position = roster_first_slot(category) + index;
    if (position < 0 || position >= crew_position_count)
        return {};
    const PERSON_CLASS* const person = record.crew[static_cast<std::size_t>(position)].get();
    // The empty vector tells the table to skip this place, so it leaves no gap.
    if (person == nullptr || !person->isReal())
        return {};
    const bool shown = values_shown(*person);
    // The builder has to suit the category's first column: title, pilot name, person's name or
    // running number.
    switch (category) {
    case 0: return officer_row(record, *person, position, shown);
    case 1: return pilot_row(*person, position, shown);
    case 6: return numbered_row(*person, index, shown, true);
    default: return numbered_row(*person, index, shown, false);
    }
}
