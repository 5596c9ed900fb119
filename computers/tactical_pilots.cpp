// The TACTICAL launch page's combat pilots: the eight pilots with their statistics, the portrait
// of the pilot under the pointer, and a click that seats him in the shown fighter.
#include "computers/tactical_launch.h"

#include <cstdio>

#include "computers/crew_portraits.h"
#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_launch_rules.h"
#include "computers/tactical_slots.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int pilots_left = 560;
constexpr int pilots_right = 976;
constexpr int pilot_name_x = 596;
constexpr int pilot_rows_top = 160;
constexpr int pilot_row_step = 17;
constexpr int pilot_state_x = 856;
constexpr int pilot_portrait_top = 448;
constexpr int pilot_portrait_left = 722;
constexpr int pilot_panel_centre = 786;
constexpr uint32_t pilot_caption_colour = 0xFF00AAAA;
constexpr const char* pilot_column_heads[] = {"LF", "FF", "AI", "DF", "BA", "CM", "CK"};
// Right edges of the seven columns, in the order of pilot_column_heads and of the values array in
// pilot_values; the three must be changed together.
constexpr int pilot_column_right[] = {736, 776, 816, 856, 896, 936, 976};

PERSON_CLASS* pilot_person(int pilot)
{
    return gamer->crewMember(tactical_first_pilot_slot + pilot);
}

// The portrait with the name and the seat below it; the area covers both lines.
int portrait_area_height()
{
    // The lower text line starts 20 below the portrait, so 45 leaves room for it. The height comes
    // from the first picture, so the area fits the others only if they are no taller.
    return pilot_bitmaps[0].height + 45;
}

void restore_portrait_area()
{
    blit_background_region(pilot_portrait_top, pilot_portrait_left, portrait_area_height(),
        pilots_right - pilot_portrait_left);
}

// Clears the area first, since the name and seat text of the previous pilot would otherwise show
// through the new lines.
void show_portrait(int pilot)
{
    restore_portrait_area();
    // The remainder keeps the index inside the portrait array when there are more pilots than
    // pictures.
    const ui_bitmap& portrait = pilot_bitmaps[pilot % pilot_portrait_count];
    ui_blit(portrait, pilot_portrait_top, pilot_portrait_left, 1);
    ui_set_font(nullptr);
    set_text_color(pilot_caption_colour);
    const int below = pilot_portrait_top + portrait.height;
    ui_text_centre(below + 5, pilot_panel_centre, gamer->crewName(tactical_first_pilot_slot + pilot));
    ui_text_centre(below + 20, pilot_panel_centre, pilot_assignment_text(pilot));
}

// Serves both hover and click. An inactive spot counts as pilot -1, meaning none. A pressed button
// seats the pilot in the selected craft and redraws the page, and spot is not read after that.
int pilot_row_callback(const ui_hotspot* spot)
{
    const int pilot = spot->active != 0 ? spot->command : -1;
    if (pilot >= 0 && ui_mouse_buttons != 0) {
        seat_pilot(selected_craft_index, pilot);
        tactical_draw_launch_page();
        return 0;
    }
    // Without this test the sound and the portrait would start again on each call while the
    // pointer rests on one row.
    if (pilot == pilot_portrait_shown)
        return 0;
    pilot_portrait_shown = pilot;
    if (pilot < 0) {
        restore_portrait_area();
        return 0;
    }
    ui_play_sound("fe03.wav");
    show_portrait(pilot);
    return 0;
}

// Dead is tested before cloning, so a person with both flags shows as dead. Either state takes the
// place of the numbers.
void pilot_values(PERSON_CLASS& person, int y)
{
    if ((person.flags & PERSON_DEAD) != 0) {
        ui_text_centre(y, pilot_state_x, text_lookup("TACTICAL_PILOTDEAD"));
        return;
    }
    if ((person.flags & PERSON_CLONING) != 0) {
        ui_text_centre(y, pilot_state_x, text_lookup("TACTICAL_PILOTCLONING"));
        return;
    }
    // The cast gives null for a person who is not a PILOT_CLASS; his last four columns then show 0
    // while health, ailment and skill stay real.
    auto* const pilot = dynamic_cast<PILOT_CLASS*>(&person);
    const int values[] = {person.health, person.getAilment(), person.skill, pilot != nullptr ? pilot->dogfighting() : 0,
        pilot != nullptr ? pilot->bombingAccuracy() : 0, pilot != nullptr ? pilot->combatMissions() : 0,
        pilot != nullptr ? pilot->combatKills() : 0};
    char text[16];
    for (int c = 0; c < 7; ++c) {
        std::snprintf(text, sizeof text, "%d", values[c]);
        ui_text_right(y, pilot_column_right[c], text);
    }
}

// The pilot number picks the person and goes into the hotspot's command, while the row sets only
// the height. If pilot 2 is skipped, pilot 3 lands on row 2 at y 160 + 2 * 17 = 194 and a click
// still seats pilot 3.
void tactical_draw_pilot_row(int pilot, int row)
{
    PERSON_CLASS* const person = pilot_person(pilot);
    const int y = pilot_rows_top + pilot_row_step * row;
    blit_background_region(y, pilots_left, 16, 380);
    ui_set_font(&tactical_font);
    set_text_color(person->statusColour());
    ui_text_left(y, pilot_name_x, gamer->crewName(tactical_first_pilot_slot + pilot));
    // The arrow marks a pilot who is available; the hotspot below is added for the others as well.
    if (person->isAvailable())
        ui_blit(arrow_bitmaps[2][1], y, pilots_left, 1);
    pilot_values(*person, y);
    // The spot ends 14 below its top and the rows are 17 apart, so neighbouring rows do not
    // overlap.
    ui_hotspot_add(y, pilots_left, y + 14, pilots_right, 3, pilot, pilot_row_callback)->flags = UI_HOTSPOT_HOVER;
}

}  // namespace

void tactical_draw_combat_pilots()
{
    // The rows are added to group 3 again on each draw, so the group is reset first to keep old
    // spots from piling up.
    ui_hotspots_reset(3, 1);
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    ui_text_centre(112, pilot_panel_centre, text_lookup("TACTICAL_COMBATPILOTS"));
    ui_set_font(&tactical_font);
    for (int c = 0; c < 7; ++c)
        ui_text_right(136, pilot_column_right[c], pilot_column_heads[c]);
    // Command -1 leads pilot_row_callback down its path for no pilot, which takes the portrait
    // away.
    ui_hotspot_add(0, 0, 0, 0, 3, -1, pilot_row_callback)->flags = UI_HOTSPOT_DISABLED;
    int row = 0;
    for (int pilot = 0; pilot < tactical_pilot_count; ++pilot) {
        const PERSON_CLASS* const person = pilot_person(pilot);
        // The row number advances only for a person who is drawn, which keeps the list closed up.
        // The null test must come first, because tactical_draw_pilot_row uses the person
        // unchecked.
        if (person != nullptr && person->isReal())
            tactical_draw_pilot_row(pilot, row++);
    }
}
