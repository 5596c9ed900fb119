/*
 * Decides which buttons of the tactical map's command panel are shown, what each says and whether
 * it can be used, and draws them. tacops_draw_panel walks the hotbar table, filters the rows by
 * the open page, and asks tacops_panel_label for each text and colour; that in turn asks
 * tacops_button_enabled for rows whose colour depends on being usable. Most rules hang on
 * tacops_list_index, the craft slot being listed, which tacops_button_enabled forces to the
 * player's own craft unless an active commander is playing. The readiness, transporter and staging
 * tests are also offered to other code.
 */
#include "computers/tacops_panel.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/command_switches.h"
#include "core/fixed_math.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "menus/hotbar.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/craft_weapons.h"
#include "objects/dynamic.h"
#include "objects/player_views.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/player_frame.h"
#include "world/command_state.h"
#include "world/launch_readiness.h"
#include "world/tacops_state.h"
#include "world/waypoint_actions.h"
#include "world/waypoint_sets.h"

namespace {

constexpr int tpanel_commander = 0;
constexpr int tpanel_on_foot_slot = 66;
// Last slot of each craft type. Slot 0 is the command craft, 1 to 16 are fighters, 17 to 32
// shuttles and 33 to 48 vehicles; the per-type arrays count from 0, hence the - 1, - 17 and - 33
// further down.
constexpr int tpanel_last_fighter = 16;
constexpr int tpanel_last_shuttle = 32;
constexpr int tpanel_last_vehicle = 48;
constexpr int tpanel_crew_ids = 237;
constexpr int16_t tpanel_transporter_room = 5;
// Marks an empty seat in the crew indexes, so it must be tested before the index is used to look
// up a crew member.
constexpr int tpanel_no_person = 255;
constexpr int tpanel_shuttle_places = 20;
constexpr int tpanel_vehicle_places = 4;
// A craft's own room: its slot plus this.
constexpr int tpanel_craft_room_base = 58;
constexpr int tpanel_device_line = 20;
constexpr int tpanel_item_prefix = 4;
constexpr uint32_t tpanel_outline_argb = 0xFF00FF00u;
constexpr uint32_t tpanel_fill_alpha = 0xB4000000u;
constexpr int tpanel_fill_colour = 20;
constexpr int tpanel_font = 2;
constexpr int tpanel_align_centre = 9;
constexpr int tpanel_flag_video = 0x40;
constexpr int tpanel_flag_grid = 0x8;

// Mask bits of the panel's four pages.
constexpr uint32_t tpanel_page_bits[4] = {0x20000, 0x40000, 0x80000, 0x100000};

// Indexed by a fighter's mission number, so the order matters: mission 4 gives HUD_SEAD. Numbers
// outside the table fall back to HUD_DEF.
const char* const tpanel_mission_keys[] = {"HUD_STRIKE",     "HUD_INTERCEPT", "HUD_PATROL", "HUD_SAD",
                                          "HUD_SEAD",       "HUD_ESCORT",    "HUD_CAP",    "HUD_INTERCEPT2",
                                          "HUD_SAD2",       "HUD_ESCORT2"};

bool tpanel_planet_map()
{
    return tacops_mode == tacops_planet_map;
}

bool tpanel_shows_surface()
{
    return map_region != nullptr && map_region->surface_kind != 0;
}

// Null when the slots do not exist yet, so a non-null result also proves that craft_slots[0] can
// be read.
dynamic* tpanel_command_craft()
{
    return craft_slots != nullptr ? static_cast<dynamic*>(&craft_slots[0]) : nullptr;
}

// Counts as in transit while the command craft has an anomaly set, which blocks both deploying and
// recalling.
bool tpanel_command_craft_in_transit()
{
    const dynamic* const cc = tpanel_command_craft();
    return cc != nullptr && cc->anomaly != nullptr;
}

// The -1 for no craft ends up in tacops_list_index, where it makes the waypoints uneditable and
// the slot not ready.
int tpanel_player_slot()
{
    return player_craft != nullptr ? player_craft->slot : -1;
}

bool tpanel_cheats()
{
    return cheats_enabled != 0;
}

bool tpanel_commander_career()
{
    return player_career() == tpanel_commander;
}

bool tpanel_something_staged()
{
    return tacops_transporter_staging().any;
}

// Rows 29 and 32 share this test.
bool tpanel_transporter_test()
{
    // Cheats replace the need for a commander with something staged, but the transporter must
    // still be available.
    const bool staged = !tpanel_planet_map() && tacops_active_commander() && tpanel_something_staged();
    return (tpanel_cheats() || staged) && tacops_transporter_available();
}

// A crew member marked for recall stands in the map's region while the transporter reaches it.
bool tpanel_recall_waiting()
{
    if (map_region == nullptr || !tacops_transporter_available())
        return false;
    for (dynamic* obj = map_region->objects; obj != nullptr; obj = obj->next) {
        // Both conditions count: a flagged object with a negative crew_index is passed over.
        if ((obj->flags & DYN_FLAG_RECALL) != 0 && obj->crew_index >= 0)
            return true;
    }
    return false;
}

// Aiming a strike needs a selected weapon line, a surface region on a closer map than the planet
// map, an active commander, and no player missile already present.
bool tpanel_strike_aimable()
{
    return player_missile == nullptr && !tpanel_planet_map() && tacops_selected_line >= 0 && tpanel_shows_surface() &&
           tacops_active_commander();
}

// Holds the usable rule for each row id; ids without a case are usable. It reads tacops_list_index
// directly, so call it through tacops_button_enabled, which settles that index first.
bool tpanel_row_usable(int row, bool ready)
{
    const bool editable = tacops_waypoints_editable();
    const int count = waypoint_count(tacops_list_index);
    switch (row) {
    case 5:
    case 7:
    case 8:
    case 9:
    case 13: return tpanel_commander_career();
    case 11: return tpanel_player_slot() != tpanel_on_foot_slot || tacops_active_commander();
    case 12: return tpanel_cheats() || tacops_active_commander();
    case 17: return tacops_active_commander();
    case 18:
    // ready is already false for slot 0, so in effect this accepts slots 1 to 48.
    case 19: return ready && tacops_list_index >= 0 && tacops_list_index <= tpanel_last_vehicle;
    case 20:
    case 22:
    case 25: return editable && count > 0;
    // Adding works on an empty set and stops when the set is full, whereas the rows above need at
    // least one waypoint.
    case 21: return editable && count < waypoints_per_set;
    case 23:
    case 24: {
        // SETPOS and TARGET exclude each other: if the current action has a target, row 24 is
        // usable and row 23 is not, and the reverse.
        const bool target = waypoint_action_has_target(waypoint_current_action(tacops_list_index));
        return editable && count > 0 && target == (row == 24);
    }
    case 26: return tpanel_shows_surface() && tacops_active_commander();
    case 27: return tpanel_strike_aimable();
    // State 2 is reached when tacops_strike_countdown finds the timer run out and the player no
    // longer aiming.
    case 28: return tpanel_strike_aimable() && tacops_ots_state == 2;
    case 29: return tpanel_transporter_test();
    case 32:
        // Deploying needs more than row 29: a destination already set, no pick for one in
        // progress, and the command craft not in transit.
        return !tpanel_command_craft_in_transit() && tpanel_transporter_test() && tacops_transport_set != 0 &&
               tacops_pick_state != tacops_pick_transport;
    case 33:
        return tacops_active_commander() && !tpanel_command_craft_in_transit() &&
               tacops_pick_state != tacops_pick_transport && tpanel_recall_waiting();
    default: return true;
    }
}

int tpanel_enabled_colour(int row)
{
    return tacops_button_enabled(row) ? tacops_panel_usable : tacops_panel_unusable;
}

int tpanel_on_off_colour(bool on)
{
    return on ? tacops_panel_usable : tacops_panel_unusable;
}

void tpanel_copy(char* out, size_t size, const char* text)
{
    std::snprintf(out, size, "%s", text != nullptr ? text : "");
}

// The order decides. Looking at a surface where the player's craft is not, or with no craft at
// all, gives the space label, even if that craft is the command craft; the bridge label comes next
// and plain exit is what remains.
const char* tpanel_exit_key()
{
    if (tpanel_shows_surface() && (player_craft == nullptr || player_craft->region != map_region))
        return "TACOPS_SPACE";
    if (player_craft != nullptr && player_craft == tpanel_command_craft())
        return "TACOPS_BRIDGE";
    return "TACOPS_EXIT";
}

// Leaves out untouched for a slot outside 0 to 48, so the caller must have emptied it. Slot 0,
// shuttles and vehicles read NONE, as the mission is looked up for fighters alone.
void tpanel_mission_label(char* out, size_t size)
{
    const int slot = tacops_list_index;
    if (slot < 0 || slot > tpanel_last_vehicle)
        return;
    if (slot < 1 || slot > tpanel_last_fighter || gamer == nullptr) {
        tpanel_copy(out, size, "NONE");
        return;
    }
    const int mission = gamer->fighters[slot - 1].mission;
    const bool known = mission >= 0 && mission < static_cast<int>(std::size(tpanel_mission_keys));
    tpanel_copy(out, size, text_lookup(known ? tpanel_mission_keys[mission] : "HUD_DEF"));
}

// Returns 1 when the person is in the craft's own room: for slot 20 that is room 78. An assigned
// person who is elsewhere counts as 0. gamer must not be null.
int tpanel_in_own_room(int person, int slot)
{
    if (person == tpanel_no_person)
        return 0;
    const PERSON_CLASS* const member = gamer->crewMember(person);
    return member != nullptr && member->getCurrentLocationId() == slot + tpanel_craft_room_base ? 1 : 0;
}

// Fighters count filled seats, wherever the pilots are. Shuttles and vehicles count the occupants
// who are actually in the craft's room, out of 20 or 4 places. Expects a slot from 1 to 48 and a
// gamer, both checked by tpanel_crew_label.
int tpanel_crew_count(int slot)
{
    int count = 0;
    if (slot <= tpanel_last_fighter) {
        count += gamer->fcPilotIndex(slot - 1) != tpanel_no_person ? 1 : 0;
        count += gamer->fcCopilotIndex(slot - 1) != tpanel_no_person ? 1 : 0;
    } else if (slot <= tpanel_last_shuttle) {
        for (int n = 0; n < tpanel_shuttle_places; ++n)
            count += tpanel_in_own_room(gamer->shuttleOccupant(slot - 17, n), slot);
    } else {
        for (int n = 0; n < tpanel_vehicle_places; ++n)
            count += tpanel_in_own_room(gamer->vehicleOccupant(slot - 33, n), slot);
    }
    return count;
}

void tpanel_crew_label(char* out, size_t size)
{
    const int slot = tacops_list_index;
    if (slot < 1 || slot > tpanel_last_vehicle || gamer == nullptr)
        return;
    std::snprintf(out, size, "%d", tpanel_crew_count(slot));
}

// The current waypoint is counted from 0 but shown from 1; a negative value means there is none.
void tpanel_waypoint_number(char* out, size_t size)
{
    const int current = waypoint_current(tacops_list_index);
    if (current < 0)
        tpanel_copy(out, size, "NONE");
    else
        std::snprintf(out, size, "%d", current + 1);
}

void tpanel_strike_weapon(char* out, size_t size)
{
    const int item = tacops_selected_line >= 0 ? hardpoint_item(tacops_selected_line) : no_item;
    // Covers no selected line, an empty hardpoint and a missing item table in one test, before
    // item_defs is indexed.
    if (item < 0 || item >= item_def_count || item_defs == nullptr) {
        tpanel_copy(out, size, "NONE");
        return;
    }
    const char* const name = item_defs[item].name;
    const bool whole = tacops_selected_line == tpanel_device_line || std::strlen(name) < tpanel_item_prefix;
    tpanel_copy(out, size, whole ? name : name + tpanel_item_prefix);
}

void tpanel_launch_label(char* out, size_t size)
{
    if (tacops_ots_state != 1) {
        tpanel_copy(out, size, text_lookup("TACOPS_LAUNCH"));
        return;
    }
    // Shown as seconds and hundredths, so 12345 milliseconds reads 012.34. The timer can fall
    // below zero while the player is still aiming, hence the floor at 0.
    const int left = tacops_ots_timer > 0 ? tacops_ots_timer : 0;
    std::snprintf(out, size, "%03d.%02d", left / 1000, left % 1000 / 10);
}

// The dashes stay for anyone but an active commander. Row 30 then shows the crew count, and the
// other staging row the load against the transporter's capacity.
void tpanel_staging_label(int row, char* out, size_t size)
{
    tpanel_copy(out, size, "---");
    if (!tacops_active_commander())
        return;
    const tacops_staging staged = tacops_transporter_staging();
    if (row == 30)
        std::snprintf(out, size, "%d", staged.crew);
    else
        std::snprintf(out, size, "%-d / %d", staged.load, tacops_transporter_capacity);
}

int tpanel_scaled_x(int x)
{
    return fmuldiv(static_cast<float>(x), static_cast<float>(screen_width), 640.0f);
}

int tpanel_scaled_y(int y)
{
    return fmuldiv(static_cast<float>(y), static_cast<float>(screen_height), 480.0f);
}

void tpanel_outline(const hotbar_button& row)
{
    const int x1 = tpanel_scaled_x(row.x1);
    const int x2 = tpanel_scaled_x(row.x2);
    const int y1 = tpanel_scaled_y(row.y1);
    const int y2 = tpanel_scaled_y(row.y1 + row.height);
    hud_pen pen;
    pen.argb = tpanel_outline_argb;
    hud_canvas& canvas = hud_target();
    canvas.line(pen, x1, y1, x2, y1);
    canvas.line(pen, x2, y1, x2, y2);
    canvas.line(pen, x2, y2, x1, y2);
    canvas.line(pen, x1, y2, x1, y1);
}

// Blends the fill over the outline and then centres the label. A row with an empty label is still
// filled, which keeps its place visible.
void tpanel_fill_and_label(const hotbar_button& row)
{
    const int x1 = tpanel_scaled_x(row.x1);
    const int x2 = tpanel_scaled_x(row.x2);
    const int y1 = tpanel_scaled_y(row.y1);
    const int y2 = tpanel_scaled_y(row.y1 + row.height);
    hud_canvas& canvas = hud_target();
    canvas.fillRect(x1, y1, x2, y2, tpanel_fill_alpha | (base_palette_argb(tpanel_fill_colour) & 0xFFFFFFu), true);
    char label[64] = {};
    const int colour = tacops_panel_label(row, label, sizeof label);
    if (label[0] == '\0')
        return;
    const int x = tpanel_scaled_x((row.x1 + row.x2) / 2);
    const int y = tpanel_scaled_y((2 * row.y1 + row.height) / 2) + 1;
    canvas.textPalette(label, x, y, tpanel_align_centre, tpanel_font, static_cast<uint32_t>(colour), false);
}

}  // namespace

