#include "menus/hotbar_info.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <new>

#include "core/asset_manager.h"
#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/item_defs.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "hud/hud_helpers.h"
#include "hud/view_labels.h"
#include "menus/craft_menus.h"
#include "menus/hotbar.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "world/item_models.h"
#include "world/launch_readiness.h"
#include "world/probe_slot.h"
#include "world/region_names.h"

namespace {

constexpr int info_first_craft_id = 51;
constexpr int info_last_craft_id = 99;
constexpr int info_first_mount_id = 110;
constexpr int info_last_mount_id = 139;
constexpr int info_first_probe_id = 140;
constexpr int info_last_probe_id = 149;
constexpr uint32_t info_panel_style = 1;
constexpr int info_line_size = 160;
constexpr int info_loadout_size = 10;

void info_text(const char* text, uint32_t colour)
{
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
    if (text[0] == '-' && text[1] == '\0')
        menu_add_item(panel, menu_item_separator, "");
    else
        menu_add_item(panel, menu_item_text, text, 0, true);
}

template <typename... Values>
void info_row_format(Menu* panel, const char* format, Values... values)
{
    char line[info_line_size];
    std::snprintf(line, sizeof line, format, values...);
    info_row(panel, line);
}

void info_panel_show(Menu* panel, int x, int y)
{
    menu_layout_vertical(panel, x, y, screen_height - 1);
    one_frame_menu = panel;
}

const char* info_name(const dynamic* object)
{
    const char* const name = object != nullptr ? object_display_name(object) : nullptr;
    return name != nullptr ? name : "";
}

// The class label of a support craft by its slot, or null.
const char* info_class_label(int slot)
{
    const int index = (slot - craft_first_fighter_slot) % craft_per_kind;
    if (slot >= craft_first_fighter_slot && slot < craft_first_shuttle_slot)
        return fighter_class_label(index);
    if (slot >= craft_first_shuttle_slot && slot < craft_first_atv_slot)
        return shuttle_class_label(index);
    return atv_class_label(index);
}

void info_mount(int mount)
{
    const int item = player_craft->weapon_item_or_none(mount);
    if (item == no_item || item < 0 || item >= item_def_count || item_defs == nullptr) {
        info_text(text_lookup("HUD_WEP_EMPTY"), hotbar_info_empty_colour);
        return;
    }
    char line[info_line_size];
    int used = std::snprintf(line, sizeof line, " %s", item_defs[item].name);
    const craft_control* const control = craft_control_of(player_craft);
    if (control != nullptr && control->is_command_craft != 0 && control->mtd_states != nullptr) {
        for (int i = 1; i < mtd_states_command_craft && used < info_line_size; ++i) {
            const lock_record& record = control->mtd_states[i];
            if (record.weapon_slot == mount && record.target != nullptr) {
                used += std::snprintf(line + used, sizeof line - static_cast<size_t>(used), " -> %s",
                                      info_name(record.target));
                break;
            }
        }
    }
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
    dynamic* const probe = slot.object;
    Menu* const panel = info_panel_begin();
    info_row(panel, label);
    info_row(panel, "-");
    info_row_format(panel, "%s: %s", text_lookup("HUD_P_STATUS"), probe_state_text(slot));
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

void info_craft_header(Menu* panel, dynamic& craft)
{
    const char* const status = text_lookup("TT_STATUS");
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
    if (craft.is_fighter_slot()) {
        info_row_format(panel, "%s\t%d", text_lookup("TT_WEAPONS"), info_loaded_weapons(craft));
        info_row(panel, "-");
    } else {
        info_row_format(panel, "%s: %d", text_lookup("TT_CARGO"), info_cargo_total(craft));
        info_row(panel, "-");
    }
}

// The absolute forward component of the velocity in the craft's own frame.
int info_forward_speed(const dynamic& craft)
{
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
    if (debug_log != nullptr)
        info_row_format(panel, "%s:\t%s", text_lookup("TT_STATE"), craft.movement_mode_name());
    dynamic* const goal = craft.get_goal();
    if (goal != nullptr && goal != &craft) {
        char range[info_line_size];
        char label[info_line_size];
        std::snprintf(label, sizeof label, "%s %s:", text_lookup("TT_RANGE_TO"), info_name(goal));
        const double dx = goal->pos.x - craft.pos.x;
        const double dy = goal->pos.y - craft.pos.y;
        const double dz = goal->pos.z - craft.pos.z;
        const double apart = std::sqrt(dx * dx + dy * dy + dz * dz) - craft.radius - goal->radius;
        format_range(range, sizeof range, label, static_cast<float>(apart));
        info_row(panel, range);
    }
    if (craft.target != nullptr && craft.target != goal)
        info_row_format(panel, "%s: %s", text_lookup("TT_DESTINATION"), info_name(craft.target));
}

void info_craft_panel(const hotbar_button& row, dynamic& craft)
{
    Menu* const panel = info_panel_begin();
    info_craft_header(panel, craft);
    if (craft.is_command_craft()) {
        const craft_control& control = craft_slots[0];
        info_row_format(panel, "A/P: %s\t \tCONTROL: %s ", (control.autopilot & 1) != 0 ? "ON" : "OFF",
                        (control.autopilot & 2) != 0 ? "AI" : "DIRECT");
    }
    info_craft_flight(panel, craft);
    info_craft_orders(panel, craft);
    const int x = fmuldiv(static_cast<float>(row.x1 - 5), static_cast<float>(screen_width), 640.0f);
    const int y = fmuldiv(static_cast<float>(row.y1 + row.height), static_cast<float>(screen_height), 480.0f);
    info_panel_show(panel, x, y);
}

void info_craft(const hotbar_button& row)
{
    const int slot = row.id - info_first_craft_id;
    dynamic& craft = craft_slots[slot];
    const craft_control& control = craft_slots[slot];
    if (control.deploy_state != 0) {
        if (one_frame_menu == nullptr)
            info_craft_panel(row, craft);
        return;
    }
    const char* const label = slot > 0 ? info_class_label(slot) : nullptr;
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
    if (player_craft == nullptr || craft_slots == nullptr)
        return;
    if (row.id >= info_first_craft_id && row.id <= info_last_craft_id)
        info_craft(row);
    else if (row.id >= info_first_mount_id && row.id <= info_last_mount_id)
        info_mount(row.id - info_first_mount_id);
    else if (row.id >= info_first_probe_id && row.id <= info_last_probe_id)
        info_probe(row.id - info_first_probe_id);
}
