// The hot-button bar's frame: which row lies under the pointer, when its tool-tip is due, and the
// press that goes to the open menus or to the row.
#include "menus/hotbar.h"

#include "core/asset_manager.h"
#include "core/command_switches.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "draw/camera_view.h"
#include "menus/hotbar_actions.h"
#include "menus/hotbar_map_panel.h"
#include "menus/hotbar_previews.h"
#include "menus/menu_orders.h"
#include "menus/menu_service.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/jump_readiness.h"
#include "ship/player_frame.h"
#include "world/command_state.h"

uint8_t hud_panel_requests[hud_request_count] = {};
int32_t hotbar_buttons = 0;
int32_t hotbar_prev_buttons = 0;
int32_t hotbar_last_mouse_x = 0;
int32_t hotbar_last_mouse_y = 0;
int32_t hotbar_tooltip_timer = 0;
const hotbar_button* hotbar_hint_row = nullptr;
char hotbar_info_text[hotbar_info_text_size] = {};
int32_t hotbar_info_x = 0;
int32_t hotbar_info_y = 0;
uint32_t hotbar_info_colour = 0;
int32_t menu_vehicle_kind = 0;
dynamic* menu_craft = nullptr;
int32_t menu_craft_index = 0;

namespace {

// The mask bits that only name a HUD panel, or nothing.
constexpr uint32_t bar_naming_bits = 0x1 | 0x2 | 0x4 | 0x1000000;
constexpr int32_t bar_left_button = 1;
constexpr int bar_commander = 0;
constexpr int32_t bar_type_carrier_launched = 0x20;
// The hyperspace button, usable only while the drive can jump.
constexpr int bar_hyperspace_id = 157;
// The fleet orders button, which the debug log opens whatever its conditions.
constexpr int bar_fleet_id = 151;

// HUD group bits of craft_control::hud_options that the lamp kinds need expanded.
constexpr uint8_t bar_group_fighters = 0x1;
constexpr uint8_t bar_group_shuttles = 0x2;
constexpr uint8_t bar_group_vehicles = 0x4;
constexpr uint8_t bar_group_probes = 0x8;
constexpr uint8_t bar_group_weapons = 0x10;

// A person on foot has none of these four flags set, so rows that carry mask bit 0x8, 0x10 or 0x20
// are unusable there.
bool bar_flies_or_drives(const craft_control& control)
{
    return control.is_command_craft != 0 || control.is_fighter != 0 || control.is_shuttle != 0 ||
           control.is_atv != 0;
}

bool bar_command_craft_in_play()
{
    // Slot 0 holds the command craft. The array test comes first because the slots may not exist
    // yet, and then the condition simply fails.
    return craft_slots != nullptr && craft_slots[0].is_deployed();
}

bool bar_type_flag(const dynamic& craft, int32_t flag)
{
    // A craft without a type record counts as not having the flag, so the row that needs it stays
    // unusable.
    const ::objdef* const type = craft.type_record();
    return type != nullptr && (type->flags & flag) != 0;
}

// One condition bit of a row's mask for the player's craft.
bool bar_condition(uint32_t bit, dynamic* craft, const craft_control* control, const AssetClass* asset)
{
    // Each case answers for a single bit. Conditions about the craft, its controls or the asset
    // class test the pointer first, so with no player craft they fail instead of dereferencing
    // null.
    switch (bit) {
    case 0x8:
    case 0x10:
    case 0x20: return control != nullptr && bar_flies_or_drives(*control);
    case 0x40: return cheats_enabled != 0;
    case 0x80: return player_career() == bar_commander;
    case 0x200: return craft != nullptr && craft->shield_max != 0;
    case 0x400: return bar_command_craft_in_play();
    case 0x800: return craft != nullptr && craft->has_cloak();
    case 0x1000: return craft != nullptr && craft->primary_weapon_ready();
    case 0x2000: return craft != nullptr && craft->has_gun();
    case 0x4000: return craft != nullptr && craft->has_turrets();
    case 0x8000: return craft != nullptr && craft->has_missile_system();
    case 0x200000: return asset != nullptr && asset->fighterClassCount() != 0;
    case 0x400000: return asset != nullptr && asset->shuttleClassCount() != 0;
    case 0x800000: return asset != nullptr && asset->vehicleClassCount() != 0;
    case 0x2000000: return craft != nullptr && bar_type_flag(*craft, bar_type_carrier_launched);
    case 0x4000000: return craft != nullptr && craft->has_mine_system();
    case 0x8000000: return craft != nullptr && craft->slot_has_cargo_bay();
    // The tactical map's panel and its pages.
    default: return hotbar_map_panel_condition(bit);
    }
}

bool bar_mask_holds(uint32_t mask)
{
    // Bits that only name a panel are removed before testing. A mask of 0x201 leaves 0x200, so
    // only the shield condition decides, while a mask of 0x1 leaves nothing and the row passes.
    const uint32_t conditions = mask & ~bar_naming_bits;
    if (conditions == 0)
        return true;
    dynamic* const craft = player_craft;
    const craft_control* const control = craft_control_of(craft);
    const AssetClass* const asset = player_asset_class();
    // The unsigned bit becomes 0 after 0x80000000 is shifted out, which ends the loop. The bits
    // combine as AND: the first failing condition rejects the row.
    for (uint32_t bit = 1; bit != 0; bit <<= 1) {
        if ((conditions & bit) != 0 && !bar_condition(bit, craft, control, asset))
            return false;
    }
    return true;
}

bool bar_group_open(uint8_t group)
{
    // No player craft means every group is closed, which hides all lamps and mounts that depend on
    // one.
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && (control->hud_options & group) != 0;
}

// A slot lamp: its group expanded and the slot among those the asset class lists.
bool bar_slot_lamp_passes(uint8_t group, int index, int listed)
{
    // The index counts from 0 within its kind, so fighter lamp 54 has index 2 and passes only when
    // the class lists at least three fighters.
    return bar_group_open(group) && index < listed;
}

// This check comes on top of the mask: a lamp may satisfy its mask and still be unusable because
// its group is collapsed. Kinds without a case, the display panels among them, have no further
// test.
bool bar_kind_passes(const hotbar_button& row)
{
    const AssetClass* const asset = player_asset_class();
    switch (row.kind) {
    case hotbar_kind_mount: return bar_group_open(bar_group_weapons);
    // Mine mounts follow the mine grid switch, which button 155 flips, and not the weapons group
    // that opens the other mounts.
    case hotbar_kind_mine_mount: {
        const craft_control* const control = craft_control_of(player_craft);
        return control != nullptr && control->show_mine_grid != 0;
    }
    case hotbar_kind_fighter_lamp:
        return bar_slot_lamp_passes(bar_group_fighters, row.id - 52, asset != nullptr ? asset->fighterClassCount() : 0);
    case hotbar_kind_shuttle_lamp:
        return bar_slot_lamp_passes(bar_group_shuttles, row.id - 68, asset != nullptr ? asset->shuttleClassCount() : 0);
    case hotbar_kind_vehicle_lamp:
        return bar_slot_lamp_passes(bar_group_vehicles, row.id - 84, asset != nullptr ? asset->vehicleClassCount() : 0);
    case hotbar_kind_probe_lamp: return bar_group_open(bar_group_probes);
    default: return true;
    }
}

// The table of the player's vehicle; sets the vehicle kind and the menus' craft with it.
const hotbar_button* bar_choose_table()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return nullptr;
    // The menus act for the player's own craft by default. A click on a craft lamp redirects
    // menu_craft afterwards, and this does not overwrite it while a menu is open, because
    // hotbar_update calls this function only with no open menus.
    menu_craft = player_craft;
    if (control->is_command_craft != 0)
        menu_vehicle_kind = 0;
    else if (control->is_fighter != 0)
        menu_vehicle_kind = 1;
    else if (control->is_shuttle != 0)
        menu_vehicle_kind = 2;
    else if (control->is_atv != 0)
        menu_vehicle_kind = 3;
    else
        menu_vehicle_kind = 4;
    // The map replaces the table but not the vehicle kind, which has already been set above and
    // stays valid for the menus.
    if (view_mode == view_mode_tactical_map)
        return hotbar_main_table();
    return menu_vehicle_kind == 4 ? hotbar_on_foot_table() : hotbar_select_table();
}

