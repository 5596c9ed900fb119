// The item categories the LOGISTIX, TRADCOM and TACTICAL item lists share, and the list state
// they keep between visits.
#pragma once

#include <cstdint>

// Category c lists item ids ITEM_CATEGORY_START[c] .. ITEM_CATEGORY_START[c + 1] - 1: 4 weapons,
// 5 contraband, 6 special devices, 7 persons.
inline constexpr int item_category_count = 8;
inline constexpr int16_t ITEM_CATEGORY_START[item_category_count + 1] = {0, 42, 83, 95, 257, 416, 435, 445, 461};
inline constexpr int weapons_category = 4;
inline constexpr int devices_category = 6;

// The category shown, the item id (or loadout index) of the first row shown and the category's
// last item id.
extern int16_t item_category;
extern int16_t item_list_first;
extern int16_t item_list_last;
