/*
 * Builds the information shown for a hovered craft lamp, weapon mount or probe lamp.
 * hotbar_row_information picks the subject from the row's id, and the result takes one of two
 * forms. Short answers, such as an empty slot, go through info_text into the shared
 * hotbar_info_text with its place and colour. A deployed craft or a probe in flight gets a panel
 * instead: info_panel_begin creates it, the row helpers fill it from top to bottom, and
 * info_panel_show lays it out and hands it over through one_frame_menu. A new panel is built only
 * while one_frame_menu is null.
 */
#include "menus/hotbar_info.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <new>

#include "core/asset_manager.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "hud/hud_helpers.h"
#include "hud/view_labels.h"
#include "menus/away_team.h"
#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "ship/crew_classes.h"
#include "ship/gamer.h"
#include "ship/person.h"
#include "ship/ship_systems.h"
#include "world/item_models.h"
#include "world/launch_readiness.h"
#include "world/probe_slot.h"
#include "world/region_names.h"
#include "world/waypoint_sets.h"

namespace {

// The ids run in slot order, so id minus 51 is the craft slot: 51 is slot 0, the command craft,
// and 52, the first fighter lamp, is slot 1.
constexpr int info_first_craft_id = 51;
constexpr int info_last_craft_id = 99;
constexpr int info_first_mount_id = 110;
constexpr int info_last_mount_id = 139;
constexpr int info_first_probe_id = 140;
constexpr int info_last_probe_id = 149;
constexpr uint32_t info_panel_style = 1;
constexpr int info_line_size = 160;
constexpr int info_loadout_size = 10;
// Seat value for an empty place; it must be tested before the value is used to look up a person.
constexpr int16_t info_nobody_aboard = 255;
constexpr int info_shuttle_seats = 20;
constexpr int info_vehicle_seats = 4;
constexpr int info_engine_system = 52;
constexpr int32_t info_full_iod_charge = 30000;
constexpr uint8_t info_emd_flag = 0x80;
constexpr int info_cloak_item = 58;
// Cloaking time that each held cloak item adds to the time left.
constexpr int info_cloak_charge_ms = 6000;
constexpr int info_cloak_warning_s = 10;
// dynamic.cloak: 1 cloaking, 2 cloaked.
constexpr int info_cloak_engaging = 1;
constexpr int info_cloak_engaged = 2;

void info_text(const char* text, uint32_t colour)
{
    // The text goes through "%s", so a percent sign in a name is copied and not read as a format.
    // Longer text is cut to fit the buffer and stays terminated.
    std::snprintf(hotbar_info_text, sizeof hotbar_info_text, "%s", text);
    hotbar_info_x = menu_anchor_x;
    hotbar_info_y = menu_anchor_y;
    hotbar_info_colour = colour;
}

// The panel is no part of the open chain: it holds no pause and the driver frees it after one
// frame.
Menu* info_panel_begin()
{
    Menu* const panel = new (std::nothrow) Menu;
    if (panel == nullptr)
        alloc_failed("interface_menus", __LINE__);
    panel->style = info_panel_style;
    return panel;
}

// A data row, taken as written; "-" is a separator.
void info_row(Menu* panel, const char* text)
{
    // Only a text that is exactly "-" becomes a separator; "-5" or "--" is still an ordinary row.
    if (text[0] == '-' && text[1] == '\0')
        menu_add_item(panel, menu_item_separator, "");
    else
        menu_add_item(panel, menu_item_text, text, 0, true);
}

template <typename... Values>
void info_row_format(Menu* panel, const char* format, Values... values)
{
    // Rows are cut at 159 characters. The finished line passes through info_row, so a line that
    // comes out as just "-" would turn into a separator.
    char line[info_line_size];
    std::snprintf(line, sizeof line, format, values...);
    info_row(panel, line);
}

void info_panel_show(Menu* panel, int x, int y)
{
    // The layout comes after all rows are added, since it places what the panel holds at that
    // moment. The last argument is the lowest screen line.
    menu_layout_vertical(panel, x, y, screen_height - 1);
    one_frame_menu = panel;
}

const char* info_name(const dynamic* object)
{
    // Returns an empty string and never null, so callers can pass the result straight to a "%s"
    // format.
    const char* const name = object != nullptr ? object_display_name(object) : nullptr;
    return name != nullptr ? name : "";
}

// The class label of a support craft by its slot, or null.
const char* info_class_label(int slot)
{
    // The remainder gives the index within the kind: with sixteen craft per kind, lamp 68 is slot
    // 17, and 16 % 16 gives shuttle 0. Slot 0 must not be passed, because the command craft has no
    // label here and its index would be negative.
    const int index = (slot - craft_first_fighter_slot) % craft_per_kind;
    if (slot >= craft_first_fighter_slot && slot < craft_first_shuttle_slot)
        return fighter_class_label(index);
    if (slot >= craft_first_shuttle_slot && slot < craft_first_atv_slot)
        return shuttle_class_label(index);
    return atv_class_label(index);
}

// A support craft slot below the number of such craft the player's class lists.
bool info_slot_listed(int slot)
{
    const AssetClass* const asset = player_asset_class();
    if (asset == nullptr)
        return false;
    const int index = craft_slot_index_in_kind(slot);
    // Every kind other than 1 and 2 is measured against the vehicle count, so the caller has to
    // exclude the command craft in slot 0 beforehand.
    switch (craft_slot_kind(slot)) {
    case 1: return index < asset->fighterClassCount();
    case 2: return index < asset->shuttleClassCount();
    default: return index < asset->vehicleClassCount();
    }
}

const char* info_on_off(bool on)
{
    return on ? "On" : "Off";
}

double info_distance(const vec3d& a, const vec3d& b)
{
    vec3d apart;
    return vec3d_length(vec3d_sub(apart, a, b));
}

void info_range_row(Menu* panel, const char* label, double distance)
{
    char range[info_line_size];
    format_range(range, sizeof range, label, static_cast<float>(distance));
    info_row(panel, range);
}

// The waypoint the craft heads for, when its set has one in the craft's region; false otherwise.
bool info_waypoint_range(Menu* panel, dynamic& craft)
{
    waypoint_set* const set = craft.waypoint_set();
    if (set == nullptr)
        return false;
    // active holds the index before the one the craft heads for. Indexes count from 0 while the
    // label counts from 1, so active 1 gives next 2 and the text "#3".
    const int next = set->active + 1;
    // A waypoint in another region is rejected, because its distance from the craft would mean
    // nothing there.
    if (!set->used(next) || waypoint_set_region(*set, next) != craft.region)
        return false;
    char label[info_line_size];
    std::snprintf(label, sizeof label, "%s #%d, %s:", text_lookup("TT_WAYPOINT"), next + 1,
                  text_lookup("TT_WAYPOINT_RNG"));
    info_range_row(panel, label, info_distance(set->position_of(craft, next), craft.pos));
    return true;
}

// The beam's hold: off, locked on an object that names this craft its holder, or still seeking.
const char* info_tractor_state(const dynamic& craft)
{
    if (craft.towing == nullptr)
        return "OFF";
    return craft.towing->towed_by == &craft ? "Locked" : "Seeking";
}

// The cloak's time left as minutes and seconds while it cloaks or is cloaked; the colon blinks,
// and in the last ten seconds the whole field does.
void info_cloak_time(char* out, size_t size, const dynamic& craft, const craft_control& control)
{
    if (craft.cloak != info_cloak_engaging && craft.cloak != info_cloak_engaged) {
        std::snprintf(out, size, "--:--");
        return;
    }
    const int held = gamer != nullptr ? gamer->itemCount(info_cloak_item) : 0;
    // Stored items and the running time add up: 2 items with 3500 ms give 12000 + 3500 = 15500 ms,
    // or 15 whole seconds, shown as 00:15. A negative sum counts as 0.
    const int seconds = std::max(held * info_cloak_charge_ms + control.cloak_time_ms, 0) / 1000;
    // Below ten seconds one half of the blink shows an empty field and the other half shows the
    // digits.
    if (seconds < info_cloak_warning_s && blink_on == 0) {
        out[0] = '\0';
        return;
    }
    std::snprintf(out, size, "%02d%c%02d", seconds / 60, blink_on != 0 ? ' ' : ':', seconds % 60);
}

void info_mount(int mount)
{
    const int item = player_craft->weapon_item_or_none(mount);
    // The item number indexes item_defs, so anything outside the table is reported as an empty
    // mount before the name is read.
    if (item == no_item || item < 0 || item >= item_def_count || item_defs == nullptr) {
        info_text(text_lookup("HUD_WEP_EMPTY"), hotbar_info_empty_colour);
        return;
    }
    char line[info_line_size];
    // snprintf returns the length the full text would have had, which can exceed the buffer. That
    // is why each later append first compares used with the line size.
    int used = std::snprintf(line, sizeof line, " %s", item_defs[item].name);
    const craft_control* const control = craft_control_of(player_craft);
    if (control != nullptr && control->is_command_craft != 0 && control->mtd_states != nullptr) {
        // The search starts at record 1, leaving out record 0, and stops at the first record that
        // has this mount on a target. The line then reads like " name -> target ".
        for (int i = 1; i < mtd_states_command_craft && used < info_line_size; ++i) {
            const lock_record& record = control->mtd_states[i];
            if (record.weapon_slot == mount && record.target != nullptr) {
                used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " -> %s",
                                      info_name(record.target));
                break;
            }
        }
    }
    // One space and the terminator must still fit: with used at 158 they take the last two bytes,
    // and at 159 the space is left out.
    if (used < info_line_size - 1)
        std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " ");
    info_text(line, hotbar_info_colour_shown);
}