// True for a player with the commander career while the command craft is deployed. The null test
// must come before deploy_state is read.
bool tacops_active_commander()
{
    const dynamic* const cc = tpanel_command_craft();
    return tpanel_commander_career() && cc != nullptr && craft_slots[0].deploy_state != 0;
}

// Fighters and shuttles need both their readiness check and the CRAFT_READY state, while vehicles
// rest on atv_ready alone. Slot 0 is never ready here. Slot 18, for example, checks shuttle index
// 1.
bool tacops_slot_ready(int slot)
{
    if (gamer == nullptr || slot < 1 || slot > tpanel_last_vehicle)
        return false;
    if (slot <= tpanel_last_fighter)
        return fighter_ready(slot - 1) && gamer->fighters[slot - 1].state == CRAFT_READY;
    if (slot <= tpanel_last_shuttle)
        return shuttle_ready(slot - 17) && gamer->shuttles[slot - 17].state == CRAFT_READY;
    return atv_ready(slot - 33);
}

bool tacops_transporter_available()
{
    // Comes before the cheat test, so the planet map refuses the transporter even with cheats on.
    if (tpanel_planet_map())
        return false;
    if (tpanel_cheats())
        return true;
    const dynamic* const cc = tpanel_command_craft();
    if (!tpanel_shows_surface() || cc == nullptr || cc->region == nullptr)
        return false;
    // The command craft has to be in the shown region itself or in its direct parent, for instance
    // above the surface being viewed; regions further up do not count.
    if (map_region != cc->region && map_region->parent != cc->region)
        return false;
    // Refused while the player's craft has a non-zero cloak, or when there is no player craft.
    return player_craft != nullptr && player_craft->cloak == 0;
}

