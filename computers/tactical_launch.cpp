// The TACTICAL launch page: one craft's flight status, its mission or order, and for a fighter its
// readying engineers, auto-arm, pilot and copilot, with the arrows that change them.
#include <cstdio>

#include "computers/craft_bays.h"
#include "computers/craft_buttons.h"
#include "computers/craft_systems.h"
#include "computers/page_frame.h"
#include "computers/tactical.h"
#include "computers/tactical_launch_rules.h"
#include "computers/tactical_loadout_rules.h"
#include "computers/tactical_slots.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"
#include "ship/person.h"

namespace {

constexpr int label_x = 56;
constexpr int value_right = 384;
constexpr int arrow_x = 389;
constexpr uint32_t destroyed_colour = 0xFFAA0000;

void draw_launch_page();

bool launch_clicked()
{
    return ui_mouse_buttons != 0;
}

void value_line(int y, const char* label, const char* value)
{
    ui_text_left(y, label_x, text_lookup(label));
    ui_text_right(y, value_right, value);
}

void step_arrows(int y, ui_callback callback)
{
    ui_button(&arrow_bitmaps[0][1], y, arrow_x, 2, 1, callback);
    ui_button(&arrow_bitmaps[1][1], y, arrow_x + arrow_bitmaps[0][1].width, 2, -1, callback);
}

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
    const int count = bay_count(selected_craft_kind);
    if (count > 0)
        selected_craft_index = (selected_craft_index + spot->command + count) % count;
    draw_launch_page();
    return 0;
}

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
    draw_launch_page();
    return 0;
}

int toggle_autoarm(const ui_hotspot*)
{
    if (!launch_clicked())
        return 0;
    FC_CLASS& fighter = gamer->fighters[selected_craft_index];
    fighter.armingMode = static_cast<uint8_t>(toggled_autoarm(fighter.armingMode));
    draw_launch_page();
    return 0;
}

int step_engineers(const ui_hotspot* spot)
{
    if (!launch_clicked())
        return 0;
    step_readying_engineers(selected_craft_index, spot->command);
    draw_launch_page();
    return 0;
}

int remove_pilot(const ui_hotspot* spot)
{
    if (!launch_clicked())
        return 0;
    if (spot->top == 168)
        seat_pilot(selected_craft_index, -1);
    else
        seat_copilot(selected_craft_index, -1);
    draw_launch_page();
    return 0;
}

void fighter_lines(bool operational)
{
    const int n = selected_craft_index;
    const FC_CLASS& fighter = gamer->fighters[n];
    char text[32];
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

int craft_occupants(int kind, int n)
{
    const int places = kind == 2 ? 20 : 4;
    int count = 0;
    while (count < places && (kind == 2 ? gamer->shuttleOccupant(n, count) : gamer->vehicleOccupant(n, count)) != tactical_nobody)
        ++count;
    return count;
}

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
    int missiles = 0;
    for (const int16_t item : gamer->vehicles[n].loadout)
        missiles += item != no_item ? 1 : 0;
    std::snprintf(text, sizeof text, "%d", missiles);
    value_line(190, "TACTICAL_TOTALMISSILES", text);
}

int16_t craft_state(int kind, int n)
{
    switch (kind) {
    case 1: return gamer->fighters[n].state;
    case 2: return gamer->shuttles[n].state;
    default: return gamer->vehicles[n].state;
    }
}

// TODO(stand-in): the craft-kind menu, the systems with their health and the combat-pilots panel
// are not built yet; the page shows the craft's status, mission or order and crew lines.
void draw_launch_page()
{
    blit_background_region(24, 56, 664, 504);
    ui_hotspots_reset(2, 1);
    const int n = selected_craft_index;
    const int kind = selected_craft_kind;
    const int button_width = craft_button_bitmaps[n][1].width;
    ui_blit(craft_button_bitmaps[n][1], 24, 40, 1);
    ui_button(&arrow_bitmaps[4][1], 24, 40 + button_width, 2, -1, step_craft);
    ui_button(&arrow_bitmaps[5][1], 24, 40 + button_width + arrow_bitmaps[4][1].width, 2, 1, step_craft);
    ui_set_font(nullptr);
    if (craft_destroyed_for_launch(kind, n)) {
        set_text_color(destroyed_colour);
        value_line(80, "TACTICAL_FLIGHTSTATUS", text_lookup("TACTICAL_DESTROYED"));
        return;
    }
    set_text_color(ui_value_colour);
    value_line(80, "TACTICAL_FLIGHTSTATUS", craft_state_name(craft_state(kind, n)));
    const bool operational = craft_operational(kind, n);
    if (kind == 1)
        fighter_lines(operational);
    else
        carrier_lines(operational);
}

}  // namespace

int tactical_launch_screen()
{
    set_screen_background("tac-lau.bmp");
    load_craft_buttons();
    selected_craft_kind = 1;
    while (selected_craft_kind < 3 && bay_count(selected_craft_kind) == 0)
        ++selected_craft_kind;
    selected_craft_index = 0;
    draw_launch_page();
    const int command = ui_wait_command();
    free_craft_buttons();
    ui_hotspots_reset(2, 1);
    ui_set_font(nullptr);
    return command;
}