const char* info_probe_program(const probe_slot& slot)
{
    switch (slot.silent) {
    case 0: return text_lookup("HUD_P_NORMAL");
    case 1: return text_lookup("HUD_P_SILENT");
    default: return text_lookup("HUD_STAT_UNKNOWN");
    }
}

void info_probe_panel(const probe_slot& slot, const char* label)
{
    // The caller must have checked that the slot has an object; it is dereferenced below without a
    // test.
    dynamic* const probe = slot.object;
    Menu* const panel = info_panel_begin();
    info_row(panel, label);
    info_row(panel, "-");
    info_row_format(panel, "%s: %s", text_lookup("HUD_P_STATUS"), probe_state_text(slot));
    // Both the region and its display name can be null, and either case leaves the location blank.
    const char* const where = probe->region != nullptr ? region_display_name(probe->region->name) : "";
    info_row_format(panel, "%s: %s", text_lookup("HUD_CUR_LOCATION"), where != nullptr ? where : "");
    info_row_format(panel, "SHE:%d HUL:%d INT:%d", probe->shield, probe->hull, probe->integrity);
    if (probe->orbit_body != nullptr)
        info_row_format(panel, "%s: %s", text_lookup("HUD_P_PLANET2"), text_lookup("HUD_P_PLANET1"));
    info_row_format(panel, "%s: %s", text_lookup("HUD_P_PROGRAM"), info_probe_program(slot));
    if (dynamic* const goal = probe->get_goal())
        info_row_format(panel, "%s: %s", text_lookup("HUD_CUR_TARGET"), info_name(goal));
    // The field cleared at each launch counts the probe's jumps.
    info_row_format(panel, "%s: %d/%d", text_lookup("HUD_P_JUMPS"), slot.launch_word, slot.range());
    info_panel_show(panel, menu_anchor_x, menu_anchor_y);
}

