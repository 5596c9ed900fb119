// One menu line describing an object, with tab-separated columns, for the lists of objects the
// command menus offer.
#pragma once

#include <string>

struct dynamic;

// Appends the object's line, led by its own "|": a live object shows its contact colour, region,
// race, caste, name, order, target, condition and range from the player's craft; any other object
// its region and name.
void craft_table_text(std::string& text, dynamic* object);