void bar_note_pointer(int x, int y)
{
    // Any movement restarts the full delay, so a tool-tip needs a pointer at rest.
    if (x != hotbar_last_mouse_x || y != hotbar_last_mouse_y)
        hotbar_tooltip_timer = hotbar_tooltip_delay_ms;
    hotbar_last_mouse_x = x;
    hotbar_last_mouse_y = y;
    // The timer stops at 0 instead of going negative, since bar_hint_due tests for exactly 0. With
    // 16 ms frames it runs 500, 484, 468 and so on, and a remainder of 4 becomes 0.
    hotbar_tooltip_timer = hotbar_tooltip_timer > frame_ms ? hotbar_tooltip_timer - frame_ms : 0;
}

bool bar_has_text(const hotbar_button& row)
{
    return row.text != nullptr && row.text[0] != '\0';
}

// The display panels name their row at once (their contacts' labels); the other rows after the
// pointer has rested.
bool bar_hint_due(const hotbar_button& row)
{
    if (row.kind == hotbar_kind_navigation_panel || row.kind == hotbar_kind_target_panel)
        return true;
    return hotbar_tooltip_timer == 0 && bar_has_text(row);
}

void bar_hover(const hotbar_button& row)
{
    // The text is emptied before the row is asked for its information, so a row that supplies none
    // does not show the text of the row hovered before it.
    hotbar_info_text[0] = '\0';
    hotbar_hover_info(row);
    if (row.id == hotbar_commlink_id)
        comm_window_highlight = true;
    if (bar_hint_due(row))
        hotbar_hint_row = &row;
}

}  // namespace

