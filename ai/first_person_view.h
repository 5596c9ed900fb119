// The first-person camera of the player's person, which on-foot weapons follow.
#pragma once

#include "core/vec3d.h"

extern frame3d fp_camera;
