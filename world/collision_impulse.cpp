#include <algorithm>
#include <cmath>

#include "core/object_types.h"
#include "core/random.h"
#include "objects/dynamic.h"
#include "world/collision_record.h"
#include "world/collision_response.h"

namespace {

// Below this difference of speeds along the contact line the bodies are pushed apart as if they
// closed at twice their summed size, so touching bodies always part.
constexpr float impulse_slow_closing = 1000.0f;
constexpr float impulse_min_line = 0.001f;
constexpr float impulse_spin_limit = 262144.0f;
constexpr float impulse_spin_per_size = 16384.0f;
constexpr float impulse_spin_max_radius = 1000.0f;

float impulse_mass(float size, int surface)
{
    // A missing or broken size weighs nothing rather than a negative or NaN mass.
    const float s = size > 0.0f ? 4.0f * size : 0.0f;
    return surface != 0 ? s * s : s * s * s;
}

// A velocity corrupted elsewhere (NaN, infinite) counts as standing still, so one bad object cannot
// pass a NaN to the other through the shared momentum.
vec3d impulse_sane(const vec3d& v)
{
    const auto part = [](double x) { return std::isfinite(x) ? x : 0.0; };
    return vec3d{part(v.x), part(v.y), part(v.z)};
}

// The unit contact line; a line too short to have a direction, or one from a broken (NaN) position,
// gets a random one.
vec3d impulse_line(const vec3d& point, const vec3d& centre2)
{
    vec3d n;
    vec3d_sub(n, centre2, point);
    while (!(vec3d_length(n) >= impulse_min_line) || !std::isfinite(vec3d_length(n)))
        vec3d_set(n, game_rand() / 8, game_rand() / 8, game_rand() / 8);
    return vec3d_normalize(n, n);
}

// The velocity with its component along n replaced, capped at the object's VMAX.
void impulse_apply(dynamic& object, const vec3d& before, const vec3d& n, float along_before, float along_after)
{
    vec3d change;
    vec3d_scale(change, n, along_after - along_before);
    vec3d after;
    vec3d_add(after, before, change);
    if (object.motion_def != nullptr) {
        const auto vmax = static_cast<float>(object.motion_def->vmax);
        const float speed = vec3d_length(after);
        if (speed >= vmax && speed > 0.0f)
            vec3d_scale_assign(after, vmax / speed);
    }
    object.vel = after;
}

}  // namespace

void collision_impulse(const vec3d& point, const vec3d& centre2, const vec3d& vel1, const vec3d& vel2, dynamic& obj1,
                       dynamic& obj2, float size1, float size2, float restitution, int surface, bool keep1, bool keep2)
{
    float m1 = impulse_mass(size1, surface);
    float m2 = impulse_mass(size2, surface);
    // Weightless bodies (or sizes too large for a float) share the exchange as equals instead of
    // dividing by a zero or infinite mass.
    if (!(m1 + m2 > 0.0f) || !std::isfinite(m1 + m2))
        m1 = m2 = 1.0f;
    const vec3d before1 = impulse_sane(vel1);
    const vec3d before2 = impulse_sane(vel2);
    const vec3d n = impulse_line(point, centre2);
    const float a1 = vec3d_dot(before1, n);
    const float a2 = vec3d_dot(before2, n);
    const float momentum = a1 * m1 + a2 * m2;
    float closing = std::fabs(a1 - a2);
    if (closing < impulse_slow_closing)
        closing = 2.0f * (size1 + size2);
    const float k = restitution * closing / (m1 + m2);
    const float c = momentum / (m1 + m2);
    if (!keep1)
        impulse_apply(obj1, before1, n, a1, c - m2 * k);
    if (!keep2)
        impulse_apply(obj2, before2, n, a2, c + m1 * k);
}

void dynamic::impact_spin(int other_size, const vec3d& relative_velocity)
{
    const ::objdef* const type = type_record();
    if (radius > impulse_spin_max_radius || type == nullptr || (type->flags & OBJDEF_FLAG_FLIES) == 0 || on_ground != 0)
        return;
    vec3d r;
    vec3d_normalize(r, vec3d_sub(r, collision_point, pos));
    vec3d v;
    vec3d_normalize(v, relative_velocity);
    vec3d axis;
    vec3d_normalize(spin_axis, vec3d_cross(axis, r, v));
    // A contact point or velocity gone NaN gives no tumble axis, as a zero relative velocity does,
    // rather than a NaN that would spread into the orientation.
    if (!std::isfinite(spin_axis.x) || !std::isfinite(spin_axis.y) || !std::isfinite(spin_axis.z))
        vec3d_clear(spin_axis);
    // A larger striker spins a smaller body faster; a quarter turn a second for equal sizes.
    const float rate = impulse_spin_per_size * static_cast<float>(other_size) / std::max(radius, 1.0f);
    spin_rate = static_cast<int32_t>(std::clamp(rate, -impulse_spin_limit, impulse_spin_limit));
    if (move_mode == MOVE_ROLL_ALIGN || move_mode == MOVE_PITCH_ALIGN || move_mode == MOVE_YAW_ALIGN)
        move_mode = MOVE_FOLLOW;
}
