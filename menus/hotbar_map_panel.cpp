/*
 * Turns clicks on the tactical map's command panel into actions and answers which panel masks
 * hold. A click enters hotbar_map_panel_click, which sends the ids that can be unusable through
 * tacops_button_enabled and runs the others directly. Most actions only write shared map state
 * such as tacops_panel_page, tacops_flags and tacops_pick_state, or hand over to a menu, a ship
 * screen, the waypoint code or the transporter. The same tacops_panel_page that the buttons write
 * is what hotbar_map_panel_condition reads, with 0 for a closed panel and 1 to 4 for its pages.
 */
#include "menus/hotbar_map_panel.h"

#include <cstdint>
#include <cstdio>

#include "computers/perscan.h"
#include "computers/tacops_panel.h"
#include "computers/tacops_strike.h"
#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "menus/hotbar.h"
#include "menus/map_menus.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/craft_voices.h"
#include "objects/dynamic.h"
#include "ship/screens.h"
#include "world/command_state.h"
#include "world/landing_parties.h"
#include "world/menu_selection.h"
#include "world/region_names.h"
#include "world/tacops_state.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int32_t mpanel_track_video = 0x40;
constexpr int32_t mpanel_track_video_wide = 0x400;
constexpr int32_t mpanel_grid = 0x8;
constexpr int32_t mpanel_main_page = 1;
constexpr int32_t mpanel_waypoint_page = 2;
constexpr int32_t mpanel_transporter_page = 3;
constexpr int32_t mpanel_strike_page = 4;
constexpr int mpanel_last_fighter = 16;
constexpr int mpanel_voice_delay = 500;

// Mask bits of the panel and its four pages.
constexpr uint32_t mpanel_open_bit = 0x10000;
constexpr uint32_t mpanel_first_page_bit = 0x20000;
constexpr uint32_t mpanel_last_page_bit = 0x100000;

// Opens the page, or goes back to the main page when it is open already.
void mpanel_toggle_page(int32_t page)
{
    // Works from a closed panel too: with page 0, asking for page 3 gives 3, and asking again
    // gives the main page 1, not 0.
    tacops_panel_page = tacops_panel_page == page ? mpanel_main_page : page;
}

// Video off, then the object's video, then with the wide view, then off again.
void mpanel_cycle_track_video()
{
    // Both bits are read before they are cleared, so the old state picks the next one: 0 becomes
    // 0x40, 0x40 becomes 0x440, and 0x440 or a lone 0x400 becomes 0. Other bits of tacops_flags
    // stay as they are.
    const int32_t both = mpanel_track_video | mpanel_track_video_wide;
    const int32_t bits = tacops_flags & both;
    tacops_flags &= ~both;
    if (bits == 0)
        tacops_flags |= mpanel_track_video;
    else if (bits == mpanel_track_video)
        tacops_flags |= both;
}

// From a planet surface other than the player's own region the map climbs to its parent; else
// the map closes.
void mpanel_exit()
{
    region* const shown = map_region;
    const bool own = player_craft != nullptr && shown == player_craft->region;
    // The null test comes first because the later ones read through the pointer. A region without
    // a parent closes the map even when it is a surface, since there is nowhere to climb to.
    if (shown == nullptr || shown->surface_kind == 0 || own || shown->parent == nullptr) {
        tacops_exit_request = 1;
        return;
    }
    map_region = shown->parent;
    tacops_reset(1);
}

// A ship computer's screen over the map, which the game comes back to.
void mpanel_screen(int screen, const char* reason)
{
    // A null reason still writes an empty string, so the text of an earlier screen does not
    // linger. snprintf cuts a longer reason to the buffer's size.
    if (front_end_links.screen_reason != nullptr)
        std::snprintf(front_end_links.screen_reason, front_end_links.screen_reason_size, "%s",
                      reason != nullptr ? reason : "");
    active_screen = screen;
    return_screen = screen_flight;
    view_mode = view_mode_tactical_map;
}

const char* mpanel_player_region_name()
{
    const region* const where = player_craft != nullptr ? player_craft->region : nullptr;
    return region_display_name(where != nullptr ? where->name : nullptr);
}

// The panel's menus open above their button.
void mpanel_open_menu(const hotbar_button& row, MenuHandler handler)
{
    // One menu at a time: while any is open the click does nothing, and the anchor of the open one
    // is not moved.
    if (open_menus != nullptr)
        return;
    // Rows are laid out on a 640 by 480 grid and scaled to the real screen. At 1280 by 960 a row
    // at y1 400 gives an anchor of 799, one pixel above the button.
    menu_anchor_x = fmuldiv(static_cast<float>(row.x1), static_cast<float>(screen_width), 640.0f);
    menu_anchor_y = fmuldiv(static_cast<float>(row.y1), static_cast<float>(screen_height), 480.0f) - 1;
    Menu* const menu = handler(nullptr, 0);
    if (menu == nullptr || handler != menu_waypoint_action)
        return;
    // The action menu stands on the button's right edge with its bottom just below the anchor.
    const int right = fmuldiv(static_cast<float>(row.x2), static_cast<float>(screen_width), 640.0f);
    // menu_move gets distances, not a position, so the menu's present edges are subtracted from
    // the wanted ones.
    menu_move(menu, right - menu->x2, menu_anchor_y + 1 - menu->y2);
}

// Holds back both transporter actions while slot 0 has an anomaly; without a slot table nothing is
// held back.
bool mpanel_command_craft_in_transit()
{
    return craft_slots != nullptr && craft_slots[0].anomaly != nullptr;
}

