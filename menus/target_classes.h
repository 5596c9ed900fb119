// Which objects of a region the target-class menu lists: planets, moons, navigation items and
// hazards among the region's items; craft by their radar colour; cargo, hostiles, the objects
// near a point and the player's own units.
#pragma once

#include <span>

struct contact_record;
struct dynamic;

// target_class_filter values.
enum : int {
    target_class_planet = 0,
    target_class_moon = 1,
    target_class_navigation = 2,
    target_class_hazard = 3,
    target_class_friendly = 4,
    target_class_enemy = 5,
    target_class_disabled = 6,
    target_class_threat = 7,
    target_class_tractor = 8,
    target_class_fatal = 9,
    target_class_sos = 10,
    target_class_other = 11,
    target_class_cargo = 12,
    target_class_hostile = 13,
    target_class_near = 14,
    target_class_support = 15,
    target_class_count = 16,
};

// The objects of the open target-class menu, held in menu_object_list: entry k is
// menu_object_list[k - 1].
extern int menu_object_count;

// The title key of a class; null outside 0..15.
const char* target_class_title(int target_class);
// Whether the contact belongs in the class's list, for the pending order.
bool target_class_takes(const contact_record& contact, int target_class);
// Fills menu_object_list with the contacts the class takes, in list order, up to its capacity;
// returns the count.
int target_class_collect(std::span<const contact_record> contacts, int target_class);
