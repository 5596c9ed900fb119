// The missile lock: each frame the player's lock records search for their target, track it and
// lock on within the missile's range, announcing each new lock once.
#pragma once

#include "core/vec3d.h"

// Advances the lock records of the player's craft against the view (the rotation into view axes
// and the eye offset); the command craft's further records mark their targets.
void missile_lock_update(frame3d frame);
