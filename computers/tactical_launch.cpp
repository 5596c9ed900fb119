// The TACTICAL launch page: one craft's flight status, its systems with their health, its mission
// or order, and for a fighter its readying engineers, auto-arm, pilot and copilot, with the arrows
// that change them; the kind menu and the arrows choose the craft.
#include "computers/tactical_launch.h"

#include <algorithm>
#include <cstdio>

#include "computers/craft_bays.h"
#include "computers/craft_buttons.h"
#include "computers/craft_systems.h"
#include "computers/crew_portraits.h"
#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_launch_rules.h"
#include "computers/tactical_loadout_rules.h"
#include "computers/tactical_slots.h"
#include "core/game_clock_text.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"

// Both pictures are loaded by tactical_launch_screen before its first draw and freed after its
// wait ends, so the kind selector and its menu may only be drawn in between.
ui_bitmap launch_kind_menu[2] = {{0, 0, -1, 0}, {0, 0, -1, 0}};

namespace {

constexpr int launch_label_x = 56;
constexpr int value_right = 384;
constexpr int arrow_x = 389;
constexpr uint32_t destroyed_colour = 0xFFAA0000;
constexpr uint32_t average_colour = 0xFF55FF55;
constexpr int kind_menu_top = 24;
constexpr int kind_menu_left = 40;
constexpr int kind_row_height = 37;
// Upper limit on the rows of the open menu; kind_menu takes fewer when the picture is not tall
// enough for twelve.
constexpr int kind_menu_rows = 12;
constexpr int systems_top = 232;
constexpr int system_line_step = 22;
constexpr int repair_time_x = 400;
// The system status for which system_lines adds the time the repair ends.
constexpr int under_repair = 4;

// Asked first by the callbacks of this page, so that a call made while no mouse button is down
// changes nothing and draws nothing.
bool launch_clicked()
{
    return ui_mouse_buttons != 0;
}

void value_line(int y, const char* label, const char* value)
{
    ui_text_left(y, launch_label_x, text_lookup(label));
    ui_text_right(y, value_right, value);
}

// Places two arrows side by side, the second starting where the first one's width ends. They share
// one callback, which learns the direction from the spot's command: 1 for the first, -1 for the
// second.
void step_arrows(int y, ui_callback callback)
{
    ui_button(&arrow_bitmaps[0][1], y, arrow_x, 2, 1, callback);
    ui_button(&arrow_bitmaps[1][1], y, arrow_x + arrow_bitmaps[0][1].width, 2, -1, callback);
}

// The two special seat values must be tested before the addition, because they are markers and not
// pilot numbers. Other values count from the first pilot's crew slot.
const char* seat_name(int16_t seat)
{
    if (seat == tactical_nobody)
        return text_lookup("TACTICAL_VACANT");
    if (seat == tactical_player_seat)
        return text_lookup("TACTICAL_CMDR");
    return gamer->crewName(tactical_first_pilot_slot + seat);
}

int step_craft(const ui_hotspot* spot)
{
    if (!launch_clicked())
        return 0;
    // The count is checked before the division, as a kind without craft would divide by zero.
    // Adding it keeps the sum from going negative: with 3 craft, stepping -1 from index 0 gives (0
    // - 1 + 3) % 3 = 2, the last one.
    const int count = bay_count(selected_craft_kind);
    if (count > 0)
        selected_craft_index = (selected_craft_index + spot->command + count) % count;
    tactical_draw_launch_page();
    return 0;
}

// Serves the mission line of a fighter and the order line of a shuttle or vehicle. The step
// functions only compute the wrapped value; it is stored in the craft's record here, and the
// redraw then shows its new name.
int step_mission(const ui_hotspot* spot)
{
    if (!launch_clicked())
        return 0;
    const int n = selected_craft_index;
    switch (selected_craft_kind) {
    case 1: gamer->fighters[n].mission = static_cast<int16_t>(step_fighter_mission(gamer->fighters[n].mission, spot->command)); break;
    case 2: gamer->shuttles[n].order = static_cast<int16_t>(step_shuttle_order(gamer->shuttles[n].order, spot->command)); break;
    default: gamer->vehicles[n].order = static_cast<int16_t>(step_vehicle_order(gamer->vehicles[n].order, spot->command)); break;
    }
    tactical_draw_launch_page();
    return 0;
}

// The switch has two positions, so the spot's command is not read and the button is registered
// with 0.
int toggle_autoarm(const ui_hotspot*)
{
    if (!launch_clicked())
        return 0;
    FC_CLASS& fighter = gamer->fighters[selected_craft_index];
    fighter.armingMode = static_cast<uint8_t>(toggled_autoarm(fighter.armingMode));
    tactical_draw_launch_page();
    return 0;
}

int step_engineers(const ui_hotspot* spot)
{
    if (!launch_clicked())
        return 0;
    // The result is not needed: a refused step leaves the record alone and the redraw shows the
    // same count again.
    step_readying_engineers(selected_craft_index, spot->command);
    tactical_draw_launch_page();
    return 0;
}

int remove_pilot(const ui_hotspot* spot)
{
    if (!launch_clicked())
        return 0;
    // Both remove buttons carry the same command, so the row tells them apart. This number has to
    // stay equal to the y of the pilot's button in fighter_lines; if only one of them moved, the
    // pilot's button would empty the copilot's seat.
    if (spot->top == 168)
        seat_pilot(selected_craft_index, -1);
    else
        seat_copilot(selected_craft_index, -1);
    tactical_draw_launch_page();
    return 0;
}

// Writes the fighter's values in any case, but adds the arrows and buttons only for an operational
// craft, so the others can be read and not changed. The rows used for the buttons must match those
// of the values.
void fighter_lines(bool operational)
{
    const int n = selected_craft_index;
    const FC_CLASS& fighter = gamer->fighters[n];
    char text[32];
    // Engineers at work on this fighter, then those available: one at work with five available
    // reads "01/05".
    std::snprintf(text, sizeof text, "%02d/%02d", count_readying_engineers(n), count_available_flight_engineers());
    value_line(102, "TACTICAL_CREWFE", text);
    value_line(124, "TACTICAL_CREWSTAT8", fighter.missionName());
    value_line(146, "TACTICAL_AUTOARM", text_lookup(fighter.armingMode == 12 ? "TACTICAL_AUTOARMOFF" : "TACTICAL_AUTOARMON"));
    value_line(168, "TACTICAL_PILOT", seat_name(gamer->fcPilot(n)));
    value_line(190, "TACTICAL_COPILOT", seat_name(gamer->fcCopilot(n)));
    if (!operational)
        return;
    step_arrows(102, step_engineers);
    step_arrows(124, step_mission);
    ui_button(&arrow_bitmaps[0][1], 146, arrow_x, 2, 0, toggle_autoarm);
    ui_button(&arrow_bitmaps[3][1], 168, arrow_x, 2, -1, remove_pilot);
    ui_button(&arrow_bitmaps[3][1], 190, arrow_x, 2, -1, remove_pilot);
}

// Counts places from 0 up to the first empty one, so the occupants have to stand without gaps. The
// limit of 20 for a shuttle and 4 for a vehicle stops the search when every place is taken.
int craft_occupants(int kind, int n)
{
    const int places = kind == 2 ? 20 : 4;
    int count = 0;
    while (count < places && (kind == 2 ? gamer->shuttleOccupant(n, count) : gamer->vehicleOccupant(n, count)) != tactical_nobody)
        ++count;
    return count;
}

// The counterpart of fighter_lines for shuttles and vehicles. The order can be stepped only while
// the craft is operational; the crew total is always written, and the missile total only for kind
// 3.
void carrier_lines(bool operational)
{
    const int kind = selected_craft_kind;
    const int n = selected_craft_index;
    value_line(124, "TACTICAL_CREWSTAT8", kind == 2 ? gamer->shuttleOrderName(n) : gamer->vehicleOrderName(n));
    if (operational)
        step_arrows(124, step_mission);
    char text[16];
    std::snprintf(text, sizeof text, "%d", craft_occupants(kind, n));
    value_line(168, "TACTICAL_TOTALCREW", text);
    if (kind != 3)
        return;
    // Each loadout entry other than no_item counts as one missile, whatever the item is.
    int missiles = 0;
    for (const int16_t item : gamer->vehicles[n].loadout)
        missiles += item != no_item ? 1 : 0;
    std::snprintf(text, sizeof text, "%d", missiles);
    value_line(190, "TACTICAL_TOTALMISSILES", text);
}

// Kinds other than 1 and 2 fall to the vehicles, so callers must pass 3 for those and nothing
// else. craft_charge divides the kinds the same way.
int16_t craft_state(int kind, int n)
{
    switch (kind) {
    case 1: return gamer->fighters[n].state;
    case 2: return gamer->shuttles[n].state;
    default: return gamer->vehicles[n].state;
    }
}

int craft_charge(int kind, int n)
{
    switch (kind) {
    case 1: return gamer->fighters[n].charge;
    case 2: return gamer->shuttles[n].charge;
    default: return gamer->vehicles[n].charge;
    }
}

// Whether the page tells when the craft will be ready: a fighter being readied or in engineering,
// a shuttle or vehicle in engineering.
bool shows_ready_time(int kind, int16_t state)
{
    return state == CRAFT_ENGINEERING || (kind == 1 && state == CRAFT_READYING);
}

// The game minute at which it will be; 0 while nobody works on it.
int32_t ready_time(int kind, int n)
{
    switch (kind) {
    case 1: return gamer->fcReadyTime(n);
    case 2: return gamer->shuttleRepairTime(n);
    default: return gamer->vehicleRepairTime(n);
    }
}

// The flight status, and beside it in the second font when the craft will be ready.
void flight_status_line(int kind, int n)
{
    const int16_t state = craft_state(kind, n);
    value_line(80, "TACTICAL_FLIGHTSTATUS", craft_state_name(state));
    if (!shows_ready_time(kind, state))
        return;
    // Zero is not a time here but means that no finish can be told, so dashes are written instead
    // of a date.
    const int32_t minute = ready_time(kind, n);
    ui_set_font(&tactical_font);
    ui_text_left(80, repair_time_x, minute == 0 ? "- - - - -" : format_game_datetime(static_cast<uint32_t>(minute)).c_str());
    // Back to the default font, because the lines of fighter_lines and carrier_lines follow and do
    // not set one themselves.
    ui_set_font(nullptr);
}

// Declared ahead because kind_selector registers it as a callback, while choosing a kind redraws
// the page and so runs kind_selector again.
int kind_menu(const ui_hotspot*);

void kind_selector()
{
    const ui_bitmap& menu = launch_kind_menu[0];
    // The far corners are inclusive, hence the -1: a row of 37 pixels from 24 ends at 60.
    ui_hotspot_add(kind_menu_top, kind_menu_left, kind_menu_top + kind_row_height - 1, kind_menu_left + menu.width - 1, 2,
        0, kind_menu);
    // Cuts the chosen kind's row out of the lit picture: kind 2 starts at pixel row (2 - 1) * 37 =
    // 37.
    ui_blit_part(launch_kind_menu[1], (selected_craft_kind - 1) * kind_row_height, 0, kind_row_height,
        launch_kind_menu[1].width, kind_menu_top, kind_menu_left, 1);
    const int n = selected_craft_index;
    const int button_x = kind_menu_left + menu.width;
    const int button_width = craft_button_bitmaps[n][1].width;
    ui_blit(craft_button_bitmaps[n][1], kind_menu_top, button_x, 1);
    ui_button(&arrow_bitmaps[4][1], kind_menu_top, button_x + button_width, 2, -1, step_craft);
    ui_button(&arrow_bitmaps[5][1], kind_menu_top, button_x + button_width + arrow_bitmaps[4][1].width, 2, 1, step_craft);
}

int kind_menu(const ui_hotspot*)
{
    if (!launch_clicked())
        return 0;
    const ui_bitmap& menu = launch_kind_menu[0];
    // The picture's height decides how many kinds the menu offers: 111 pixels give 111 / 37 = 3
    // rows.
    const int rows = std::min(kind_menu_rows, menu.height / kind_row_height);
    const int row = ui_dropdown(launch_kind_menu, kind_menu_top, kind_menu_left, rows, 0, kind_row_height,
        kind_menu_top - 5, kind_menu_left - 5, menu.height + kind_menu_top + 10, menu.width + kind_menu_left + 10);
    // A negative row is ignored there, as is the kind already shown, so the result needs no test
    // here.
    tactical_choose_launch_kind(row);
    return 0;
}

// The systems the craft's class has, in the second font, then their average health and the charge.
void system_lines(int kind, int n)
{
    const SystemRange range = entry_system_range(kind, n);
    ui_set_font(&tactical_font);
    int y = systems_top;
    int listed = 0;
    int health_sum = 0;
    char text[32];
    // The range includes its last system, so first 10 and last 12 give k = 0, 1, 2. Here k is an
    // offset within the craft, while repairEndTime below wants the absolute number, range.first +
    // k.
    for (int k = 0; k <= range.last - range.first; ++k) {
        const ship_system* const system = entry_system(kind, n, k);
        // A system that is absent takes no line and stays out of the average, which is why the
        // listed ones are counted separately.
        if (system == nullptr || entry_system_kind(kind, n, k) == -1)
            continue;
        const SystemDef* const definition = system_def_of(system->kind);
        set_text_color(system_colour(system->status, system->health));
        ui_text_left(y, launch_label_x, definition != nullptr ? definition->name : "");
        std::snprintf(text, sizeof text, "%d%%", system->health);
        ui_text_right(y, value_right, text);
        if (system->status == under_repair)
            ui_text_left(y, repair_time_x, format_game_datetime(gamer->repairEndTime(range.first + k)).c_str());
        health_sum += system->health;
        ++listed;
        y += system_line_step;
    }
    // The last system's colour would otherwise carry over to the two summary lines.
    set_text_color(average_colour);
    // Whole-number division drops the fraction: healths 90 and 85 give 175 / 2 = 87. With nothing
    // listed the average is 0 and no division takes place.
    std::snprintf(text, sizeof text, "%d%%", listed > 0 ? health_sum / listed : 0);
    value_line(y + 10, "TACTICAL_OPERATIONAVG", text);
    std::snprintf(text, sizeof text, "%d%%", craft_charge(kind, n));
    // The summary follows the list's length. Three systems leave y at 232 + 3 * 22 = 298, so the
    // average stands at 308 and the charge at 330.
    value_line(y + 10 + system_line_step, "TACTICAL_REACTORCHG", text);
}

}  // namespace

