// Frames pointed along a direction, and frames made orthonormal again after turns.
#pragma once

#include "core/vec3d.h"

// Sets the rotation so that the nose (column 0) points along d; near-vertical directions get a
// fixed frame. The origin and the changed flag stay.
void frame3d_from_direction(frame3d& frame, const vec3d& d);

// Makes the rotation orthonormal again from its nose and lateral columns (the nose keeps its
// direction) and clears the changed flag.
void frame3d_orthonormalize(frame3d& frame);
