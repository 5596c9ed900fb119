// One row of PERSCAN: label, health, ailment, skill and hunger, room and assignment, coloured by
// the person's state. Vacant and dead engineers, medics and marines keep their place as grey rows.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <strings.h>

#include "computers/perscan_screen.h"
#include "draw/g2d_text.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "ship/rooms.h"
#include "ship/status_texts.h"

namespace {

constexpr uint32_t row_white = 0xFFFFFF;  // text colours are 0x00BBGGRR
constexpr uint32_t row_grey = 0x808080;
constexpr uint32_t row_label_colour = 15;
constexpr uint32_t row_dim_label_colour = 7;
constexpr int row_align_right = 1 << 2;
constexpr int row_align_left = 0;
// Below these widths a corridor is abbreviated, below the second it is dropped.
constexpr int row_full_width = 1024;
constexpr int row_abbreviated_width = 800;

// Indexed by the slot's offset from the start of the officers' section, so the order must follow
// the slots and the section may not outgrow the list.
constexpr const char* row_officer_posts[] = {"CMDR", "CE", "FO", "CMO", "NO", "CO", "MO", "RE", "TO"};

// The whole of text must match, ignoring case, for shown to replace it.
struct row_short_text {
    const char* text;
    const char* shown;
};

constexpr row_short_text row_short_texts[] = {
    {"PREP FOR COMBAT", "COMBAT PREP"},
    {"READY TO DEPLOY", "DEPLOY READY"},
    {"PERSONNEL QTRS 1", "QUARTERS 1"},
    {"PERSONNEL QTRS 2", "QUARTERS 2"},
    {"DETENTION HOLD", "DETENTION"},
    {"TROOP DEPLOYMENT BAY", "DEPLOY BAY"},
    {"REPAIRS ON DECK 1", "REPAIRS DECK1"},
    {"REPAIRS ON DECK 2", "REPAIRS DECK2"},
    {"REPAIRS ON DECK 3", "REPAIRS DECK3"},
    {"REPAIRS ON SUB DECK", "REPAIRS SDECK"},
};

// Both start empty, so a vacant place that is not dead draws blank texts.
struct row_texts {
    char location[status_text_size] = {};
    char assignment[status_text_size] = {};
};

// Person colours are ARGB; text wants red in the low byte.
uint32_t row_text_colour(uint32_t argb)
{
    // Green stays, red and blue change places and alpha is dropped: 0xFF112233 becomes 0x00332211.
    return (argb & 0x00FF00) | (argb & 0xFF) << 16 | (argb >> 16 & 0xFF);
}

// The sections that keep a place for everyone in their range, listed or not.
bool row_keeps_place(int category)
{
    return category == perscan_medics || category == perscan_system_engineers ||
           category == perscan_flight_engineers || category == perscan_marines;
}

// Long assignments in the room a column leaves them.
void row_shorten(char (&text)[status_text_size])
{
    // Taking the array by reference keeps its full size known to sizeof, which bounds the copies
    // below. The table applies at every screen width; only the corridor rule depends on it.
    for (const row_short_text& entry : row_short_texts) {
        if (strcasecmp(text, entry.text) == 0) {
            std::snprintf(text, sizeof text, "%s", entry.shown);
            return;
        }
    }
    if (screen_width >= row_full_width || text[0] == '\0')
        return;
    // The search starts at the second character, so a text that begins with the word keeps it
    // instead of being emptied. The empty text was turned away above, as text + 1 would lie past
    // its terminator.
    char* const corridor = std::strstr(text + 1, "CORRIDOR");
    if (corridor == nullptr)
        return;
    const size_t left = sizeof text - static_cast<size_t>(corridor - text);
    // Writing in place ends the string here, so anything after the word goes too. "DECK 2
    // CORRIDOR" becomes "DECK 2 CRDR" at 800 pixels and "DECK 2 " below that.
    std::snprintf(corridor, left, "%s", screen_width >= row_abbreviated_width ? "CRDR" : "");
}

row_texts row_texts_of(int slot, const PERSON_CLASS& person, bool listed)
{
    row_texts texts;
    if (listed) {
        const LOCATION* const room = person.getLocation();
        std::snprintf(texts.location, sizeof texts.location, "%s", room != nullptr ? room->name() : "");
        // Off duty takes the place of the status text, whatever that says.
        const bool off_duty = person.getAssignment() == ASSIGN_OFF_DUTY;
        std::snprintf(texts.assignment, sizeof texts.assignment, "%s",
            off_duty ? "OFF DUTY" : gamer->personStatusText(slot));
    } else if (person.getHealth() <= 0) {
        std::snprintf(texts.location, sizeof texts.location, "DEAD");
        std::snprintf(texts.assignment, sizeof texts.assignment, "DEAD");
    }
    // Works on the row's own copy, so the person's status text itself stays unshortened.
    row_shorten(texts.assignment);
    return texts;
}

void row_label(int category, int slot, int x, int y)
{
    const perscan_category& section = perscan_categories[static_cast<size_t>(category)];
    // A row is plain when its section has labels off and the pointer is not on it; mouse_hover
    // sets both fields.
    const bool plain = section.showLabels == 0 && section.hovered != slot;
    const int right = x + perscan_x(perscan_values_at);
    // Officers show their post in either state; hovering changes only its colour.
    if (category == perscan_officers) {
        draw_text_palette(row_officer_posts[slot - section.first], right, y, row_align_right, perscan_font,
            plain ? row_dim_label_colour : row_label_colour, true);
        return;
    }
    if (plain && (category == perscan_prisoners || category == perscan_intruders))
        return;
    char number[12];
    // Places count from 1 within the section, so the slot four after the first shows "5" until its
    // name is wanted.
    std::snprintf(number, sizeof number, "%d", slot - section.first + 1);
    draw_text_palette(plain ? number : gamer->crewName(slot), right, y, row_align_right, perscan_font,
        row_label_colour, true);
}

void row_values(const PERSON_CLASS& person, bool listed, int x, int y)
{
    const int values[] = {person.getHealth(), person.getAilment(), person.skill, person.hunger};
    // Matches values by position; skill and hunger share the status colour.
    const uint32_t colours[] = {person.healthColour(), person.ailmentColour(), person.statusColour(),
        person.statusColour()};
    for (size_t i = 0; i < std::size(values); ++i) {
        char value[12];
        std::snprintf(value, sizeof value, "%03d", values[i]);
        // Someone not listed keeps the four columns as grey dashes, so the row still lines up with
        // its neighbours.
        draw_text_font(listed ? value : "-----", x, y, row_align_left, perscan_font,
            listed ? row_text_colour(colours[i]) : row_grey, 0, true, false);
        x += perscan_x(perscan_value_width);
    }
}

}  // namespace