// Rebuilds the page from the two selection variables, and the callbacks here call it after a
// change. The background goes first, then the hot spots are reset, so that buttons of the craft
// shown before do not stay behind or pile up.
void tactical_draw_launch_page()
{
    blit_background_region(24, 56, 664, 504);
    ui_hotspots_reset(2, 0);
    const int n = selected_craft_index;
    const int kind = selected_craft_kind;
    if (kind == 1) {
        tactical_draw_combat_pilots();
    } else {
        ui_hotspots_reset(3, 1);
        blit_background_region(112, 560, 568, 440);
    }
    // Drawn before the test for a destroyed craft, so that the player can still move on to another
    // craft or kind from there.
    kind_selector();
    ui_set_font(nullptr);
    // A destroyed craft gets the single red status line and no buttons for its record, since the
    // rest of the page is skipped.
    if (craft_destroyed_for_launch(kind, n)) {
        set_text_color(destroyed_colour);
        value_line(80, "TACTICAL_FLIGHTSTATUS", text_lookup("TACTICAL_DESTROYED"));
        return;
    }
    system_lines(kind, n);
    // system_lines leaves the second font and the average's colour set, so both are put back
    // before the remaining lines.
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    flight_status_line(kind, n);
    const bool operational = craft_operational(kind, n);
    if (kind == 1)
        fighter_lines(operational);
    else
        carrier_lines(operational);
}

