// The aiming and steering marks over the 3-D view: the crosshair, the on-foot weapon crosshair
// with its pick-and-lock, the on-foot free-look pointer and the vehicle's mouse-flight pointer.
#pragma once

#include <cstdint>

struct hud_pen;

// Set while the player turns the person with the mouse away from the screen centre.
extern uint8_t fp_free_look;

// Twelve lines around (x, y) with a gap of 4 layout units; size in layout units.
void crosshair_draw(const hud_pen& pen, int x, int y, int size);
void fp_crosshair_draw();
void fp_free_look_pointer_draw();
void mouse_flight_pointer_draw();

// The integer nearest to a 16.16 value, halves away from zero.
int fixed_round(int32_t v);
