/*
 * Handles two menus for the weapon mount named by designation_weapon. One selects the mount,
 * cancels its fatal designation or starts a new one; the other launches a mine from it. Both work
 * on the lock records of the player's craft, where record 0 stands for the current weapon. A new
 * designation is not finished here: the order state is filled in and the target class menu takes
 * over, running the order once a target is picked.
 */
#include "menus/weapon_menus.h"

#include <string>

#include "core/item_defs.h"
#include "core/text_table.h"
#include "menus/menu_format.h"
#include "menus/menu_orders.h"
#include "menus/popup_menu.h"
#include "menus/target_menus.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/command_state.h"

namespace {

// Record 0 holds the mount selected as the current weapon; 1-8 hold fatal designations.
constexpr int weapon_current_record = 0;
constexpr int weapon_first_designation = 1;
// Has to equal target_class_hostile in target_classes.h, as it is stored in target_class_filter.
constexpr int32_t weapon_hostile_class = 13;
constexpr int weapon_mine_kind = 8;

int32_t weapon_memory_select = 0;
int32_t weapon_memory_mine = 0;

// Also null when the craft has no lock records, so a caller that gets a control can index
// mtd_states without a further check.
craft_control* weapon_control()
{
    craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && control->mtd_states != nullptr ? control : nullptr;
}

uint8_t weapon_key()
{
    // Only the low byte is kept, to match the width of weapon_slot: 0x105 becomes 5.
    return static_cast<uint8_t>(designation_weapon & 0xFF);
}

// The first fatal designation of the mount; null when none or when the player does not fly the
// command craft, the only craft with designations.
lock_record* weapon_designation(craft_control& control)
{
    if (control.is_command_craft == 0)
        return nullptr;
    for (int i = weapon_first_designation; i < mtd_states_command_craft; ++i) {
        if (control.mtd_states[i].weapon_slot == weapon_key())
            return &control.mtd_states[i];
    }
    return nullptr;
}

const char* weapon_name()
{
    // The whole designation_weapon is passed here, not the low byte. A missing craft becomes
    // no_item, and an item outside the table, or a table that is not there, gives the fallback
    // name.
    const int item = player_craft != nullptr ? player_craft->weapon_item_or_none(designation_weapon) : no_item;
    if (item < 0 || item >= item_def_count || item_defs == nullptr)
        return "UNKNOWN";
    return item_defs[item].name;
}

Menu* weapon_build(MenuHandler handler, int32_t* memory, const std::string& text)
{
    Menu* const menu = menu_create(menu_style_standard);
    menu_build_from_text(memory, menu, text.c_str(), menu_anchor_x, menu_anchor_y, false);
    menu->handler = handler;
    return menu;
}

Menu* weapon_close()
{
    menu_close_all();
    return nullptr;
}

void weapon_cancel_or_select(craft_control& control)
{
    // The same test chose the wording of entry 1, so the choice does what the entry said as long
    // as the records are unchanged. Cancelling leaves the current weapon alone.
    if (lock_record* const designation = weapon_designation(control))
        mtd_state_reset(*designation);
    else
        control.mtd_states[weapon_current_record].weapon_slot = weapon_key();
}

// A fatal designation picks its target next; the mount is no longer the current weapon, so no
// mount stays selected while the designation is made.
Menu* weapon_designate(craft_control& control)
{
    mtd_state_reset(control.mtd_states[weapon_current_record]);
    menu_region = hud_region();
    target_class_filter = weapon_hostile_class;
    pending_order = pending_designate;
    order_objects[0] = nullptr;
    launch_before_order = 0;
    // A preset left over would make the class menu run the designation at once, on that object.
    // Region, filter and order also have to be set before the call, because the menu reads them
    // while it is built.
    preset_target = nullptr;
    return menu_target_class(nullptr, 0);
}

// The mine goes out from the mount without changing the current weapon.
void weapon_launch_mine(craft_control& control)
{
    lock_record& current = control.mtd_states[weapon_current_record];
    const uint8_t kept = current.weapon_slot;
    player_craft->arm_weapons();
    // The mount reaches fire_weapon through record 0, not as an argument, so it is set just before
    // firing and put back just after. With mount 2 current and a mine on 5, the slot goes 2, 5, 2;
    // an early return in between would leave the mine's mount selected.
    current.weapon_slot = weapon_key();
    player_craft->fire_weapon(weapon_mine_kind);
    current.weapon_slot = kept;
}

}  // namespace

Menu* menu_weapon_select(Menu* menu, int choice)
{
    if (menu == nullptr) {
        std::string text;
        menu_append_format(text, text_lookup("MENU_WEAPON_SELECT"), weapon_name());
        craft_control* const control = weapon_control();
        const bool designated = control != nullptr && weapon_designation(*control) != nullptr;
        text += text_lookup(designated ? "MENU_CANCEL_FATAL" : "MENU_MISSILE_SELECT");
        text += text_lookup("MENU_FATAL_DESIGNATE");
        return weapon_build(menu_weapon_select, &weapon_memory_select, text);
    }
    craft_control* const control = weapon_control();
    // Without lock records the menu can still be shown, but neither entry does anything and it
    // stays open.
    if (control == nullptr || (choice != 1 && choice != 2))
        return menu;
    if (choice == 1) {
        weapon_cancel_or_select(*control);
        return weapon_close();
    }
    return weapon_designate(*control);
}

Menu* menu_mine_launch(Menu* menu, int choice)
{
    if (menu == nullptr)
        return weapon_build(menu_mine_launch, &weapon_memory_mine, text_lookup("MENU_MINE_LAUNCH"));
    // Choice 1 closes the menu even when there is no control to launch with; choice 2 closes it
    // without launching.
    if (choice == 1) {
        if (craft_control* const control = weapon_control())
            weapon_launch_mine(*control);
        return weapon_close();
    }
    return choice == 2 ? weapon_close() : menu;
}
