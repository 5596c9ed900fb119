/*
 * Writes starting-kit counts over a person's inventory, leaving unlisted items as they were, and
 * looks up quarters rooms with a bounds check.
 */
#include "ship/crew_classes.h"

void crew_set_kit(PERSON_CLASS& person, std::span<const kit_item> kit)
{
    for (const kit_item& line : kit)
        person.inventory[line.item] = line.count;
}

int16_t crew_rest_room(std::span<const int16_t> rooms, int16_t index)
{
    return index >= 0 && index < static_cast<int>(rooms.size()) ? rooms[index] : int16_t{-1};
}