bool tacops_waypoints_editable()
{
    return !tpanel_planet_map() && tacops_list_index >= 0;
}

// Asking has a side effect: without an active commander, tacops_list_index is overwritten with the
// player's own slot, and stays so after the call. This must happen before the row test, which
// reads that index.
bool tacops_button_enabled(int row)
{
    if (!tacops_active_commander())
        tacops_list_index = tpanel_player_slot();
    return tpanel_row_usable(row, tacops_slot_ready(tacops_list_index));
}

tacops_staging tacops_transporter_staging()
{
    tacops_staging staged;
    if (gamer == nullptr)
        return staged;
    for (int id = 0; id < tpanel_crew_ids; ++id) {
        const PERSON_CLASS* const member = gamer->crewMember(id);
        // Being in the transporter room is not enough; the crew member must also be assigned to
        // the transporter.
        if (member != nullptr && member->getCurrentLocationId() == tpanel_transporter_room &&
            member->getAssignment() == ASSIGN_TRANSPORTER)
            ++staged.crew;
    }
    bool items = false;
    for (int i = 0; i < item_def_count; ++i) {
        const int count = gamer->transporterCount(i);
        if (count == 0)
            continue;
        // Items are noted apart from the load, so any is true even when item_defs is null and no
        // load can be worked out. Otherwise three items with a pack size of 20 add 60 to the load.
        items = true;
        if (item_defs != nullptr)
            staged.load += count * item_pack_size(item_defs[i]);
    }
    staged.any = staged.crew > 0 || items;
    return staged;
}

