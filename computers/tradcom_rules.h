// The TRADCOM trade computer's rules: the item categories of the trade list, what the storage the
// player trades into holds and has room for, the sell price, buying and selling one unit, hiring,
// the components fitted in the craft and the contraband search on entering the screen.
#pragma once

#include <cstdint>

#include "computers/item_categories.h"
#include "core/item_defs.h"

// Category 7 of the trade list is personnel, items 455..458.
inline constexpr int personnel_category = 7;
inline constexpr int contraband_category = 5;
inline constexpr int personnel_first_item = 455;
inline constexpr int personnel_last_item = 458;

// Per item, the units fitted in the systems of the capital ship and of its craft that are not
// destroyed; filled by count_installed_components.
extern int16_t installed_components[item_def_count];
void count_installed_components();

// The first and last item of a category's list.
int category_first_item(int category);
int category_last_item(int category);

// The fraction of the price paid when the player sells the item: 1 less a markdown between the
// index number's bounds, placed by the market's bias.
float item_sell_factor(int item);
// The integer part of the price times the sell factor.
int64_t item_sell_price(int item);

// Units of the item in a storage: kind 0 the ship's stores, 2 shuttle n's cargo (crew items
// 445-461 count aboard the ship), 3 vehicle n's cargo, 4 the transporter's stage; 0 otherwise.
int storage_item_count(int kind, int n, int item);
// What the player's own craft holds of the item to sell (the ship's stores for personnel).
int tradcom_held_count(int item);
// The units of a change that do not fit the player's storage (0 when it fits); a removal's
// shortfall as a negative count. Items that take no room count as taking one unit.
int tradcom_storage_overflow(int item, int amount);
// Applies a change checked by tradcom_storage_overflow; hired persons are placed aboard.
void tradcom_store_items(int item, int amount);
// Every active person of the hired item's group who is in no room goes to the first room of his
// posts, off duty.
void tradcom_place_hired(int item);

// One unit bought or sold at the market; null when it was done, else the key of the refusal.
const char* tradcom_buy_item(int item);
const char* tradcom_sell_item(int item);

// The caste sees category 2 first and is not offered contraband: Earthcom, the insurgency, the
// military and the police open on category 2.
bool tradcom_opens_on_weapons();
// Categories of the category menu in menu order (personnel is 7); returns the count.
int tradcom_menu_categories(int (&categories)[item_category_count]);

// Removes contraband from the player's storage when a Terran of Earthcom or the military is
// docked at a legal base of the planet; the number of findings. The hidden hold is searched
// when the draw from the game's generator says so (79 chances in 100).
int tradcom_remove_contraband();
