// The TACTICAL loadout's drone sub-page: one drone's status, level, assignment and cargo, which is
// unloaded into the ship or jettisoned.
#include "computers/tactical_subpages.h"

#include <cstdio>

#include "computers/craft_bays.h"
#include "computers/craft_buttons.h"
#include "computers/page_frame.h"
#include "computers/tactical_loadout_rules.h"
#include "computers/tactical_menus.h"
#include "computers/tactical_seats.h"
#include "computers/tradcom.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/gamer.h"

namespace {

constexpr int drone_button_y = 80;
constexpr int drone_button_x = 25;
constexpr int drone_cargo_top = 160;
constexpr int drone_cargo_step = 20;
constexpr int drone_message_y = 160;
constexpr int drone_message_x = 175;
constexpr int16_t drone_destroyed = 3;
constexpr int16_t drone_deployed = 10;
constexpr uint32_t drone_red = 0xFFAA0000;

// Zero-based index of the drone on the page; the texts show it plus one.
int drone_shown = 0;
// The report handle_unit_destroyed gave when the page opened.
int drone_report = 0;

const TEAM_CLASS& shown_team()
{
    return gamer->teams[drone_shown];
}

bool drone_available(const TEAM_CLASS& team)
{
    // States 3 and 10 are the destroyed and deployed values named above. The states listed here
    // get a message in place of the cargo buttons; every other state counts as available.
    switch (team.state) {
    case 3:
    case 9:
    case 10:
    case 14:
    case 15:
    case 16: return false;
    default: return true;
    }
}

bool drone_holds_cargo(const TEAM_CLASS& team)
{
    for (int s = 0; s < team_slot_count; ++s) {
        // A slot counts only with both a kind and a positive number, the same test that decides
        // which cargo rows are drawn.
        if (team.unit_kinds[s] != team_slot_empty && team.unit_counts[s] > 0)
            return true;
    }
    return false;
}

// Destroyed, loaded on a shuttle, deployed with its fill, or available.
const char* drone_assignment_text(const TEAM_CLASS& team, char (&text)[64])
{
    const int carrier = drone_carrier(drone_shown);
    // The order decides the text: a destroyed or deployed drone is reported as such even if a
    // shuttle is still found for it. Carrier 0 is shown as 1.
    if (team.state == drone_destroyed)
        std::snprintf(text, sizeof text, "%s", text_lookup("TACTICAL_DESTROYED"));
    else if (team.state == drone_deployed)
        std::snprintf(text, sizeof text, "%s %s", text_lookup("TACTICAL_DEPLOYED"), team.fillText());
    else if (carrier >= 0)
        std::snprintf(text, sizeof text, "%s %d", text_lookup("TACTICAL_LOADEDINSC"), carrier + 1);
    else
        std::snprintf(text, sizeof text, "%s", text_lookup("TACTICAL_AVAILABLE"));
    return text;
}

int cargo_action(const ui_hotspot* spot);

void drone_cargo_row(const TEAM_CLASS& team, int slot, int row)
{
    // Placed by row, not by slot, so empty slots leave no gaps: the third filled slot is at 160 +
    // 20 * 2 = 200.
    const int y = drone_cargo_top + drone_cargo_step * row;
    const int item = team.unit_kinds[slot];
    ui_text_left(y, 50, item_defs != nullptr && item >= 0 && item < item_def_count ? item_defs[item].name : "");
    char count[16];
    std::snprintf(count, sizeof count, "%d", team.unit_counts[slot]);
    ui_text_right(y, 300, count);
}

void unavailable_line(const TEAM_CLASS& team)
{
    // Unavailable states other than destroyed and deployed share one general word.
    const char* const key = team.state == drone_destroyed ? "TACTICAL_DESTROYED"
                            : team.state == drone_deployed ? "TACTICAL_DEPLOYED"
                                                           : "TACTICAL_UNAVAILABLE";
    char line[64];
    std::snprintf(line, sizeof line, "DRONE %d %s", drone_shown + 1, text_lookup(key));
    set_text_color(drone_red);
    ui_text_centre(drone_message_y, drone_message_x, line);
}

// Draws the cargo table and the two cargo buttons. It clears its own hotspots and background
// first, so cargo_action can call it again after a change without redrawing the rest of the page.
void tactical_draw_drone_cargo()
{
    const TEAM_CLASS& team = shown_team();
    ui_hotspots_reset(4, 1);
    blit_background_region(120, 45, 270, 260);
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    ui_text_left(120, 50, text_lookup("TACTICAL_ITEM"));
    ui_text_right(120, 300, text_lookup("TACTICAL_QUANTITY"));
    if (renderer != nullptr) {
        renderer->drawScreenLine(50, 135, 300, 135, ui_value_colour);
        renderer->drawScreenLine(50, 137, 300, 137, ui_value_colour);
    }
    int row = 0;
    for (int slot = 0; slot < team_slot_count; ++slot) {
        if (team.unit_kinds[slot] != team_slot_empty && team.unit_counts[slot] > 0)
            drone_cargo_row(team, slot, row++);
    }
    // Returns before the buttons, so an unavailable drone shows neither live nor dim ones; any
    // cargo rows stay above.
    if (!drone_available(team)) {
        unavailable_line(team);
        return;
    }
    // The buttons work only with cargo aboard and a report of 0. Command 1 unloads and 0
    // jettisons.
    if (drone_holds_cargo(team) && drone_report == 0) {
        ui_button(&subpage_art.unload_all[0], 250, 330, 4, 1, cargo_action);
        ui_button(&subpage_art.jettison_all[0], 290, 330, 4, 0, cargo_action);
        return;
    }
    // A drone with cargo but another report also gets here: it shows the dim pictures without the
    // no-cargo line.
    if (!drone_holds_cargo(team))
        ui_text_centre(drone_message_y, drone_message_x, text_lookup("TACTICAL_NOCARGO"));
    ui_blit(subpage_art.unload_all[0], 250, 330, 1);
    ui_blit(subpage_art.jettison_all[0], 290, 330, 1);
}

int cargo_action(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    if (spot->command == 1) {
        // A null result means the unloading was not refused; otherwise it is the key of the text
        // that says why. Jettisoning gives no answer to check.
        if (const char* const refusal = drone_unload_all(drone_shown))
            tradcom_message(text_lookup(refusal));
    } else {
        drone_jettison_all(drone_shown);
    }
    // Redrawn after a refusal too, so the rows and buttons follow what the drone holds now.
    tactical_draw_drone_cargo();
    return 0;
}

void status_line(const TEAM_CLASS& team)
{
    blit_background_region(400, 25, 15, 300);
    char line[64];
    const int carrier = drone_carrier(drone_shown);
    if (team.state == drone_deployed)
        std::snprintf(line, sizeof line, "DRONE %d %s", drone_shown + 1, text_lookup("TACTICAL_DEPLOYED"));
    else if (carrier >= 0)
        std::snprintf(line, sizeof line, "DRONE %d %s %d", drone_shown + 1, text_lookup("TACTICAL_LOADEDINSC"), carrier + 1);
    else
        std::snprintf(line, sizeof line, "DRONE %d %s", drone_shown + 1, text_lookup("TACTICAL_AVAILABLE"));
    ui_set_font(nullptr);
    set_text_color(ui_value_colour);
    ui_text_centre(400, 175, line);
}

void info_block(const TEAM_CLASS& team)
{
    blit_background_region(100, 330, 60, 250);
    // Set again because the cargo table may have left the colour red. The font is not set here and
    // stays the one the cargo table chose.
    set_text_color(ui_value_colour);
    ui_text_left(100, 330, text_lookup("TACTICAL_STATUS"));
    ui_text_left(100, 430, team.stateName());
    // A destroyed drone has only its status shown, without level or assignment.
    if (team.state == drone_destroyed)
        return;
    char text[64];
    ui_text_left(120, 330, text_lookup("TACTICAL_LEVEL"));
    std::snprintf(text, sizeof text, "%d%%", team.condition);
    ui_text_left(120, 430, text);
    ui_text_left(140, 330, text_lookup("TACTICAL_ASSIGNMENT"));
    // The assignment may be long: it ends at the block's right edge.
    ui_text_right(140, 330 + 250, drone_assignment_text(team, text));
}

int drone_menu(const ui_hotspot*)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // Limited to the number of button pictures, so the menu never reads past their array.
    const int count = bay_count(2) < craft_button_count ? bay_count(2) : craft_button_count;
    const int chosen = tactical_picture_menu(craft_button_bitmaps, count, 0, drone_button_y, drone_button_x);
    // A cancelled menu or the drone already shown leaves the page alone.
    if (chosen >= 0 && chosen != drone_shown)
        tactical_drone_page(chosen);
    return 0;
}

}  // namespace

void tactical_drone_page(int drone)
{
    // An index outside the team array falls back to the first drone, so shown_team stays within
    // it.
    drone_shown = drone >= 0 && drone < gamer_team_count ? drone : 0;
    blit_background_region(76, 0, 611, 1024);
    ui_hotspots_reset(3, 1);
    // Must come before the cargo table, which reads the report to decide whether its buttons work.
    drone_report = handle_unit_destroyed(drone_kind, drone_shown, subpage_drones);
    ui_button(&craft_button_bitmaps[drone_shown % craft_button_count][1], drone_button_y, drone_button_x, 3, drone_shown,
        drone_menu)->flags = UI_HOTSPOT_HOVER;
    // Report 1 leaves the rest of the page undrawn, but the drone button is already there, so
    // another drone can be chosen.
    if (drone_report == 1)
        return;
    const TEAM_CLASS& team = shown_team();
    status_line(team);
    tactical_draw_drone_cargo();
    info_block(team);
}
