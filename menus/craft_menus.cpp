/*
 * Supplies the steps that craft and order menus share: aiming an order, finding its region,
 * chaining to a picker and closing up. Menus pass state on through order_objects, pending_order
 * and menu_region, so these are set before the next menu opens.
 */
#include "menus/craft_menus.h"

#include "core/diagnostics.h"
#include "core/region_table.h"
#include "menus/popup_menu.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

int32_t order_menu_caps = 0;
uint8_t order_menu_system_item = 0;

namespace {

constexpr uint8_t craft_menus_scan_page = 1;
constexpr uint8_t craft_menus_first_display = 2;

}  // namespace

void set_order_object(int slot)
{
    // A slot out of range stores null while the count is still 1, so code that walks the list must
    // cope with a null entry.
    order_objects[0] = slot >= 0 && slot < craft_slot_count ? &craft_slots[slot] : nullptr;
    order_object_count = 1;
}

dynamic* craft_menu_slot(int first_slot, int index)
{
    if (index < 0 || index >= craft_per_kind)
        return nullptr;
    return &craft_slots[first_slot + index];
}

bool craft_menu_region_from(const dynamic* craft)
{
    // A craft without a region leaves the earlier menu_region standing, so true does not prove
    // that the region is this craft's.
    if (craft != nullptr && craft->region != nullptr)
        menu_region = craft->region;
    return menu_region != nullptr;
}

int craft_region_index(const dynamic& object)
{
    return object.region != nullptr ? object.region->index : -1;
}

Menu* craft_menu_pick_target(Menu* menu, const dynamic* reference, int32_t order, Menu* (*picker)())
{
    pending_order = order;
    if (!craft_menu_region_from(reference))
        return menu;
    if (Menu* const next = picker())
        return next;
    return menu;
}

Menu* craft_menu_close()
{
    menu_close_all();
    return nullptr;
}

void craft_menu_make_target(dynamic* craft)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    control->target = craft;
    control->mfd1_page = craft_menus_scan_page;
    control->mfd_focus = craft_menus_first_display;
    control->mfd_toggle_b = 1;
}

bool craft_menu_near_player(const dynamic& craft)
{
    return player_craft != nullptr && craft.region != nullptr && craft.region == player_craft->region;
}

bool craft_menu_debug()
{
    return debug_log != nullptr;
}
