// The player's missile weapon selection: the kinds of weapons the craft carries, stepped through
// forward or backward with no selection at both ends. The selection is the weapon slot of the
// craft's first lock record.
#pragma once

inline constexpr int missile_kinds_capacity = 41;

// Item, number of slots holding it and its first slot, per kind; the item 9999 (count 0) ends the
// table.
struct missile_kind_table {
    int item[missile_kinds_capacity + 1];
    int count[missile_kinds_capacity + 1];
    int slot[missile_kinds_capacity + 1];
};
extern missile_kind_table missile_kinds;

// Rebuilds the kinds from the player's weapon slots, passing over empty slots, slots another
// channel holds and guided weapons; guided_only keeps only the items 273 and 277.
void missile_kinds_build(bool guided_only);
// Moves the selection to the next (or previous) kind, to none after the last (before the first).
void missile_select_step(bool backward);
// Selects the first slot holding the item, else steps forward.
void missile_select_item(int item);
