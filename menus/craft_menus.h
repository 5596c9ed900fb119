// What the craft menus share: which orders the order menus offer, the craft an order goes to, and
// the small steps every craft and order menu takes.
#pragma once

#include <cstdint>
#include <string>

#include "menus/menu_orders.h"

struct Menu;
struct dynamic;

// Bits of order_menu_caps: jump; escort, defend and attack (shuttles: collect, tow, deliver to,
// escort); the area and housekeeping orders. Fly-to needs either of the first two.
inline constexpr int32_t order_caps_jump = 1;
inline constexpr int32_t order_caps_escort = 2;
inline constexpr int32_t order_caps_area = 4;
inline constexpr int32_t order_caps_all = 7;

// The pending order of "jump at", which the target-class picker finishes.
inline constexpr int32_t craft_pending_jump_at = 2;

// Set by the bar, the craft menus and the object menu before an order menu opens.
extern int32_t order_menu_caps;
// The order menus end with the systems entry while set.
extern uint8_t order_menu_system_item;

// Player craft slots by kind.
inline constexpr int craft_first_fighter_slot = 1;
inline constexpr int craft_first_shuttle_slot = 17;
inline constexpr int craft_first_atv_slot = 33;
inline constexpr int craft_per_kind = 16;

// The order goes to the one craft slot.
void set_order_object(int slot);
// The craft slot of the kind's index, null outside 0-15 or before the slots exist.
dynamic* craft_menu_slot(int first_slot, int index);
// The craft's region becomes menu_region when it has one; whether menu_region is set.
bool craft_menu_region_from(const dynamic* craft);
// The index of the object's own region, -1 without one.
int craft_region_index(const dynamic& object);
// Closes the whole chain; null, as a handler returns then.
Menu* craft_menu_close();
// The craft becomes the player's target with the first display on its scan page.
void craft_menu_make_target(dynamic* craft);
// Whether the craft is in the player craft's region.
bool craft_menu_near_player(const dynamic& craft);
// The debug log is open: the debug entries show.
bool craft_menu_debug();

// An order that needs a target: the pending order, menu_region from the reference craft, and the
// picker when there is a region; the menu stays open when none opens.
Menu* craft_menu_pick_target(Menu* menu, const dynamic* reference, int32_t order, Menu* (*picker)());

// Every order object that can take an order now, in list order.
template <class Give>
void craft_menu_each_order_object(Give give)
{
    const int count = order_object_count < order_object_capacity ? order_object_count : order_object_capacity;
    for (int i = 0; i < count; ++i) {
        dynamic* const object = order_objects[i];
        if (menu_takes_orders(object))
            give(*object);
    }
}

// Gives every order object that can take one the order now and closes the chain.
template <class Give>
Menu* craft_menu_order_all(Give give)
{
    craft_menu_each_order_object(give);
    return craft_menu_close();
}