void tactical_choose_launch_kind(int row)
{
    const int kind = row + 1;
    if (row < 0 || kind == selected_craft_kind || bay_count(kind) <= 0)
        return;
    selected_craft_kind = kind;
    // The new kind may have fewer craft than the old index needs, so the choice restarts at its
    // first one.
    selected_craft_index = 0;
    tactical_draw_launch_page();
}

// Loads the art, runs the page until a command ends the wait, then releases everything it loaded.
// The callbacks run during the wait and draw with these pictures, so none may be freed before
// ui_wait_command returns.
int tactical_launch_screen()
{
    set_screen_background("tac-lau.bmp");
    ui_bitmap_load("lamenu0.bmp", &launch_kind_menu[0]);
    ui_bitmap_load("lamenu1.bmp", &launch_kind_menu[1]);
    load_craft_buttons();
    load_pilot_portraits();
    pilot_portrait_shown = -1;
    selected_craft_kind = 1;
    // Opens on the first kind that has craft: without fighters but with two shuttles it starts at
    // 2. Kind 3 is the stop and is taken without a look at its count.
    while (selected_craft_kind < 3 && bay_count(selected_craft_kind) == 0)
        ++selected_craft_kind;
    selected_craft_index = 0;
    tactical_draw_launch_page();
    const int command = ui_wait_command();
    free_pilot_portraits();
    free_craft_buttons();
    ui_bitmap_free(&launch_kind_menu[0]);
    ui_bitmap_free(&launch_kind_menu[1]);
    ui_hotspots_reset(2, 1);
    ui_set_font(nullptr);
    return command;
}