void info_probe(int index)
{
    // Probes are read from the command craft in slot 0, whichever craft the player is in.
    const probe_slot& slot = craft_slots[0].probe_slots[index];
    char label[96];
    probe_label(label, index);
    if (slot.state == PROBE_READY) {
        char line[info_line_size];
        std::snprintf(line, sizeof line, " %s ", label);
        info_text(line, hotbar_info_colour_shown);
    } else if (slot.state == PROBE_NONE) {
        info_text(text_lookup("HUD_WEP_EMPTY"), hotbar_info_empty_colour);
    } else if (slot.object != nullptr && one_frame_menu == nullptr) {
        info_probe_panel(slot, label);
    }
}

int info_loaded_weapons(const dynamic& craft)
{
    int loaded = 0;
    for (int i = 0; i < info_loadout_size; ++i) {
        // Both a negative number and no_item mean an empty mount, so only real items among the
        // first ten mounts are counted.
        const int item = craft.weapon_item(i);
        loaded += item >= 0 && item != no_item ? 1 : 0;
    }
    return loaded;
}

int info_cargo_total(const dynamic& craft)
{
    int total = 0;
    for (int item = 0; item < item_def_count; ++item)
        total += craft.cargo_count(item);
    return total;
}

// A fighter's pilot or co-pilot in its cockpit: name, ailment, health, skill and, for a pilot of
// the crew, his kills and dogfighting and bombing ratings.
void info_cockpit_row(Menu* panel, const char* key, int16_t seat)
{
    // gamer is used without a test here; info_craft_header returns before this call when it is
    // null.
    const PERSON_CLASS* const person = seat != info_nobody_aboard ? gamer->pilotPerson(seat) : nullptr;
    if (person == nullptr)
        return;
    // The cast gives null for a person who is not of the pilot class. Kills and both ratings then
    // show as 0, while health and skill still come from the person.
    const auto* const pilot = dynamic_cast<const PILOT_CLASS*>(person);
    info_row_format(panel, "%s\t%s\tFF:%d LF:%d AI:%d CK:%d DF:%d BA:%d", text_lookup(key), person->nameBuffer(),
                    person->getAilment(), person->getHealth(), person->skill, pilot != nullptr ? pilot->kills : 0,
                    pilot != nullptr ? pilot->ratingDF : 0, pilot != nullptr ? pilot->ratingBA : 0);
}

