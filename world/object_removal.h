// Clearing every reference to an object that leaves the world.
#pragma once

struct dynamic;

// Runs before the object's memory goes. full also clears the links kept while the object only
// dies (TIOs, the viewed object, followers' leader and escort, tows, bays).
void remove_object_references(dynamic* object, bool full);
