/*
 * Stores the item list's category and row bounds, zero at start.
 */
#include "computers/item_categories.h"

int16_t item_category = 0;
int16_t item_list_first = 0;
int16_t item_list_last = 0;