// Row 1, the MENU button, is shown even when the panel is closed at page 0; nothing else is.
bool tacops_panel_row_shown(const hotbar_button& row)
{
    if (row.id == 1)
        return true;
    if (tacops_panel_page == 0)
        return false;
    for (int page = 1; page <= 4; ++page) {
        // A row without page bits appears on every open page. A row with one bit appears on that
        // page alone, and one with two would appear nowhere, since the other page's bit always
        // rejects it.
        if ((row.mask & tpanel_page_bits[page - 1]) != 0 && tacops_panel_page != page)
            return false;
    }
    return true;
}

// Writes the label and returns its colour. Cases that break out take their colour from
// tacops_button_enabled; those that return pick it themselves, either fixed or from an on/off
// state. Rows without a case leave the text empty.
int tacops_panel_label(const hotbar_button& row, char* out, size_t size)
{
    out[0] = '\0';
    switch (row.id) {
    case 1: tpanel_copy(out, size, "MENU"); return tacops_panel_usable;
    case 2: tpanel_copy(out, size, "VIDEO"); return tpanel_on_off_colour((tacops_flags & tpanel_flag_video) != 0);
    case 3: tpanel_copy(out, size, text_lookup("TACOPS_GRID")); return tpanel_on_off_colour((tacops_flags & tpanel_flag_grid) != 0);
    case 4: tpanel_copy(out, size, text_lookup("TACOPS_HOLD")); return tpanel_on_off_colour(pause_count != 0);
    case 5: tpanel_copy(out, size, "PERSCAN"); break;
    case 6: tpanel_copy(out, size, "COMMLINK"); break;
    case 7: tpanel_copy(out, size, "NAVITRON"); break;
    case 8: tpanel_copy(out, size, "LOGISTIX"); break;
    case 9: tpanel_copy(out, size, "TACTICAL"); break;
    case 10: tpanel_copy(out, size, text_lookup(tpanel_exit_key())); return tacops_panel_usable;
    case 11: tpanel_copy(out, size, "WAYPOINT"); break;
    case 12: tpanel_copy(out, size, "TRANSPORTER"); break;
    case 13: tpanel_copy(out, size, "OTS"); break;
    case 14: tpanel_copy(out, size, "WAYPOINT"); return tacops_panel_usable;
    case 15: tpanel_copy(out, size, "TRANSPORTER"); return tacops_panel_usable;
    case 16: tpanel_copy(out, size, "OTS"); return tacops_panel_usable;
    case 17: {
        // One character longer than the code and zeroed, so the text is terminated whatever
        // craft_slot_code fills in.
        char code[craft_slot_code_size + 1] = {};
        craft_slot_code(tacops_list_index, code);
        tpanel_copy(out, size, code);
        return tacops_panel_usable;
    }
    case 18: tpanel_mission_label(out, size); return tacops_panel_usable;
    case 19: tpanel_crew_label(out, size); return tacops_panel_usable;
    case 20: tpanel_waypoint_number(out, size); return tacops_panel_usable;
    case 21: tpanel_copy(out, size, "ADD"); break;
    case 22: tpanel_copy(out, size, "DEL"); break;
    case 23: tpanel_copy(out, size, "SETPOS"); break;
    case 24: tpanel_copy(out, size, "TARGET"); break;
    case 25: tpanel_copy(out, size, waypoint_current_action_name(tacops_list_index)); return tacops_panel_usable;
    case 26: tpanel_strike_weapon(out, size); return tacops_panel_usable;
    case 27: tpanel_copy(out, size, "SETPOS"); break;
    case 28: tpanel_launch_label(out, size); break;
    case 29:
        tpanel_copy(out, size, "SETPOS");
        // The usable colour needs something staged as well as an available transporter, even with
        // cheats on.
        return tpanel_on_off_colour(tpanel_something_staged() && tacops_transporter_available());
    case 30:
    case 31: tpanel_staging_label(row.id, out, size); return tacops_panel_usable;
    case 32: tpanel_copy(out, size, text_lookup("TACOPS_DEPLOY")); break;
    case 33: tpanel_copy(out, size, text_lookup("TACOPS_EVAC")); break;
    default: return tacops_panel_usable;
    }
    return tpanel_enabled_colour(row.id);
}

// Runs in two passes so that all outlines are down before the first fill. In a single pass, a
// later button's outline would be drawn over the fill of a neighbour it touches. Ids above 33
// belong to other parts of the hotbar and are skipped.
void tacops_draw_panel()
{
    const hotbar_button* const table = hotbar_main_table();
    for (const hotbar_button* row = table; row->kind != hotbar_kind_end; ++row) {
        if (row->id >= 1 && row->id <= 33 && tacops_panel_row_shown(*row))
            tpanel_outline(*row);
    }
    for (const hotbar_button* row = table; row->kind != hotbar_kind_end; ++row) {
        if (row->id >= 1 && row->id <= 33 && tacops_panel_row_shown(*row))
            tpanel_fill_and_label(*row);
    }
}
