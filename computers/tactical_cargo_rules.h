// What the TACTICAL loadout's mounts and cargo sub-pages change: weapons, probes and mines put on
// or taken off the mounts of the capital ship, a fighter or a ground vehicle; goods moved between
// the ship's cargo and a shuttle, a vehicle or the transporter stage; the vehicle a shuttle
// carries. Refusals are the keys of the messages shown.
#pragma once

// The mounts of a craft (kind 1 fighter, 3 vehicle) or of the capital ship (kind 0, with the
// sub-kind 0 weapons, 1 probes, 2 mines as the index): the first empty one, or -1.
int find_free_mount(int kind, int index);
// The empty mounts of the same list.
int count_free_mounts(int kind, int index);
// One unit of the item from the ship's cargo onto the first empty mount; "TRADCOM_MSG2" when none
// is empty. Nothing is mounted while the cargo holds none.
const char* load_mount(int kind, int index, int item);
// The first mount holding the item gives it back to the cargo; "TRADCOM_MSG1" when none holds it.
// A launched probe stays on its launcher, and a unit the cargo cannot take stays on its mount.
const char* unload_mount(int kind, int index, int item);

// The craft (kind 2 shuttle, 3 vehicle, 4 the transporter stage) holds any item below 445.
bool craft_holds_goods(int kind, int index);
// One unit from the ship's cargo into the craft; "TRADCOM_MSG6" when its free load is below the
// item's pack size. Nothing when the ship holds none.
const char* load_unit(int kind, int index, int item);
// One unit back into the ship's cargo; nothing when the ship has no room or the craft holds none.
void unload_unit(int kind, int index, int item);
// Every unit the ship has room for goes back: "TRADCOM_MSG3" when the craft held no goods,
// "TRADCOM_MSG4" when some stayed behind, "TRADCOM_MSG5" when all moved.
const char* unload_all_goods(int kind, int index);

// The shuttle carries the vehicle (or the drone) from now on, taken from the first four shuttles
// that carried it; the first it carries needs 750 free load ("TRADCOM_MSG2"), a replacement does
// not.
const char* carry_vehicle(int shuttle, int vehicle);
const char* carry_drone(int shuttle, int drone);
// A carried vehicle or drone that is destroyed is no longer carried.
void drop_destroyed_carried(int shuttle);
