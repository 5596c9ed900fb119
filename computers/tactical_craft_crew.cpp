// The TACTICAL loadout's craft-crew sub-page: the persons of a crew category, who board the shown
// shuttle, vehicle or transporter and leave it again.
#include "computers/tactical_subpages.h"

#include <algorithm>

#include "computers/craft_systems.h"
#include "computers/page_frame.h"
#include "computers/tactical_crew_rules.h"
#include "computers/tactical_menus.h"
#include "computers/tactical_seats.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int crew_rows_top = 160;
constexpr int crew_row_step = 24;
// Counts slots of the category, so a page with empty slots shows fewer rows.
constexpr int crew_rows_per_page = 20;
constexpr int crew_menu_y = 112;
constexpr int crew_menu_x = 720;
constexpr int prisoners_category = 7;
constexpr uint32_t crew_plain_colour = 0xFFFFFFFF;

struct SeatCategory {
    int first_slot;
    int size;
};
// Each category starts where the one before ends: 0 + 9 = 9, 9 + 8 = 17, up to 157 + 40 = 197. A
// changed size shifts every later start.
constexpr SeatCategory seat_categories[8] = {{0, 9}, {9, 8}, {17, 20}, {37, 20}, {57, 20}, {77, 40}, {117, 40}, {157, 40}};

int crew_page_category = 0;
// Position within the category, not a crew slot; seat_slot does the conversion.
int crew_first = 0;
// Filled by tactical_open_craft_crew and handed to every boarding and leaving, so it must be
// loaded again when another craft is selected.
CraftSeats shown_seats;

int seat_slot(int page_index)
{
    // Category 2 with page index 5 gives slot 17 + 5 = 22.
    return seat_categories[crew_page_category].first_slot + page_index;
}

const char* crew_name(int slot, const PERSON_CLASS& person)
{
    // Vacancy is tested before the slot, so an empty place shows no title or name; after that,
    // slot 0 gets the rank, 1 to 8 an officer's title and the rest a crew name.
    if (person.flags == PERSON_EMPTY)
        return "VACANT";
    if (slot == 0)
        return gamer->rankName();
    if (slot < 9)
        return officer_title(slot);
    return gamer->crewName(slot);
}

int board_clicked(const ui_hotspot* spot);
int unboard_clicked(const ui_hotspot* spot);

// page_index finds the person, display_row the place on the screen; they part as soon as an
// earlier slot is skipped.
void tactical_draw_crew_row(int page_index, int display_row, bool colour, bool buttons)
{
    const int slot = seat_slot(page_index);
    const PERSON_CLASS* const person = gamer->crewMember(slot);
    if (person == nullptr)
        return;
    const int y = crew_rows_top + crew_row_step * display_row;
    // Covers 96 to 641, which takes in the status ending at 640 but spares the arrows from 648 on.
    blit_background_region(y, 96, 24, 545);
    ui_set_font(nullptr);
    set_text_color(colour ? person->overallColour() : crew_plain_colour);
    ui_text_left(y, 96, crew_name(slot, *person));
    ui_text_right(y, 640, gamer->personStatusText(slot));
    // Prisoners, and a craft out of operation, get their rows without arrows.
    if (!buttons || crew_page_category == prisoners_category ||
        !craft_operational(selected_craft_kind, selected_craft_index))
        return;
    // The command carries the page index and the display row, to redraw the row in place.
    const int command = page_index * 100 + display_row;
    ui_button(&arrow_bitmaps[2][1], y - 1, 648, 5, command, board_clicked);
    ui_button(&arrow_bitmaps[3][1], y - 1, 672, 5, command, unboard_clicked);
}

int change_seat(const ui_hotspot* spot, bool board)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // Undoes the packing: 2503 is page index 25 on display row 3. It holds because a page has at
    // most 20 rows, well under 100.
    const int page_index = spot->command / 100;
    const int slot = seat_slot(page_index);
    const bool changed = board ? board_person(shown_seats, selected_craft_kind, selected_craft_index, slot)
                               : unboard_person(shown_seats, selected_craft_kind, selected_craft_index, slot);
    // Nothing is redrawn when the move is refused. The arrows are left out because those of the
    // page are still in place beside the wiped area.
    if (changed)
        tactical_draw_crew_row(page_index, spot->command % 100, true, false);
    return 0;
}

int board_clicked(const ui_hotspot* spot)
{
    return change_seat(spot, true);
}

int unboard_clicked(const ui_hotspot* spot)
{
    return change_seat(spot, false);
}

int crew_scroll_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // Moves by 20 either way; the page offers an arrow only where there are slots to show, so no
    // limit is checked here.
    crew_first += spot->command;
    tactical_craft_crew_page(crew_page_category, false);
    return 0;
}

int crew_category_clicked(const ui_hotspot*)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // The menu starts at the second picture, so its row equals the category; the button on the
    // page adds 1 for the same reason.
    const int row = tactical_picture_menu(&roster_category_bitmaps[1], 8, 1, crew_menu_y, crew_menu_x);
    if (row >= 0 && row != crew_page_category)
        tactical_craft_crew_page(row, true);
    return 0;
}

}  // namespace

void tactical_open_craft_crew()
{
    // The seats must be loaded before the page, whose arrows work on them.
    shown_seats = load_craft_seats(selected_craft_kind, selected_craft_index);
    tactical_craft_crew_page(0, true);
}

void tactical_craft_crew_page(int category, bool reset)
{
    crew_page_category = category;
    // Scrolling passes false to keep the position it has just set; a new category starts from its
    // first slot.
    if (reset)
        crew_first = 0;
    const int last = seat_categories[category].size - 1;
    blit_background_region(160, 64, 480, 616);
    ui_hotspots_reset(5, 1);
    if (crew_first > 0)
        ui_button(&arrow_bitmaps[0][1], 160, 64, 5, -crew_rows_per_page, crew_scroll_clicked);
    else
        ui_blit(arrow_bitmaps[0][0], 160, 64, 1);
    // With 40 slots last is 39: from 0, 20 is within it and the arrow is live; from 20, 40 is not.
    if (crew_first + crew_rows_per_page <= last)
        ui_button(&arrow_bitmaps[1][1], 192, 64, 5, crew_rows_per_page, crew_scroll_clicked);
    else
        ui_blit(arrow_bitmaps[1][0], 192, 64, 1);
    int display_row = 0;
    for (int i = crew_first; i <= std::min(last, crew_first + crew_rows_per_page - 1); ++i) {
        const PERSON_CLASS* const person = gamer->crewMember(seat_slot(i));
        // Only a shown person takes a display row, so the list closes up over skipped slots.
        if (person != nullptr && person->isReal())
            tactical_draw_crew_row(i, display_row++, true, true);
    }
    ui_button(&roster_category_bitmaps[category + 1][1], crew_menu_y, crew_menu_x, 5, category,
        crew_category_clicked)->flags = UI_HOTSPOT_HOVER;
}
