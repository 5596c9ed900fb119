// The object lists of the regions in play.
#pragma once

struct dynamic;
struct region;

// Links the object into the region's object list after `after`, else at the end; the object's
// region becomes this one, and its home region too unless the region is a surface or the null
// region.
void region_insert_object(region* where, dynamic* object, dynamic* after);
// Unlinks the object from the region's list and clears other objects' references to it.
void region_remove_object(region* where, dynamic* object);
