// The object chains of the regions in play: walks, insert and remove (the operations are
// region members, core/region_table.h).
#pragma once

struct dynamic;
struct region;

// A region the object walk, the purge and the debug check treat as no real space region.
bool region_is_nulspace(const region& where);

// The old entry points of the object code: insert_object, and remove_object with full clearing.
void region_insert_object(region* where, dynamic* object, dynamic* after);
void region_remove_object(region* where, dynamic* object);

// remove_object for the object at `link` in the region's list, for a walk that holds the link:
// the list is not searched for it.
void region_unlink_object(region& where, dynamic** link, bool full);
