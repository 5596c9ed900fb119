/*
 * Moves a vector along a straight line at even speed, computing each position from the stored
 * start and end, so rounding errors in the position do not add up.
 */
#include "render/interpolating_vector.h"

void dvVectorI::setTarget(const dvVector& target, float duration)
{
    if (duration == 0.0f)
    {
        x = target.x;
        y = target.y;
        z = target.z;
        done = 1;
        return;
    }
    start.x = x;
    start.y = y;
    start.z = z;
    end = target;
    // With a duration of 2, rate is 0.5, and an update by 0.5 brings t to 0.25, a quarter of the
    // way.
    rate = 1.0f / duration;
    t = 0.0f;
    done = 0;
}

void dvVectorI::update(float dt)
{
    if (done)
        return;
    t += dt * rate;
    if (t > 1.0f)
    {
        x = end.x;
        y = end.y;
        z = end.z;
        done = 1;
        return;
    }
    x = start.x + t * (end.x - start.x);
    y = start.y + t * (end.y - start.y);
    z = start.z + t * (end.z - start.z);
}