// The people seated in a shuttle or ground vehicle who stay with it when its away team leaves.
int info_personnel(const dynamic& craft)
{
    const bool shuttle = craft.is_shuttle_slot();
    const int n = craft_slot_index_in_kind(craft.slot);
    const int seats = shuttle ? info_shuttle_seats : info_vehicle_seats;
    // Each shuttle and vehicle has its own room number, counted from the first of its kind, so
    // shuttle 2 is room_first_shuttle + 2.
    const int room = (shuttle ? room_first_shuttle : room_first_vehicle) + n;
    const craft_control& roster = craft_slots[craft.slot];
    int count = 0;
    for (int seat = 0; seat < seats; ++seat) {
        // A seat holds a crew position and not a person. It has to be resolved through crewMember,
        // which is skipped for an empty seat.
        const int pos = shuttle ? gamer->shuttleOccupant(n, seat) : gamer->vehicleOccupant(n, seat);
        const PERSON_CLASS* const person = pos != info_nobody_aboard ? gamer->crewMember(pos) : nullptr;
        if (person == nullptr)
            continue;
        const bool here = person->getCurrentLocationId() == room;
        const bool listed = away_team_has(roster, pos);
        // The two kinds differ for someone seated whose current location is elsewhere: a shuttle
        // does not count that person, a ground vehicle does. Someone who is present and on the
        // away team is left out in both.
        count += (shuttle ? here && !listed : !here || !listed) ? 1 : 0;
    }
    return count;
}

void info_craft_header(Menu* panel, dynamic& craft)
{
    const char* const status = text_lookup("TT_STATUS");
    // The command craft takes its class name from the player's asset class and has no crew or
    // cargo rows, so it returns early. The other craft take their label from their slot.
    if (craft.is_command_craft()) {
        const AssetClass* const asset = player_asset_class();
        info_row_format(panel, "%s %s (%s) %s", text_lookup("TT_CC"), info_name(&craft),
                        asset != nullptr ? asset->className() : "", status);
        info_row(panel, "-");
        return;
    }
    const char* const label = info_class_label(craft.slot);
    info_row_format(panel, "%s (%s) %s", info_name(&craft), label != nullptr ? label : "", status);
    info_row(panel, "-");
    // Without a gamer there are no seats to read, so the header ends after the title and its
    // separator.
    if (gamer == nullptr)
        return;
    if (craft.is_fighter_slot()) {
        const int n = craft.slot - craft_first_fighter_slot;
        info_cockpit_row(panel, "TT_PILOT", gamer->fcPilotAboard(n));
        info_cockpit_row(panel, "TT_CO_PILOT", gamer->fcCopilotAboard(n));
        info_row_format(panel, "%s\t%d", text_lookup("TT_WEAPONS"), info_loaded_weapons(craft));
    } else {
        info_row_format(panel, "%s: %d", text_lookup("TT_PERSONNEL"), info_personnel(craft));
        info_row_format(panel, "%s: %d", text_lookup("TT_CARGO"), info_cargo_total(craft));
    }
    info_row(panel, "-");
}

