// What the LOGISTIX cargo and loadout pages change: moves between the cargo and the hidden cargo
// pod, the pod jettisoned or returned, a weapon mount filled or emptied, and the item list's rows.
#pragma once

#include <vector>

// Loadout mode (set while the loadout page runs), the weapons a loadout may hold, the chosen row's
// list index and the amount shown beside it.
extern unsigned char loadout_mode;
extern std::vector<int> loadout_items;
extern int selected_item;
extern int selected_amount;

inline constexpr int item_list_rows = 21;
inline constexpr int cargo_pod_capacity = 500;

// Moves up to v units of the item into the pod (v negative: out of it) within the pod's room and
// what the cargo holds or can take back; returns the units moved (added to selected_amount).
int cargo_pod_move(int item, int v);
// Empties the pod into the jettison buffer (the program's own when the record has none), where
// the goods of every jettison wait to go out in one pod as the player leaves the ship computer.
void jettison_cargo_pod();
// Each item goes back to the cargo; what it cannot take stays in the pod.
void return_cargo_pod();
// Room left in the pod, in size units.
int cargo_pod_free();

// One mount of the player's fighter or vehicle filled (+1) or emptied (-1) with the item; false,
// with nothing changed, when no mount is free, none holds the item, or not in such a craft.
bool loadout_change(int item, int delta);

// The weapons the player's craft may carry: its class's loadout, or for a fighter or close-air
// class every item of the standard loadouts; sorted, each once, only items of the item table.
void build_loadout_items();
// The item of a list index: the loadout entry in loadout mode, else the index itself.
int loadout_item(int index);

// The list's indexes from start to end (inclusive).
struct ItemListRange {
    int start;
    int end;
};
ItemListRange item_list_range();
// The first row after a scroll by delta rows; the same first row when it would pass either end.
int item_list_scrolled(int first, int delta, const ItemListRange& range);
// The first row kept within the list (a list shorter than before starts at its start).
int item_list_clamped(int first, const ItemListRange& range);

// Whether the row of a list index is listed: the special devices only while held.
bool item_row_listed(int index);
