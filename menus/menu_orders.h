// The order the command menus are giving: who receives it, which order and what it is about, and
// the executor that gives it once a target menu has picked the target.
#pragma once

#include <cstdint>

struct Menu;
struct dynamic;
struct region;

inline constexpr int order_object_capacity = 238;

// Pending order codes.
enum : int32_t {
    pending_move_to = 1,
    pending_go_through_link = 2,
    pending_strike = 3,
    pending_escort = 4,
    pending_order_escort = 5,
    pending_tow_home = 6,
    pending_tow_to = 7,
    pending_recover = 8,
    pending_leave = 12,
    pending_take_target = 13,
    pending_dock = 22,
    pending_hyper_jump = 23,
    pending_show_region = 24,
    pending_group_orders = 25,
    pending_priority = 29,
    pending_centre_map = 30,
    pending_designate = 31,
};

// The priority list menu's mode: 2 replaces an entry with the pending object.
inline constexpr int32_t priority_menu_replace = 2;

extern dynamic* order_objects[order_object_capacity];
extern int32_t order_object_count;
extern int32_t pending_order;
// The order's object, picked by the target menu just before the executor runs.
extern dynamic* order_target;
extern region* order_destination;
// 0, or the bay-entry kind the carrier in order_objects[0] launches first to take the order.
extern int32_t launch_before_order;
extern dynamic* preset_target;
extern region* menu_region;
extern int32_t target_class_filter;
// The object waiting for a place in the full priority list.
extern dynamic* priority_pending;
extern dynamic* order_group_leader;
extern int32_t order_group_type;
extern int32_t designation_weapon;
extern int32_t priority_menu_mode;

// Whether the object can take an order now: any object outside the player's slots, a player
// vehicle in play, or a stowed, ready fighter or shuttle that the command craft launches at once.
bool menu_takes_orders(dynamic* object);

// Gives the pending order to its receivers; the next menu to show, or null. The receivers are
// emptied except where a menu opens.
Menu* execute_pending_order();