// The absolute forward component of the velocity in the craft's own frame.
int info_forward_speed(const dynamic& craft)
{
    // Column 0 of the rotation is the craft's forward axis, and the dot product gives the speed
    // along it. Sideways drift adds nothing, and flying backwards at 30 also shows as 30.
    const auto& r = craft.orient.rotation;
    const double forward = craft.vel.x * r[0][0] + craft.vel.y * r[1][0] + craft.vel.z * r[2][0];
    return static_cast<int>(std::fabs(forward));
}

void info_craft_flight(Menu* panel, dynamic& craft)
{
    const char* const where = craft.region != nullptr ? region_display_name(craft.region->name) : nullptr;
    info_row_format(panel, "%s:\t%s", text_lookup("TT_LOCATION"), where != nullptr ? where : "");
    info_row_format(panel, "SHE:%d \tHUL:%d \tINT:%d", craft.shield, craft.hull, craft.integrity);
    const int heading = view_heading(craft.orient);
    // Altitude exists only in a region with a surface; elsewhere dashes keep the row's columns the
    // same.
    if (craft.region != nullptr && craft.region->surface_kind != 0) {
        char altitude[32];
        craft.altitude_text(altitude, sizeof altitude, false, false, false);
        info_row_format(panel, "Hdg:%03d \tSpd:%d \tAlt:%s", heading, info_forward_speed(craft), altitude);
    } else {
        info_row_format(panel, "Hdg:%03d \tSpd:%d \tAlt:------", heading, info_forward_speed(craft));
    }
}

void info_craft_orders(Menu* panel, dynamic& craft)
{
    info_row_format(panel, "%s:\t%s", text_lookup("TT_ORDERS"), craft.order_name());
    if (craft.order_target != nullptr)
        info_row_format(panel, "%s:\t%s", text_lookup("TT_OBJECTIVE"), info_name(craft.order_target));
    if (craft.leader != nullptr)
        info_row_format(panel, "%s:\t%s", text_lookup("TT_LEADER"), info_name(craft.leader));
    info_row_format(panel, "%s:\t%s", text_lookup("TT_MANEUVER"), craft.ai_state_name());
    // The movement mode is a diagnostic row, added only while the debug log is open.
    if (debug_log != nullptr)
        info_row_format(panel, "%s:\t%s", text_lookup("TT_STATE"), craft.movement_mode_name());
    // A waypoint range takes the place of the goal and destination rows, so the panel shows a
    // single range.
    if (info_waypoint_range(panel, craft))
        return;
    dynamic* const goal = craft.get_goal();
    // A craft can be its own goal, and a range to itself would say nothing.
    if (goal != nullptr && goal != &craft) {
        char label[info_line_size];
        std::snprintf(label, sizeof label, "%s %s:", text_lookup("TT_RANGE_TO"), info_name(goal));
        // Both radii are taken off to give the gap between the hulls: centres 1000 apart with
        // radii 50 and 150 show 800.
        info_range_row(panel, label, info_distance(goal->pos, craft.pos) - craft.radius - goal->radius);
    }
    // The target gets a row of its own only when it is not the goal already named in the range
    // row.
    if (craft.target != nullptr && craft.target != goal)
        info_row_format(panel, "%s: %s", text_lookup("TT_DESTINATION"), info_name(craft.target));
}

