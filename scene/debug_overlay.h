// The column of debug text about the object the external camera follows, drawn while the debug
// log is open: its names, orders and motion, what it is tied to, what it tracks, the same for
// its leader and its target, and its type's values at the right.
#pragma once

struct dynamic;
struct objdef;

// Draws the overlay of the object from row 2 * y on; nothing for a null object.
void object_debug_overlay(dynamic* object, int y, const char* title);
// Draws the type's values at the right-hand side of the screen.
void objdef_debug_dump(const objdef& def);
// The names of a person's motion and stance codes; "" for codes without one.
const char* motion_name(int code);
const char* stance_name(int code);