bool hotbar_row_usable(const hotbar_button& row)
{
    // An open debug log replaces only the mask test of the fleet button; the kind test below still
    // applies to it.
    const bool conditions = bar_mask_holds(row.mask) || (row.id == bar_fleet_id && debug_log != nullptr);
    return conditions && bar_kind_passes(row) && (row.id != bar_hyperspace_id || cc_hyperjump_ready(player_craft));
}

const hotbar_button* hotbar_row_at(const hotbar_button* table, int x, int y)
{
    if (table == nullptr)
        return nullptr;
    // The loop has no length to go by and relies on the closing row of kind hotbar_kind_end. Where
    // rectangles overlap, the earlier row wins, but an unusable row is passed over and does not
    // block a usable one behind it.
    for (const hotbar_button* row = table; row->kind != hotbar_kind_end; ++row) {
        if (menu_button_hit(*row, x, y) && hotbar_row_usable(*row))
            return row;
    }
    return nullptr;
}

void hotbar_update()
{
    if (comm_panel_mode != 0)
        return;
    menu_zoom_back = 0;
    const UiWindowState pointer = menu_pointer();
    // The anchor starts at the pointer, where the information text is placed. hotbar_click moves
    // it beside the row before a menu opens, so this has to run before the click is handled.
    menu_anchor_x = pointer.mouse_x;
    menu_anchor_y = pointer.mouse_y;
    bar_note_pointer(pointer.mouse_x, pointer.mouse_y);
    hotbar_buttons = pointer.mouse_buttons;
    const hotbar_button* row = nullptr;
    // Rows are looked up only while no menu is open. Otherwise row stays null for the whole frame,
    // so a press that closes the menus cannot also click the button underneath.
    if (open_menus == nullptr)
        row = hotbar_row_at(bar_choose_table(), pointer.mouse_x, pointer.mouse_y);
    // When menu_press returns false the whole chain is closed and the frame ends here. The buttons
    // are stored first, so that the same press, still held in the next frame, is not taken for a
    // fresh one.
    if (open_menus != nullptr &&
        !menu_press(open_menus, pointer.mouse_x, pointer.mouse_y, hotbar_buttons, hotbar_prev_buttons)) {
        menu_close_all();
        hotbar_prev_buttons = hotbar_buttons;
        return;
    }
    // Buttons going from 0 to 1 make a fresh press; 1 followed by 1 is a held button and does not
    // repeat the click.
    const bool fresh_press = (hotbar_buttons & bar_left_button) != 0 && hotbar_buttons != hotbar_prev_buttons;
    if (fresh_press && open_menus == nullptr) {
        launch_before_order = 0;
        if (row != nullptr)
            hotbar_click(*row);
    }
    // The open menus are tested again because the click above may just have opened one. In that
    // case the row gets only its preview, and no information text or hint is set up beneath the
    // new menu.
    if (row == nullptr)
        hotbar_restore_previews(hotbar_restore_all);
    else if (open_menus == nullptr)
        bar_hover(*row);
    else
        hotbar_hover_preview(*row);
    hotbar_prev_buttons = hotbar_buttons;
}