// The command craft's systems: reactors and engine, weapons, disruptor and beam, cloak and drive.
void info_command_craft_systems(Menu* panel, const dynamic& craft, const craft_control& control)
{
    info_row(panel, "-");
    const int engine = gamer != nullptr ? ship_system_health(gamer->systems[info_engine_system]) : 0;
    info_row_format(panel, "SRE: %03d%%\tNRE: %03d%%\tEngine: %03d%%", control.solar_input,
                    gamer != nullptr ? gamer->reactorPower() : 0, engine);
    // The charge is shown as a share of 30000, so 15000 reads as 050%.
    info_row_format(panel, "WEA: %s\tPTA: %s\tIOD: %03d%%", info_on_off(control.weapons_armed),
                    info_on_off(control.turret_auto), muldiv(control.weapon_charge, 100, info_full_iod_charge));
    char cloak[16];
    info_cloak_time(cloak, sizeof cloak, craft, control);
    info_row_format(panel, "EMD: %s\tTRB: %s\tCloak: %s", info_on_off((craft.coll_flags & info_emd_flag) != 0),
                    info_tractor_state(craft), cloak);
    // jump_recharge counts down to ready: 15000 ms left of 60000 is 25 percent, shown as 075%. A
    // type with a recharge time of 0 counts as fully ready, which also avoids dividing by zero.
    const int recharge = craft.objdef != nullptr ? craft.objdef->jump_recharge_ms : 0;
    const int hyperjump = recharge != 0 ? 100 - muldiv(craft.jump_recharge, 100, recharge) : 100;
    info_row_format(panel, "HJ: %03d%%\tSpd: %04d\t ", hyperjump, control.throttle);
}

void info_craft_panel(const hotbar_button& row, dynamic& craft)
{
    Menu* const panel = info_panel_begin();
    info_craft_header(panel, craft);
    // One slot record serves both as the flight object and as the control block, so indexing by
    // the craft's slot gives the controls of this same craft.
    const craft_control& control = craft_slots[craft.slot];
    if (craft.is_command_craft()) {
        info_row_format(panel, "A/P: %s\t \tCONTROL: %s ", (control.autopilot & 1) != 0 ? "ON" : "OFF",
                        (control.autopilot & 2) != 0 ? "AI" : "DIRECT");
    }
    info_craft_flight(panel, craft);
    info_craft_orders(panel, craft);
    if (craft.is_command_craft())
        info_command_craft_systems(panel, craft, control);
    // Table rows use 640 x 480 layout units and must be scaled to the screen: x1 of 105 less 5 is
    // 100, which becomes 200 on a screen 1280 wide. The panel therefore hangs from the lamp and
    // does not follow the pointer.
    const int x = fmuldiv(static_cast<float>(row.x1 - 5), static_cast<float>(screen_width), 640.0f);
    const int y = fmuldiv(static_cast<float>(row.y1 + row.height), static_cast<float>(screen_height), 480.0f);
    info_panel_show(panel, x, y);
}

void info_craft(const hotbar_button& row)
{
    const int slot = row.id - info_first_craft_id;
    dynamic& craft = craft_slots[slot];
    const craft_control& control = craft_slots[slot];
    // Only a deployed craft has a state worth a panel. If this frame already has one, nothing is
    // written, not even the short text.
    if (control.deploy_state != 0) {
        if (one_frame_menu == nullptr)
            info_craft_panel(row, craft);
        return;
    }
    // The slot > 0 test comes first because neither helper handles the command craft. An
    // undeployed command craft, or a slot beyond the class's list, is shown as empty.
    const char* const label = slot > 0 && info_slot_listed(slot) ? info_class_label(slot) : nullptr;
    if (label == nullptr) {
        info_text(text_lookup("TT_EMPTY"), hotbar_info_empty_colour);
        return;
    }
    char line[info_line_size];
    std::snprintf(line, sizeof line, " %s ", label);
    info_text(line, hotbar_info_colour_shown);
}

}  // namespace

void hotbar_row_information(const hotbar_button& row)
{
    // The helpers below use the player's craft and the slot array without testing them again, so
    // both must exist here. An id outside the three ranges leaves the information text as it was.
    if (player_craft == nullptr || craft_slots == nullptr)
        return;
    if (row.id >= info_first_craft_id && row.id <= info_last_craft_id)
        info_craft(row);
    else if (row.id >= info_first_mount_id && row.id <= info_last_mount_id)
        info_mount(row.id - info_first_mount_id);
    else if (row.id >= info_first_probe_id && row.id <= info_last_probe_id)
        info_probe(row.id - info_first_probe_id);
}
