// Per-frame switches of the drawing passes, raised at the start of every frame's drawing; a
// switch held at 0 around a draw or an update leaves its pass out there. The model code reads
// them, so they live with it; the scene raises them and the simulation holds them down.
#pragma once

#include <cstdint>

inline constexpr int redraw_pass_stars = 0;
inline constexpr int redraw_pass_damage_smoke = 1;
inline constexpr int redraw_pass_impacts = 2;
// Smoke trails of the pieces of a model breaking apart.
inline constexpr int redraw_pass_trails = 3;
inline constexpr int redraw_pass_fragments = 4;
inline constexpr int redraw_pass_count = 5;
extern uint8_t redraw_pass_flags[redraw_pass_count];

// Raises every pass switch: called before each flight frame is drawn.
void raise_redraw_passes();
