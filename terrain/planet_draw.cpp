#include "terrain/planet_draw.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the planet sphere is not built yet; each draw is only recorded, with the level
// as the amount.
void planet_draw(dynamic* body, int level, int detailed)
{
    record_call({"planet_draw", body, nullptr, level, detailed != 0 ? "detailed" : "plain", {}});
}

// TODO(stand-in): without the sphere there is no shell to measure.
float planet_shell_near_depth(dynamic* body, int flag, const frame3d& camera)
{
    (void)body;
    (void)flag;
    (void)camera;
    return -1.0f;
}
