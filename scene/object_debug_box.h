// The debug outline of the objects the player is dealing with.
#pragma once

struct dynamic;
struct frame3d;

// With the debug log open above level 2: the box of the player's object, its target or the
// selected object, drawn along the object's frame.
void draw_object_debug_box(dynamic& object, const frame3d& frame);
