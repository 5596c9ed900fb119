/*
 * Builds and repairs rotation frames by cross products, with the nose in column 0, the lateral
 * axis in column 1 and up in column 2.
 */
#include "objects/object_frames.h"

#include <cmath>

void frame3d_from_direction(frame3d& frame, const vec3d& d)
{
    vec3d nose;
    vec3d_normalize(nose, d);
    if (std::fabs(nose.z) >= 0.99) {
        // Straight up or down has no lateral axis of its own; these two frames are fixed.
        const double up_x = nose.z <= 0.0 ? -1.0 : 1.0;
        frame3d_set_column(frame, 0, 0.0, 0.0, nose.z <= 0.0 ? -1.0 : 1.0);
        frame3d_set_column(frame, 1, 0.0, 1.0, 0.0);
        frame3d_set_column(frame, 2, up_x, 0.0, 0.0);
        return;
    }
    const vec3d world_up{0.0, 0.0, 1.0};
    vec3d lateral;
    // The 0.99 cut keeps this product at least about 0.14 long, so it can be normalised. A nose of
    // (1, 0, 0) gives lateral (0, 1, 0) and up (0, 0, 1).
    vec3d_cross(lateral, world_up, nose);
    vec3d_normalize(lateral, lateral);
    vec3d up;
    vec3d_cross(up, nose, lateral);
    vec3d_normalize(up, up);
    frame3d_set_column(frame, 0, nose.x, nose.y, nose.z);
    frame3d_set_column(frame, 1, lateral.x, lateral.y, lateral.z);
    frame3d_set_column(frame, 2, up.x, up.y, up.z);
}

void frame3d_orthonormalize(frame3d& frame)
{
    vec3d nose;
    vec3d lateral;
    vec3d up;
    vec3d_normalize(nose, frame3d_get_column(nose, frame, 0));
    vec3d_normalize(lateral, frame3d_get_column(lateral, frame, 1));
    // up comes out square to both, then lateral is rebuilt from it to lose its lean: nose (1, 0,
    // 0) with lateral (0.1, 0.99, 0) ends with lateral (0, 1, 0).
    vec3d_normalize(up, vec3d_cross(up, nose, lateral));
    vec3d_normalize(lateral, vec3d_cross(lateral, up, nose));
    frame3d_set_column(frame, 0, nose.x, nose.y, nose.z);
    frame3d_set_column(frame, 1, lateral.x, lateral.y, lateral.z);
    frame3d_set_column(frame, 2, up.x, up.y, up.z);
    frame.changed = 0;
}
