// The tractor beams between towing and towed objects: strands from anchor points of the towed
// object's model to its tower.
#pragma once

#include "core/dv_math.h"

class dvModel;
struct dynamic;
struct frame3d;
struct region;

// The alpha of the beam Q tows by, from the first object in an anomaly along its tow chain: -1
// when the beam is not drawn (the jump under way), 0..255 else.
int tractor_beam_alpha(const dynamic& q);
// Fills the eight anchors of the object's group from its model once: the extreme vertices
// along each world axis.
void compute_tow_anchor_points(dynamic& object, const dvModel* node, const dvMatrix* matrix);
void draw_tractor_beams(region* r, const frame3d& camera);
