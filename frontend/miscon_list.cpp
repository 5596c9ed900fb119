/*
 * Lays out a page of scenarios as rows of text buttons and reacts to hovering and clicks.
 * miscon_draw_list measures the columns, records the y of each shown entry in entry_rows and draws
 * the rows; miscon_draw_entry relies on both to repaint one entry, so the list has to be drawn
 * first. The callbacks work through the shared miscon state: hovering moves highlighted, a click
 * sets selected, chosen and game_mode and opens the description, and the page buttons move
 * first_shown. An instant-action game splits titles into two columns, while the other games wrap
 * them.
 */
#include "frontend/miscon_list.h"

#include <strings.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "computers/page_frame.h"
#include "core/text_table.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/gamer.h"

namespace {

constexpr int list_layer = 2;
constexpr int list_top = 140;
constexpr int line_step = 20;
constexpr int page_text_y = 120;
constexpr int centre_x = 512;
constexpr int kind_x = 100;
constexpr int file_x = 105;
constexpr int list_title_x = 115;
constexpr int instant_title_x = 130;
constexpr int instant_bracket_x = 290;
constexpr int ia_title_x = 205;
constexpr int ia_bracket_x = 365;
constexpr int column_gap = 10;
// Counted from the unshifted title column: title_lines takes title_shift off it, so a shift of 30
// leaves 849.
constexpr int title_width_limit = 879;
constexpr int empty_y = 240;
constexpr int back_y = 686;
constexpr int back_x = 870;
// Has to equal miscon_back_command in miscon_screen.cpp, which leave_result compares with the
// result of the page.
constexpr int list_back_command = 4;
constexpr uint32_t bar_black = 0xFF000000;

// Where each entry of the page was drawn.
std::vector<int> entry_rows;

// How far the title and bracket columns move right of their usual places, so that long file
// names and titles do not run into the column after them; the same for every entry of the list.
struct ListColumns {
    int title_shift = 0;
    int bracket_shift = 0;
};
// Set by miscon_draw_list before it lays out rows and kept afterwards, so that a repainted entry
// lands on the same columns.
ListColumns list_columns;

// Goes by gameMode, whereas instant_action() in miscon_screen.cpp goes by the instantAction field;
// the two tests are not interchangeable.
bool instant_game()
{
    return gamer != nullptr && gamer->gameMode == game_mode_instant_action;
}

bool ia_file(const std::string& file)
{
    return strncasecmp(file.c_str(), "ia", 2) == 0;
}

int list_text_width(const std::string& text)
{
    // With no renderer texts measure 0, so titles stay on one line and the column shifts stay 0.
    return renderer != nullptr ? renderer->textWidth(text.c_str(), static_cast<int>(text.size())) : 0;
}

int list_text_height()
{
    return renderer != nullptr ? renderer->textHeight("X", 1) : 14;
}

// The title broken into lines no wider than the limit, at blanks where it can.
std::vector<std::string> title_lines(const std::string& title)
{
    std::vector<std::string> lines;
    std::string line;
    std::size_t start = 0;
    while (start < title.size()) {
        std::size_t end = title.find(' ', start);
        if (end == std::string::npos)
            end = title.size();
        const std::string word = title.substr(start, end - start);
        const std::string joined = line.empty() ? word : line + " " + word;
        // A line breaks before the word that would overflow. A single word wider than the limit is
        // not cut; it gets a line to itself.
        if (!line.empty() && list_text_width(joined) > title_width_limit - list_columns.title_shift) {
            lines.push_back(line);
            line = word;
        } else {
            line = joined;
        }
        start = end + 1;
    }
    // An empty title still gives one empty line, so its entry keeps a row and lay_out_entry moves
    // y on.
    if (!line.empty() || lines.empty())
        lines.push_back(line);
    return lines;
}

// The name up to its first dot, in capitals: "ia01.des" becomes "[IA01]". A name without a dot is
// used whole.
std::string bracketed_file(const std::string& file)
{
    std::string stem = file.substr(0, file.find('.'));
    std::ranges::transform(stem, stem.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return "[" + stem + "]";
}

uint32_t first_colour(int index)
{
    return index == miscon.selected ? ui_selected_colour : ui_label_colour;
}

uint32_t title_colour(int index)
{
    return index == miscon.selected ? ui_selected_colour : ui_value_colour;
}

// The spot's command is the entry's index in miscon.entries. The index is copied first because a
// click ends in miscon_draw_description, which resets the hot spots of this layer.
int entry_callback(const ui_hotspot* spot)
{
    const int index = spot->command;
    // Repaints and plays the sound just when the cursor reaches a different entry, not on each
    // call for the same one. The old entry is restored before the new one lights up.
    if (index != miscon.highlighted) {
        ui_play_sound("fe01.wav");
        if (miscon.highlighted >= 0)
            miscon_draw_entry(miscon.highlighted, false);
        miscon_draw_entry(index, true);
        miscon.highlighted = index;
    }
    if ((ui_mouse_buttons & 1) != 0) {
        // selected decides which description is shown, while chosen stays -1 until a click, which
        // is how accept_scenario knows whether to change the player's scenario.
        miscon.selected = index;
        miscon.chosen = index;
        miscon.game_mode = scenario_game_mode(miscon.entries[static_cast<std::size_t>(index)].file,
            gamer != nullptr && gamer->instantAction == 1);
        miscon_draw_description();
    }
    return 0;
}

int page_callback(const ui_hotspot* spot)
{
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    // The command gives the direction: -1 from the button above the list, 1 from the one below it.
    if (spot->command < 0)
        miscon_page_up();
    else
        miscon_page_down();
    // The highlighted entry may not be on the new page, so it is forgotten before the redraw;
    // otherwise the next hover would try to restore it.
    miscon.highlighted = -1;
    miscon_draw_list();
    return 0;
}

int back_callback(const ui_hotspot* spot)
{
    (void)spot;
    return list_back_command;
}

struct EntryTexts {
    std::string first;      // the kind column
    std::string file;       // "[NAME]" of an instant-action file
    std::vector<std::string> title;
    std::string bracketed;  // instant-action game: the second column
};

// title has at least one element in both branches, which the calls of title.front() depend on.
EntryTexts entry_texts(int index)
{
    const ScenarioEntry& entry = miscon.entries[static_cast<std::size_t>(index)];
    EntryTexts texts;
    texts.first = scenario_kind_text(entry.file);
    if (ia_file(entry.file))
        texts.file = bracketed_file(entry.file);
    if (instant_game()) {
        std::string text;
        split_bracketed_title(entry.title, text, texts.bracketed);
        texts.title.push_back(text);
    } else {
        texts.title = title_lines(entry.title);
    }
    return texts;
}

int title_base_x(bool ia)
{
    if (!instant_game())
        return list_title_x;
    return ia ? ia_title_x : instant_title_x;
}

int bracket_base_x(bool ia)
{
    return ia ? ia_bracket_x : instant_bracket_x;
}

int title_x(bool ia)
{
    return title_base_x(ia) + list_columns.title_shift;
}

int bracket_x(bool ia)
{
    return bracket_base_x(ia) + list_columns.bracket_shift;
}

// The shifts that keep every entry's file name clear of its title and the title clear of its
// bracketed part.
ListColumns measure_columns()
{
    // Two passes: the title shift has to be final before the ends of the titles can be measured.
    // Shifts start at 0, so columns move right or stay, never left.
    ListColumns columns;
    for (int index = 0; index < static_cast<int>(miscon.entries.size()); ++index) {
        const EntryTexts texts = entry_texts(index);
        if (texts.file.empty())
            continue;
        const int file_end = file_x + list_text_width(texts.file) + column_gap;
        // Texts in the file column exist for "ia" files alone, hence the true. A name 200 wide
        // ends at 105 + 200 + 10 = 315; against an instant-action title at 205 that gives a shift
        // of 110.
        columns.title_shift = std::max(columns.title_shift, file_end - title_base_x(true));
    }
    if (!instant_game())
        return columns;
    // Brackets move at least as far as titles. With no title shift, a title 180 wide at 130 ends
    // at 130 + 180 + 10 = 320, which pushes a bracket from 290 by 30.
    columns.bracket_shift = columns.title_shift;
    for (int index = 0; index < static_cast<int>(miscon.entries.size()); ++index) {
        const EntryTexts texts = entry_texts(index);
        const bool ia = ia_file(miscon.entries[static_cast<std::size_t>(index)].file);
        const int title_end = title_base_x(ia) + columns.title_shift + list_text_width(texts.title.front()) + column_gap;
        columns.bracket_shift = std::max(columns.bracket_shift, title_end - bracket_base_x(ia));
    }
    return columns;
}

// Draws the entry's texts from y, as buttons when `buttons` is set; the y of the next entry.
int lay_out_entry(int index, int y, bool buttons, uint32_t first, uint32_t title)
{
    const EntryTexts texts = entry_texts(index);
    const bool ia = ia_file(miscon.entries[static_cast<std::size_t>(index)].file);
    const auto text_at = [&](int ty, int x, int align, const std::string& text, uint32_t colour, uint32_t flags) {
        set_text_color(colour);
        if (!buttons) {
            ui_text(ty, x, align, text.c_str());
            return;
        }
        // Each piece of text becomes its own button, but they share the entry's index and
        // callback, so clicking any of them picks the same entry.
        ui_hotspot* const spot = ui_text_button(&ui_hotspot_layers[list_layer], ty, x, align, text.c_str(), index, entry_callback);
        spot->flags |= flags;
    };
    text_at(y, kind_x, ui_align_right, texts.first, first, 0);
    if (!texts.file.empty())
        text_at(y, file_x, ui_align_left, texts.file, first, 0);
    if (instant_game()) {
        text_at(y, title_x(ia), ui_align_left, texts.title.front(), title, UI_HOTSPOT_HOVER);
        text_at(y, bracket_x(ia), ui_align_left, texts.bracketed, title, UI_HOTSPOT_HOVER);
        return y + line_step;
    }
    for (const std::string& line : texts.title) {
        text_at(y, title_x(ia), ui_align_left, line, title, UI_HOTSPOT_HOVER);
        y += line_step;
    }
    return y;
}

}  // namespace

const char* scenario_kind_text(const std::string& file)
{
    if (ia_file(file))
        return "";
    return scenario_game_mode(file, false) == 1 ? "ACM" : "ROAM";
}

// "Patrol [EARTH]" gives "Patrol" and "[EARTH]". A title that starts with its bracket gives an
// empty text.
void split_bracketed_title(const std::string& title, std::string& text, std::string& bracketed)
{
    const std::size_t bracket = title.find('[');
    if (bracket == std::string::npos) {
        text = title;
        bracketed.clear();
        return;
    }
    // The one character before the bracket (its blank) is left out.
    text = title.substr(0, bracket > 0 ? bracket - 1 : 0);
    bracketed = title.substr(bracket);
}

int miscon_page_count()
{
    const int left = static_cast<int>(miscon.entries.size()) - miscon.first_shown;
    // With 45 entries and first_shown at 40 this is 5. The clamp to 0 covers a first_shown beyond
    // the end.
    return std::clamp(left, 0, miscon_page_rows);
}

void miscon_page_up()
{
    // first_shown need not be a multiple of twenty, since miscon_scan takes it from
    // scenario_first_for; stopping at 0 keeps it from going negative, as from 15.
    miscon.first_shown = miscon.first_shown < 21 ? 0 : miscon.first_shown - miscon_page_rows;
}

void miscon_page_down()
{
    // With 40 entries the page starting at 20 is the last: 20 + 20 is not below 40, so first_shown
    // stays.
    if (miscon.first_shown + miscon_page_rows < static_cast<int>(miscon.entries.size()))
        miscon.first_shown += miscon_page_rows;
}

void miscon_draw_list()
{
    load_screen_bitmaps("locbak.bmp", instant_game() ? "ia-back.bmp" : "mis-back.bmp");
    // -1 marks an entry that is not on the page; miscon_draw_entry skips those.
    entry_rows.assign(miscon.entries.size(), -1);
    if (miscon.entries.empty()) {
        set_text_color(ui_value_colour);
        ui_text_centre(empty_y, centre_x, text_lookup("MISCON_SCENARIOS2"));
        return;
    }
    ui_hotspots_reset(2, 1);
    // Has to come before the rows, because wrapping and x positions read list_columns.
    list_columns = measure_columns();
    const char* const more = text_lookup("MISCON_SCENARIOS1");
    if (miscon.first_shown > 0) {
        set_text_color(ui_label_colour);
        ui_text_button_centre(page_text_y, centre_x, more, list_layer, -1, page_callback);
    }
    int y = list_top;
    const int end = miscon.first_shown + miscon_page_count();
    for (int index = miscon.first_shown; index < end; ++index) {
        entry_rows[static_cast<std::size_t>(index)] = y;
        y = lay_out_entry(index, y, true, first_colour(index), title_colour(index));
    }
    // Placed at the y after the last row, so it moves down when wrapped titles take more lines.
    if (end < static_cast<int>(miscon.entries.size())) {
        set_text_color(ui_label_colour);
        ui_text_button_centre(y, centre_x, more, list_layer, 1, page_callback);
    }
    ui_hotspot* const back = ui_button(&miscon.back, back_y, back_x, list_layer, list_back_command, back_callback);
    back->flags |= UI_HOTSPOT_RETURN;
}

// Repaints one entry over its old place: a bar in the entry's colour with black text when
// highlighted, else a black bar with the usual colours. It draws plain text, because the buttons
// made by miscon_draw_list are still there and must not be added twice.
void miscon_draw_entry(int index, bool highlighted)
{
    if (index < 0 || static_cast<std::size_t>(index) >= entry_rows.size() || entry_rows[static_cast<std::size_t>(index)] < 0)
        return;
    const int y = entry_rows[static_cast<std::size_t>(index)];
    const uint32_t colour = first_colour(index);
    const int lines = instant_game() ? 1 : static_cast<int>(entry_texts(index).title.size());
    // The bar covers each wrapped line: three lines from y 200 end at 200 + 2 * 20 plus the text
    // height.
    const int bottom = y + (lines - 1) * line_step + list_text_height();
    if (renderer != nullptr)
        renderer->fillRect(file_x, y, ui_screen_width - 40, bottom, highlighted ? colour : bar_black);
    set_shadow_color(bar_black);
    lay_out_entry(index, y, false, highlighted ? bar_black : colour, highlighted ? bar_black : title_colour(index));
    // The shadow colour is a shared drawing setting, so it goes back to 0 once the entry is drawn.
    set_shadow_color(0);
}
