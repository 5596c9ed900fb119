// A vector that glides from its value to a target over a given time.
#pragma once

#include "core/dv_math.h"

// x, y and z always hold the current value, so it reads like any dvVector; w is never touched.
class dvVectorI : public dvVector
{
public:
    dvVectorI() = default;

    // Starts a movement from the current value; a duration of 0 jumps to the target at once.
    void setTarget(const dvVector& target, float duration);
    // Advances by dt, in the unit of the duration.
    void update(float dt);

    float t = 0.0f;
    float rate = 0.0f;
    dvVector start;
    dvVector end;
    int done = 1;
};
