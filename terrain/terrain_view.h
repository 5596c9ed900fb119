// The view in engine space: its terrain position, block, cell and the indices derived from them,
// kept as the view steps (small moves) or jumps (recentre).
#pragma once

#include <cstdint>

extern double view_u;
extern double view_v;
extern float view_offset_u;  // inside the view's block, 0 <= offset < 204800
extern float view_offset_v;
extern float view_height;  // kept at least 0.5 above the ground
extern int view_block_u;
extern int view_block_v;
extern int view_cell_u;  // inside the block, 0..255
extern int view_cell_v;
extern int view_abs_cell_u;  // block x 256 + cell
extern int view_abs_cell_v;
extern float view_in_cell_u;
extern float view_in_cell_v;
extern int view_coarse_u;  // (block mod 4) x 256 + cell: the view's cell on the 1024-cell map
extern int view_coarse_v;
extern float view_move[3];  // the last step (du, dh, dv); zero after a recentre
extern float view_ground;
// Tells grass and trees the view was placed anew.
extern uint8_t vegetation_reset;

// Moves the view: steps under 19200 units move it, anything else (or a pending rebuild) recentres
// the window there.
void pte2SetViewPosition(double u, double height, double v);
// The step of the view, wrapping around the map's blocks; a new cell rebuilds the window.
void pte2MoveView(float du, float dh, float dv);
float pte2FloatRemainder(float a, float b);
