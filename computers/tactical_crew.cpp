// The TACTICAL crew page: a table of one crew category with life, fatigue, skill, hunger, status
// and assignment, location or inventory, where a person's assignment is changed from a menu and
// his inventory listed; the category is chosen from a menu of the crew's pictures.
#include <cstdio>
#include <string>
#include <vector>

#include "computers/crew_portraits.h"
#include "computers/item_categories.h"
#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_crew_rules.h"
#include "computers/tactical_launch.h"
#include "computers/tactical_menus.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/rooms.h"

// Officers as index + 16, pilots as their index.
int pilot_portrait_shown = -1;

namespace {

// One table column: its two heading lines, its width in pixels, and how its text sits in that
// width. Align 0 starts at the left edge, 1 ends at the right edge, 2 is centred; column_text_x
// turns this into an x.
struct CrewColumn {
    const char* line1;
    const char* line2;
    int width;
    int align;
};
// Indexed by column id, the same id that indexes RowTexts and appears in the layouts, so an entry
// can't be moved without changing both. Ids 6 to 9 have no text and no width, and no layout uses
// them.
constexpr CrewColumn crew_columns[14] = {
    {"", "TITLE", 192, 0}, {"", "NAME", 192, 0}, {"LIFE", "FACTOR", 88, 2}, {"FATIGUE", "FACTOR", 88, 2},
    {"ARTIFICIAL", "INTELLIGENCE", 128, 2}, {"HUNGER", "FACTOR", 80, 2}, {"", "", 0, 0}, {"", "", 0, 0},
    {"", "", 0, 0}, {"", "", 0, 0}, {"", "STATUS", 88, 1}, {"", "", 32, 1}, {"MARINE", "TYPE", 88, 1},
    {"", "ASSIGNMENT", 208, 1}};

// How one category's table is laid out. The headings start at top and the rows 48 pixels below it;
// only the first column_count entries of columns are read.
struct CrewLayout {
    int top;
    int row_height;
    int columns[8];
    int column_count;
    int rows_per_page;
    int total;
};
// Indexed by category - 1. Each total equals the distance between neighbouring entries of
// category_first_slots in the rules file (officers 9 - 0, pilots 17 - 9, category 6 117 - 77), so
// the two tables must change together or rows would show people of the next category.
constexpr CrewLayout crew_layouts[8] = {
    {144, 20, {0, 2, 3, 4, 5, 10, 13}, 7, 9, 9},
    {144, 20, {1, 2, 3, 4, 5, 10, 13}, 7, 8, 8},
    {110, 15, {11, 2, 3, 4, 5, 10, 13}, 7, 20, 20},
    {110, 15, {11, 2, 3, 4, 5, 10, 13}, 7, 20, 20},
    {110, 15, {11, 2, 3, 4, 5, 10, 13}, 7, 20, 20},
    {110, 15, {11, 2, 3, 4, 5, 10, 12, 13}, 8, 20, 40},
    {144, 20, {1, 2, 3, 4, 5, 10, 13}, 7, 10, 40},
    {110, 15, {11, 2, 3, 4, 5, 10, 13}, 7, 20, 40},
};
// Indexed by the marine type 1 to 7; entry 0 is blank.
constexpr const char* marine_types[] = {"", "EFM", "MIM", "SFM", "AFM", "RFM", "ECM", "MCM"};

// The category on show, 1 to 8. layout() and the click handlers read it, so it must hold a valid
// category before anything is drawn.
int crew_category = 1;
// Zero-based page within the category; page p begins at index p * rows_per_page.
int crew_page_number = 0;
// What column 13 shows: 0 the assignment, 1 the location, 2 the inventory.
int crew_column_mode = 0;
constexpr int crew_column_modes = 3;
constexpr const char* crew_column_heads[crew_column_modes] = {"TACTICAL_ASSIGNMENT", "TACTICAL_LOCATION", "TACTICAL_INVENTORY"};
constexpr int assignment_column = 13;
constexpr int category_button_y = 32;
constexpr int category_button_x = 436;
constexpr int inventory_bottom = 470;
constexpr uint32_t location_colour = 0xFF55FF55;
constexpr int portrait_y = 496;
constexpr int portrait_x = 745;

const CrewLayout& layout()
{
    return crew_layouts[crew_category - 1];
}

// Centres the table on x 512. The officers' columns add up to 872, so the table runs from 76 to
// 948; category 6 adds up to 800 and starts at 112.
int table_start()
{
    int width = 0;
    for (int c = 0; c < layout().column_count; ++c)
        width += crew_columns[layout().columns[c]].width;
    return 512 - width / 2;
}

// Gives the anchor that matches the align value passed on to ui_text: for a column at x 100 and 88
// wide, 188 when right-aligned and 144 when centred.
int column_text_x(int x, const CrewColumn& column)
{
    if (column.align == 1)
        return x + column.width;
    return column.align == 2 ? x + column.width / 2 : x;
}

int crew_column_mode_clicked(const ui_hotspot* spot);

void crew_heads()
{
    ui_set_font(&tactical_font);
    set_text_color(ui_value_colour);
    int x = table_start();
    for (int c = 0; c < layout().column_count; ++c) {
        const int id = layout().columns[c];
        const CrewColumn& column = crew_columns[id];
        const int tx = column_text_x(x, column);
        ui_text(layout().top, tx, column.align, column.line1);
        // The last column's heading follows the mode. Its button carries the mode to switch to as
        // its command, so the handler only has to store it: from mode 2 it is (2 + 1) % 3 = 0.
        if (id == assignment_column) {
            ui_text(layout().top + 16, tx, column.align, text_lookup(crew_column_heads[crew_column_mode]));
            ui_button(&arrow_bitmaps[2][1], layout().top + 16, x + column.width + 5, 2,
                (crew_column_mode + 1) % crew_column_modes, crew_column_mode_clicked);
        } else {
            ui_text(layout().top + 16, tx, column.align, column.line2);
        }
        x += column.width;
    }
    // After the loop x is the table's right edge, so the double rule spans exactly the columns
    // drawn.
    if (renderer != nullptr) {
        for (const int y : {layout().top + 32, layout().top + 34})
            renderer->drawScreenLine(table_start(), static_cast<float>(y), static_cast<float>(x), static_cast<float>(y), ui_value_colour);
    }
}

// The texts of the row's columns and their colours (0: the colour of the column before).
struct RowTexts {
    std::string texts[14];
    uint32_t colours[14] = {};
    // True only for a person who is not dead, empty or cloning; crew_row offers the assignment
    // menu on this.
    bool shown = false;
};

// The first column: an officer's post (the player's rank), from the crew items that follow the
// goods; a pilot's or guest's name; the number of anyone else.
std::string first_column_text(int slot, int index)
{
    // Officer index 1 reads item 446. Slot 0 is answered before the table is touched, and an index
    // past the item table gives a blank.
    constexpr int first_crew_item = 445;
    if (crew_category == 1) {
        const int item = first_crew_item + index;
        if (slot == 0)
            return gamer->rankName();
        return item_defs != nullptr && item < item_def_count ? item_defs[item].name : "";
    }
    if (crew_category == 2 || crew_category == 7)
        return gamer->crewName(slot);
    return std::to_string(index + 1) + ".";
}

// Fills the texts by column id whatever the layout, and leaves it to crew_row to pick the ones its
// category shows. The person is used unchecked: crew_row has already turned away null and unreal
// people.
RowTexts crew_row_texts(int slot, int index)
{
    RowTexts row;
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    const std::string first = first_column_text(slot, index);
    // Ids 0, 1 and 11 are the alternative first columns; a layout uses one of them, so all three
    // get the same text.
    for (const int c : {0, 1, 11}) {
        row.texts[c] = first;
        row.colours[c] = ui_value_colour;
    }
    // Any one of the three flags replaces the figures with N/A. Only column 2 gets a colour then,
    // and the columns after it inherit it.
    const bool gone = (person->flags & (PERSON_DEAD | PERSON_EMPTY | PERSON_CLONING)) != 0;
    if (gone) {
        for (const int c : {2, 3, 4, 5})
            row.texts[c] = "N/A";
        row.colours[2] = person->statusColour();
    } else {
        row.texts[2] = std::to_string(person->health) + "%";
        row.colours[2] = person->healthColour();
        row.texts[3] = std::to_string(person->getAilment()) + "%";
        row.colours[3] = person->ailmentColour();
        row.texts[4] = std::to_string(person->skill) + "%";
        row.colours[4] = person->statusColour();
        row.texts[5] = std::to_string(person->hunger);
        row.colours[5] = person->statusColour();
        row.shown = true;
    }
    // No colour is set here: the column takes the one before it, which is the status colour in
    // both branches above.
    row.texts[10] = person->statusWord();
    if (crew_category == 6) {
        // The cast gives null for anyone who is not a marine record; type 0 then leaves the column
        // blank, as does a type above 7.
        const auto* const marine = dynamic_cast<const MARINE_CLASS*>(person);
        const int type = marine != nullptr ? marine->marineType() : 0;
        row.texts[12] = type >= 1 && type <= 7 ? marine_types[type] : "";
    }
    switch (crew_column_mode) {
    case 1: {
        const LOCATION* const room = person->getLocation();
        row.texts[13] = room != nullptr ? room->name() : "N/A";
        row.colours[13] = room != nullptr ? location_colour : person->statusColour();
        break;
    }
    // Inventory mode leaves the text empty; the row only gets an arrow that opens the list.
    case 2: break;
    default: {
        // Off duty while in some room is shown in the ordinary value colour; a location id of -1
        // falls back to the assignment's own colour.
        const bool off_duty_in_room = person->assignment == ASSIGN_OFF_DUTY && person->getCurrentLocationId() != -1;
        row.texts[13] = assignment_text(slot);
        row.colours[13] = off_duty_in_room ? ui_value_colour : person->assignmentColour();
        break;
    }
    }
    return row;
}

int assignment_menu(const ui_hotspot* spot);
int inventory_list(const ui_hotspot* spot);
int scroll_crew(const ui_hotspot* spot);

bool shows_portraits()
{
    return crew_category == 1 || crew_category == 2;
}

int crew_portrait_hover(const ui_hotspot* spot)
{
    // The + 16 keeps officers apart from pilots in one number: officer 3 is 19, pilot 3 is 3, and
    // -1 means no portrait.
    const int shown = spot->active == 0 ? -1 : crew_category == 1 ? spot->command + 16 : spot->command;
    // An unchanged portrait ends here, so repeated calls over the same row neither redraw it nor
    // replay the sound.
    if (shown == pilot_portrait_shown)
        return 0;
    pilot_portrait_shown = shown;
    // The first pilot picture gives the size of the area to clear, for officers too, so the old
    // portrait goes before a new one is drawn or when the pointer leaves.
    const ui_bitmap& sample = pilot_bitmaps[0];
    blit_background_region(portrait_y, portrait_x, sample.height, sample.width);
    if (shown < 0)
        return 0;
    ui_play_sound("fe03.wav");
    const ui_bitmap& portrait = crew_category == 1 ? officer_bitmaps[spot->command % officer_portrait_count]
                                                   : pilot_bitmaps[spot->command % pilot_portrait_count];
    ui_blit(portrait, portrait_y, portrait_x, 1);
    return 0;
}

// Draws one person. The index is his place in the category and goes into the hotspots as their
// command; display_row is his line on the screen. With refresh 0 the row also gets its hotspots;
// otherwise it is only repainted and the existing hotspots stay in use.
void crew_row(int index, int display_row, int refresh)
{
    const int slot = crew_category_first_slot(crew_category) + index;
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    if (person == nullptr || !person->isReal())
        return;
    const int y = layout().top + 48 + (display_row % layout().rows_per_page) * layout().row_height;
    // Text is drawn over what is there, so a repaint must restore the background first. The strip
    // reaches x 992, past the table's edge, to take in the arrow as well.
    if (refresh != 0)
        blit_background_region(y, table_start(), layout().row_height, 992 - table_start());
    else if (shows_portraits())
        ui_hotspot_add(y, table_start(), y + layout().row_height, 620, 4, index, crew_portrait_hover)->flags = UI_HOTSPOT_HOVER;
    const RowTexts row = crew_row_texts(slot, index);
    int x = table_start();
    uint32_t colour = ui_value_colour;
    for (int c = 0; c < layout().column_count; ++c) {
        const int id = layout().columns[c];
        const CrewColumn& column = crew_columns[id];
        // A colour of 0 keeps the last one, so the colour runs on from left to right and the order
        // of a layout's columns matters.
        if (row.colours[id] != 0)
            colour = row.colours[id];
        ui_set_font(id == 0 || id == 1 || id == 10 ? &tactical_font : nullptr);
        set_text_color(colour);
        ui_text(y, column_text_x(x, column), column.align, row.texts[id].c_str());
        x += column.width;
    }
    const ui_bitmap& arrow = arrow_bitmaps[3][1];
    // Inventory mode gives every drawn row an arrow and leaves refusals to inventory_list.
    // Assignment mode leaves out those who are gone and the whole of category 8. Location mode has
    // no arrow.
    if (crew_column_mode == 2) {
        ui_blit(arrow, y, x + 5, 1);
        if (refresh == 0)
            ui_hotspot_add(y, x + 5, y + arrow.height - 1, x + 5 + arrow.width - 1, 4, index, inventory_list);
    } else if (crew_column_mode == 0 && row.shown && crew_category != 8) {
        ui_blit(arrow, y, x + 5, 1);
        if (refresh == 0)
            ui_hotspot_add(y, x + 5, y + layout().row_height, x + arrow.width + 20, 4, index, assignment_menu)->flags =
                UI_HOTSPOT_HOVER;
    }
    // Repeats the number to the right of the arrow for the categories whose first column is a
    // number.
    if (crew_category >= 3 && crew_category != 7) {
        char number[16];
        std::snprintf(number, sizeof number, "%d", index + 1);
        ui_set_font(nullptr);
        set_text_color(ui_value_colour);
        ui_text_left(y, x + 5 + 25, number);
    }
}

// Arrow 0 up or 1 down: lit and scrolling when the list goes on that way, else dim.
void scroll_arrow(int arrow, bool usable, int y, int x)
{
    if (usable)
        ui_button(&arrow_bitmaps[arrow][1], y, x, 3, arrow == 0 ? -1 : 1, scroll_crew);
    else
        ui_blit(arrow_bitmaps[arrow][0], y, x, 1);
}

// Draws the current page with its scroll arrows. It clears the old row hotspots first, because
// their commands and positions belong to the page shown before.
void crew_list()
{
    ui_hotspots_reset(3, 1);
    const int arrow_x = table_start() - arrow_bitmaps[0][1].width - 5;
    scroll_arrow(0, crew_page_number > 0, layout().top + 48, arrow_x);
    // Down is lit only if the next page has a first index. With 40 people and 20 rows, page 0
    // gives 20 < 40 and page 1 gives 40 < 40, so page 1 is the last.
    scroll_arrow(1, (crew_page_number + 1) * layout().rows_per_page < layout().total, layout().top + 68, arrow_x);
    if (shows_portraits())
        ui_hotspot_add(0, 0, 0, 0, 4, -1, crew_portrait_hover)->flags = UI_HOTSPOT_DISABLED;
    const int first = crew_page_number * layout().rows_per_page;
    int display_row = 0;
    // Stops at the page's end or the category's, whichever comes first. Slots without a real
    // person take no line: display_row moves on only when a row is drawn, while i still counts the
    // slot.
    for (int i = first; i < first + layout().rows_per_page && i < layout().total; ++i) {
        const PERSON_CLASS* const person = gamer->crewMember(crew_category_first_slot(crew_category) + i);
        if (person != nullptr && person->isReal())
            crew_row(i, display_row++, 0);
    }
}


int scroll_crew(const ui_hotspot* spot)
{
    // As in the other click handlers here, a call with no mouse button down does nothing.
    if (ui_mouse_buttons == 0)
        return 0;
    // No range check is needed, since scroll_arrow installs this handler only in a direction where
    // a page exists.
    crew_page_number += spot->command;
    blit_background_region(layout().top + 48, 20, 402 - layout().top, 600);
    crew_list();
    return 0;
}

int assignment_menu(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    const int slot = crew_category_first_slot(crew_category) + spot->command;
    PERSON_CLASS* const person = gamer->crewMember(slot);
    if (person == nullptr)
        return 0;
    // Must be read before the menu is built: assignment_menu_entries gives the person each
    // assignment in turn and leaves him with the last one.
    const int16_t present = person->assignment;
    const std::vector<AssignmentEntry> entries = assignment_menu_entries(slot);
    // These pointers refer into the strings of entries, which must stay alive and unchanged until
    // the list box has returned.
    std::vector<const char*> texts;
    for (const AssignmentEntry& entry : entries)
        texts.push_back(entry.text.c_str());
    const int line = (renderer != nullptr ? renderer->textHeight("W", 1) : 12) + 2;
    int y = spot->top;
    // Moves the menu up a line at a time until it and four spare lines end by y 480. With 10
    // entries of 14 pixels the height is 196, so a start at 300 becomes 286 and then 272.
    while (y > 0 && y + (static_cast<int>(texts.size()) + 4) * line > 480)
        y -= line;
    const int chosen = ui_listbox(texts.data(), static_cast<int>(texts.size()), y, spot->right + 10, 0, -1);
    // A negative result means nothing was chosen, and the saved assignment is put back. Without
    // this call a cancelled menu would leave the person with an assignment from the listing.
    person->setAssignment(chosen >= 0 ? static_cast<int16_t>(entries[static_cast<size_t>(chosen)].code) : present);
    const int first = crew_page_number * layout().rows_per_page;
    crew_row(spot->command, spot->command - first, 1);
    return 0;
}

// The lines "%dx %s" of the items the person carries.
std::vector<std::string> inventory_lines(const PERSON_CLASS& person)
{
    std::vector<std::string> lines;
    char line[96];
    // The bound is the start of the last item category, so that category's items are not listed.
    for (int item = 0; item < ITEM_CATEGORY_START[item_category_count - 1]; ++item) {
        if (person.inventory[item] <= 0)
            continue;
        // A long name is cut to fit the 96 bytes instead of overrunning them.
        std::snprintf(line, sizeof line, "%dx %s", person.inventory[item], item_defs != nullptr ? item_defs[item].name : "");
        lines.emplace_back(line);
    }
    return lines;
}

int inventory_list(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    const PERSON_CLASS* const person = gamer->crewMember(crew_category_first_slot(crew_category) + spot->command);
    if (person == nullptr || !person->isReal() || (person->flags & PERSON_EMPTY) != 0)
        return 0;
    const std::vector<std::string> lines = inventory_lines(*person);
    // With nothing carried no list opens; the line height below also relies on texts[0] existing.
    if (lines.empty())
        return 0;
    std::vector<const char*> texts;
    for (const std::string& line : lines)
        texts.push_back(line.c_str());
    const int line_height = renderer != nullptr ? renderer->textHeight(texts[0], 1) : 12;
    int y = spot->top;
    while (y > 0 && y + static_cast<int>(texts.size()) * line_height > inventory_bottom)
        y -= line_height;
    // The choice is ignored: the list is for reading only.
    ui_listbox(texts.data(), static_cast<int>(texts.size()), y, spot->right + 10, 0, -1);
    return 0;
}

int crew_column_mode_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    crew_column_mode = spot->command;
    // The heading, the arrows and the last column all depend on the mode, so the whole page is
    // drawn again; the page number is kept.
    tactical_crew_page(crew_category);
    return 0;
}

