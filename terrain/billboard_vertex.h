// The vertex of the vegetation billboards: a foot point, a colour, the atlas coordinate and the
// corner's offset from the foot (across, up), which the billboard programs turn to the view.
#pragma once

#include <cstdint>

struct billboard_vertex {
    float position[3];
    uint32_t colour;
    float tex[2];
    float corner[2];
};
static_assert(sizeof(billboard_vertex) == 32);

// Six vertices per quad: the corners 0, 1, 2 and 0, 2, 3 of a four-corner template.
inline constexpr int billboard_quad_order[6] = {0, 1, 2, 0, 2, 3};

// Four corners upper left, upper right, lower right, lower left at the origin, white, with the
// given corner offsets and the atlas cell of `uv` (four (s, t) pairs) with s and t exchanged.
void billboard_template(billboard_vertex (&corners)[4], const float (&uv)[8], float half_width, float height);
