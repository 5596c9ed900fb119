// The random loadout of a person without a crew record, drawn from its object class.
#pragma once

#include <cstdint>

struct class_entry;

// The item id an item class stands for (the first value of its variable 29); -1 when it has none
// or the id is outside the item table.
int class_item_id(const class_entry* item_class);
// Adds the class's items (variable 25 one each, variables 28, 27 and 26 counted pairs) to the
// inventory, then keeps one of the carried long weapons at random with its ammunition, the
// pistols' ammunition and the grenades and mines.
void person_loadout_fill(int16_t* inventory, const class_entry* person_class);
