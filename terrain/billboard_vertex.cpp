#include "terrain/billboard_vertex.h"

void billboard_template(billboard_vertex (&corners)[4], const float (&uv)[8], float half_width, float height)
{
    // The atlas is read with s and t exchanged: corner k takes (t, s) of uv pair order 1, 0, 3, 2.
    constexpr int pair_of_corner[4] = {1, 0, 3, 2};
    const float across[4] = {-half_width, half_width, half_width, -half_width};
    const float up[4] = {height, height, 0.0f, 0.0f};
    for (int k = 0; k < 4; ++k) {
        const int pair = pair_of_corner[k];
        corners[k] = billboard_vertex{{0.0f, 0.0f, 0.0f}, 0xFFFFFFFFu, {uv[2 * pair + 1], uv[2 * pair]}, {across[k], up[k]}};
    }
}