bool perscan_draw_row(int category, int slot, int x, int y, bool draw)
{
    // Past this test gamer is known to be set, which row_texts_of and row_label rely on when they
    // use it unchecked.
    const PERSON_CLASS* const person = gamer != nullptr ? gamer->crewMember(slot) : nullptr;
    if (person == nullptr)
        return false;
    const bool listed = person->isActive();
    if (!listed && !row_keeps_place(category))
        return false;
    // The tests that decide whether a row exists come before this one, so a call that only
    // measures and a call that draws give the same answer.
    if (!draw)
        return true;
    const row_texts texts = row_texts_of(slot, *person, listed);
    row_label(category, slot, x, y);
    const int values_x = x + perscan_x(perscan_values_at) + 2;
    row_values(*person, listed, values_x, y);
    // Scales one width and multiplies by four, as the loop in row_values steps, so rounding cannot
    // shift the location away from the last value.
    const int location_x = values_x + 4 * perscan_x(perscan_value_width);
    draw_text_font(texts.location, location_x, y, row_align_left, perscan_font, listed ? row_white : row_grey, 0,
        true, false);
    // The assignment is also grey for a listed person who is off duty, while the location beside
    // it stays white.
    const bool grey = !listed || person->getAssignment() == ASSIGN_OFF_DUTY;
    draw_text_font(texts.assignment, location_x + perscan_x(perscan_assignment_offset), y, row_align_left,
        perscan_font, grey ? row_grey : row_text_colour(person->assignmentColour()), 0, true, false);
    return true;
}
