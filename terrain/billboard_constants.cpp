/*
 * Fills the constant registers that the billboard vertex programs read by number, so each slot
 * here must agree with the shader text. The tree set gives projection, fade, sky colour and the
 * turn towards the camera. The grass set builds on it, then replaces c9 and adds the wind and the
 * numbers for its sine series.
 */
#include "terrain/billboard_constants.h"

#include <cmath>
#include <limits>

#include "core/dv_math.h"

namespace {

constexpr float billboard_pi = 3.1415927f;
constexpr float billboard_two_pi = 6.2831855f;
constexpr float billboard_inverse_two_pi = 0.15915494f;
constexpr float billboard_half_pi = 1.5707964f;

void billboard_set(float (&reg)[4], float x, float y, float z, float w)
{
    reg[0] = x;
    reg[1] = y;
    reg[2] = z;
    reg[3] = w;
}

}  // namespace

float billboard_yaw(float dx, float dz)
{
    // dx = 0 gives an infinite ratio: its atan is a quarter turn either way.
    const float ratio = dx != 0.0f ? dz / dx : std::copysign(std::numeric_limits<float>::infinity(), dz);
    // With dz = 0, dx = 1 gives a quarter turn and dx = -1 minus a quarter turn. dx = 0 takes the
    // second branch: dz = 1 gives 0, dz = -1 gives minus half a turn.
    return dx > 0.0f ? std::atan(ratio) + billboard_half_pi : std::atan(ratio) - billboard_half_pi;
}

void pte2BillboardConstants(billboard_constants& out, const dvMatrix& view, const dvMatrix& projection,
                            float fade_scale, uint32_t sky_colour)
{
    // The view first, then the projection.
    const dvMatrix view_projection = projection * view;
    // Each register takes a column of the matrix, so one dot product with the vertex yields one
    // clip coordinate; c3 also yields the depth used for fade and fog.
    for (int col = 0; col < 4; ++col)
        billboard_set(out.c[col], view_projection.m[0][col], view_projection.m[1][col], view_projection.m[2][col],
                      view_projection.m[3][col]);
    // The shader's alpha comes to 2 - depth * fade_scale, capped by the vertex alpha. With a scale
    // of 0.01 it is 1 at depth 100, 0.5 at 150 and 0 at 200.
    billboard_set(out.c[4], fade_scale, 1.0f, 0.5f, 1.0f);
    // Dividing by 256 turns 0x80 into exactly 0.5, while 0xFF stays just below 1.
    billboard_set(out.c[5], ((sky_colour >> 16) & 0xFF) / 256.0f, ((sky_colour >> 8) & 0xFF) / 256.0f,
                  (sky_colour & 0xFF) / 256.0f, 1.0f);
    // The rotation about the vertical axis as a row-vector matrix builds it.
    const float theta = billboard_yaw(view.m[2][0], -view.m[2][2]);
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    // A corner offset (x, y, 0) becomes (c * x, y, s * x): the width turns about the vertical and
    // the height is kept.
    billboard_set(out.c[6], c, 0.0f, -s, 0.0f);
    billboard_set(out.c[7], 0.0f, 1.0f, 0.0f, 0.0f);
    billboard_set(out.c[8], s, 0.0f, c, 0.0f);
    billboard_set(out.c[9], 0.0f, 0.0f, 0.0f, 1.0f);
}

void pte2GrassConstants(billboard_constants& out, const dvMatrix& view, const dvMatrix& projection,
                        float fade_scale, uint32_t sky_colour, float grass_time)
{
    pte2BillboardConstants(out, view, projection, fade_scale, sky_colour);
    // Overwrites the c9 written by the tree set, so the call above has to come first.
    billboard_set(out.c[9], std::sin(grass_time) / 10.0f, 0.5f, 0.1f, 0.0f);
    // Sine series coefficients 1, -1/3!, 1/5! and -1/7!, for the powers 1, 3, 5 and 7 of the
    // phase.
    billboard_set(out.c[10], 1.0f, -1.0f / 6.0f, 1.0f / 120.0f, -1.0f / 5040.0f);
    billboard_set(out.c[11], 1.0f, -1.0f / 2.0f, 1.0f / 24.0f, -1.0f / 720.0f);
    billboard_set(out.c[12], 3.0f * grass_time, 0.5f, 0.5f, 1.0f);
    // The shader wraps its phase with the first three, in this order.
    billboard_set(out.c[13], billboard_pi, billboard_inverse_two_pi, billboard_two_pi, 0.05f);
}

float billboard_wrap_phase(float a)
{
    // For a = 4, turns is about 1.137; its fraction 0.137 times two pi, less pi, gives about
    // -2.283, which is 4 - 2 pi. floor makes negative phases work too: -4 gives about 2.283.
    const float turns = (a + billboard_pi) * billboard_inverse_two_pi;
    const float wrapped = billboard_two_pi * (turns - std::floor(turns)) - billboard_pi;
    // Rounding can land exactly on +pi: that is -pi of the next turn.
    return wrapped < billboard_pi ? wrapped : -billboard_pi;
}
