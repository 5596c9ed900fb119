/*
 * Fills a craft slot's display levels with random values from zero to a given maximum, ignoring
 * bad slots and negative maxima.
 */
#include "objects/display_levels.h"

#include "core/random.h"
#include "objects/craft_slots.h"

void randomize_display_levels(int slot, int max)
{
    if (slot < 0 || slot >= craft_slot_count || max < 0)
        return;
    auto& levels = craft_slots[slot].display_levels;
    for (int i = 0; i < 5; ++i) {
        for (auto& row : levels)
            row[i] = static_cast<uint8_t>(game_rand() % (max + 1));
    }
}