void mpanel_deploy()
{
    // Leaves before anything is changed, so the chosen transport point survives for a later try.
    if (mpanel_command_craft_in_transit())
        return;
    dynamic* const landed = transporter_deploy(map_region, tacops_transport_point);
    // With cheats on, a deploy that yields no object moves the player's own craft to the point
    // instead, but only if the map shows the region the craft is in. It leaves its support before
    // the position is written.
    if (landed == nullptr && cheats_enabled != 0 && player_craft != nullptr && map_region == player_craft->region) {
        player_craft->leave_support();
        player_craft->pos = tacops_transport_point;
    } else if (landed != nullptr && external_view_on == 0) {
        tacops_flags |= mpanel_track_video;
        selected_object = landed;
    }
    // Reached whether or not anything landed, so each attempt past the transit check uses up the
    // chosen point.
    tacops_transport_set = 0;
}

void mpanel_evacuate()
{
    if (mpanel_command_craft_in_transit())
        return;
    // Drops the hold, and any count from open menus with it, before the evacuation is ordered.
    pause_count = 0;
    transporter_evacuate(map_region);
    tacops_transport_set = 0;
    tacops_pick_state = tacops_pick_ordinary;
}

// The buttons that act only while tacops_button_enabled says so.
void mpanel_enabled_action(const hotbar_button& row)
{
    switch (row.id) {
    case 5:
        perscan_open = 1;
        perscan_init();
        return;
    case 6:
        mpanel_screen(screen_comm_link, nullptr);
        crew_say(3, "DVV83ICM", mpanel_voice_delay);
        return;
    case 7:
        mpanel_screen(screen_navitron, mpanel_player_region_name());
        crew_say(4, "DVV82ONO", mpanel_voice_delay);
        return;
    case 8: mpanel_screen(screen_logistix, nullptr); return;
    case 9:
        mpanel_screen(screen_tactical, nullptr);
        crew_say(8, "DVV88DTO", mpanel_voice_delay);
        return;
    case 11: mpanel_toggle_page(mpanel_waypoint_page); return;
    case 12: mpanel_toggle_page(mpanel_transporter_page); return;
    case 13: mpanel_toggle_page(mpanel_strike_page); return;
    case 17: mpanel_open_menu(row, menu_select_map_craft); return;
    case 18:
        // The profile menu opens only for list entries 1 to 16; any other index leaves the click
        // without effect.
        if (tacops_list_index >= 1 && tacops_list_index <= mpanel_last_fighter)
            mpanel_open_menu(row, menu_strike_profile);
        return;
    case 20: mpanel_open_menu(row, menu_select_waypoint); return;
    case 21: waypoint_insert(tacops_list_index); return;
    case 22: waypoint_delete(tacops_list_index); return;
    case 23: tacops_pick_state = tacops_pick_move_waypoint; return;
    case 24: tacops_pick_state = tacops_pick_attach_waypoint; return;
    case 25: mpanel_open_menu(row, menu_waypoint_action); return;
    case 26: strike_weapon_step(); return;
    case 27:
        // The strike state and the pick state are set together, so that the next pick on the map
        // is taken as the strike's.
        tacops_ots_state = 1;
        tacops_pick_state = tacops_pick_strike;
        return;
    case 28: tacops_strike_launch(); return;
    case 29: tacops_pick_state = tacops_pick_transport; return;
    case 32: mpanel_deploy(); return;
    case 33: mpanel_evacuate(); return;
    default: return;
    }
}

// Must list the same ids as the cases of mpanel_enabled_action. An id missing here never reaches
// its case, and one without a case there is swallowed silently.
bool mpanel_enabled_id(int id)
{
    return (id >= 5 && id <= 9) || (id >= 11 && id <= 13) || id == 17 || id == 18 || (id >= 20 && id <= 29) ||
           id == 32 || id == 33;
}

}  // namespace

bool hotbar_map_panel_click(const hotbar_button& row)
{
    const int id = row.id;
    if (mpanel_enabled_id(id)) {
        // An unusable button still returns true: the row belongs to this panel, so the caller is
        // told it was dealt with.
        if (tacops_button_enabled(id))
            mpanel_enabled_action(row);
        return true;
    }
    switch (id) {
    // From any page but the main one this goes to the main page, which also opens a closed panel;
    // from the main page it closes.
    case 1: tacops_panel_page = tacops_panel_page != mpanel_main_page ? mpanel_main_page : 0; return true;
    case 2: mpanel_cycle_track_video(); return true;
    case 3: tacops_flags ^= mpanel_grid; return true;
    // The hold sets the count outright, over any count the open menus hold.
    case 4: pause_count = pause_count == 0 ? 1 : 0; return true;
    case 10: mpanel_exit(); return true;
    case 14: mpanel_toggle_page(mpanel_waypoint_page); return true;
    case 15: mpanel_toggle_page(mpanel_transporter_page); return true;
    case 16: mpanel_toggle_page(mpanel_strike_page); return true;
    // These rows belong to the panel but have no action, so the click is claimed and nothing else
    // happens.
    case 19:
    case 30:
    case 31: return true;
    default: return false;
    }
}

bool hotbar_map_panel_condition(uint32_t bit)
{
    if (bit == mpanel_open_bit)
        return tacops_panel_page != 0;
    // Page number and bit advance together: 0x20000 is page 1, 0x40000 page 2, 0x80000 page 3 and
    // 0x100000 page 4. The comparison is for equality, so a value with two bits set matches no
    // page and gives false.
    int page = 1;
    for (uint32_t page_bit = mpanel_first_page_bit; page_bit <= mpanel_last_page_bit; page_bit <<= 1, ++page) {
        if (bit == page_bit)
            return tacops_panel_page == page;
    }
    return false;
}
