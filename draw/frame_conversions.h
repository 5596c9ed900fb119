// Renderer matrices from object frames, and the drawing layer's table square root.
#pragma once

#include "core/dv_math.h"
#include "core/vec3d.h"

// Rows 0-2 are the frame's rotation columns (the transposed rotation), row 3 its origin.
dvMatrix& frame3d_to_matrix(dvMatrix& m, const frame3d& frame);
// Rows: minus column 1, column 2, column 0 (the renderer's x, y, z from the frame's lateral, up
// and nose axes), then the origin.
dvMatrix& frame3d_to_view_matrix(dvMatrix& m, const frame3d& frame);
// The same with row 0 = column 1, for the mirrored picture of the water.
dvMatrix& frame3d_to_view_matrix_mirrored(dvMatrix& m, const frame3d& frame);

// True when the view-space point lies at or beyond z = -offset.
bool is_in_front(const dvVector& v, float offset);

// Square root from sqrt_table: 7 significant bits, 0 below the float epsilon (negatives included).
float fast_sqrt(float x);
