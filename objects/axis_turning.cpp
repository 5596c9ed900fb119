#include <algorithm>
#include <cmath>
#include <limits>

#include "objects/dynamic.h"

namespace {

// Below this the cross product counts as zero: the axis already lies on the target (or opposite).
constexpr int axis_turn_step_parallel = 16;
constexpr int level_up_limit = 0x2000;

bool axis_turn_is_zero(const vec3d& v)
{
    return v.x == 0.0 && v.y == 0.0 && v.z == 0.0;
}

double axis_turn_component(const vec3d& local, int kind)
{
    switch (kind) {
    case 2: return local.y;
    case 3: return local.z;
    default: return local.x;
    }
}

// A 16-bit angle step of either sign as a binary angle; the wrap of negative steps is intended.
uint32_t axis_turn_angle(int side, int step)
{
    return static_cast<uint32_t>(side) * static_cast<uint32_t>(step) << 16;
}

// The step a cross product of this length asks for; a length past any int (a stray huge vector)
// asks for the widest step, which the limit then cuts, and one that is no number for none.
int axis_turn_step(double length, float scale)
{
    constexpr double widest = std::numeric_limits<int>::max();
    const double step = length * scale;
    return std::isnan(step) ? 0 : static_cast<int>(std::clamp(step, -widest, widest));
}

}  // namespace

int dynamic::turn_axis_toward(int kind, const vec3d& target, const vec3d& axis, float scale, int limit,
                              bool turn_away, vec3d* turned)
{
    vec3d local;
    frame3d_unrotate(local, orient, target);
    int side = axis_turn_component(local, kind) >= 0.0 ? 1 : -1;

    vec3d q;
    vec3d_cross(q, target, axis);
    const bool parallel = axis_turn_is_zero(q);
    int step = parallel ? axis_turn_step_parallel : axis_turn_step(vec3d_length(q), scale);
    if (!turn_away && side == -1) {
        // A target behind is turned toward all the same.
        if (step < 0)
            step = axis_turn_step_parallel;
        side = 1;
    }
    if (step > limit)
        step = limit;
    // With the axis on the target there is no plane to turn in: the step is reported, nothing moves.
    if (step == 0 || parallel)
        return step;

    vec3d unit;
    vec3d_normalize(unit, q);
    frame3d turn{};
    frame3d_set_axis_angle(turn, unit.x, unit.y, unit.z, axis_turn_angle(side, step));
    if (turned != nullptr) {
        // About target x axis a positive turn carries the target toward the axis.
        frame3d_rotate(*turned, turn, *turned);
        return step;
    }
    // The frame turns the other way round the same line, so its axis moves toward the target.
    for (int i = 0; i < 3; ++i) {
        vec3d column;
        frame3d_get_column(column, orient, i);
        frame3d_unrotate(column, turn, column);
        frame3d_set_column(orient, i, column.x, column.y, column.z);
    }
    orient.changed = 1;
    return step;
}

void dynamic::level_up(int n)
{
    const vec3d world_up{0.0, 0.0, 1.0};
    vec3d up;
    frame3d_get_column(up, orient, 2);
    const float scale = static_cast<float>(n * 20000) * 0.001f;
    turn_axis_toward(3, world_up, up, scale, level_up_limit, false, nullptr);
}