int category_menu(const ui_hotspot*)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // The pictures are passed from entry 1 on, because they are indexed by category: menu row 0 is
    // category 1.
    const int row = tactical_picture_menu(&roster_category_bitmaps[1], 8, 0, category_button_y, category_button_x);
    if (row >= 0 && row + 1 != crew_category) {
        // Page counts differ between categories: page 1 of category 6 starts at index 20, beyond
        // the nine officers, so a new category starts from its first page.
        crew_page_number = 0;
        tactical_crew_page(row + 1);
    }
    return 0;
}

// Redraws the page from the current crew records, keeping category, page number and column mode.
void crew_tick()
{
    tactical_crew_page(crew_category);
}

}  // namespace

// The category is stored first because the headings and rows take their layout from it. The
// background is restored before they are drawn, or it would wipe them out.
void tactical_crew_page(int category)
{
    crew_category = category;
    ui_hotspots_reset(2, 1);
    ui_button(&roster_category_bitmaps[category][1], category_button_y, category_button_x, 2, category, category_menu)
        ->flags = UI_HOTSPOT_HOVER;
    blit_background_region(96, 32, 624, 960);
    crew_heads();
    crew_list();
}

int tactical_crew_screen()
{
    set_screen_background("tac-cre.bmp");
    ui_hotspots_reset(2, 1);
    // Needed before the first page is drawn, as the category button uses these pictures.
    load_category_pictures();
    crew_page_number = 0;
    pilot_portrait_shown = -1;
    tactical_crew_page(1);
    load_pilot_portraits();
    // The hook is set only while this screen waits for a command. It is taken off before the
    // pictures are freed, since it redraws a page that uses them.
    ui_tick_hook = crew_tick;
    const int command = ui_wait_command();
    ui_tick_hook = nullptr;
    free_pilot_portraits();
    // The category button refers to one of the pictures freed next, so its hotspot goes first.
    ui_hotspots_reset(2, 1);
    free_category_pictures();
    return command;
}
