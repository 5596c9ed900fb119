#include <algorithm>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "objects/object_frames.h"
#include "terrain/ground_probe.h"

namespace {

// objdef.flags: the type never flies free (it is moved elsewhere or not at all).
constexpr int32_t flight_no_free_flight = 0x800;
// dynamic.flags: the object falls under gravity on a planet surface.
constexpr uint32_t flight_falls = 0x200000;
constexpr double flight_gravity = -9.8;

bool flight_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

// 16-bit angle units as a binary angle; negative steps wrap, as intended.
uint32_t flight_angle(int32_t units)
{
    return static_cast<uint32_t>(units) << 16;
}

// Turns the frame about its own spin axis by the units of this frame.
void flight_spin_about_axis(frame3d& orient, const vec3d& axis, int32_t units)
{
    frame3d turn{};
    frame3d_set_axis_angle(turn, axis.x, axis.y, axis.z, flight_angle(units));
    frame3d_compose(orient, orient, turn);
    // Long tumbles would otherwise let the rotation drift out of shape.
    frame3d_orthonormalize(orient);
}

void flight_tumble(dynamic& object, int ms)
{
    if (object.spin_rate != 0) {
        flight_spin_about_axis(object.orient, object.spin_axis, muldiv(object.spin_rate, ms, 1000));
        return;
    }
    // Projectile types tumble by a fixed angle a frame, whatever the frame's length.
    const int32_t* const spin = object.motion_def->spin;
    if (spin[0] != 0)
        frame3d_rotate_x(object.orient, flight_angle(spin[0]));
    if (spin[1] != 0)
        frame3d_rotate_y(object.orient, flight_angle(spin[1]));
    if (spin[2] != 0)
        frame3d_rotate_z(object.orient, flight_angle(spin[2]));
}

}  // namespace

void dynamic::free_flight(int ms)
{
    if ((motion_def->flags & flight_no_free_flight) != 0)
        return;
    if ((flags & flight_falls) != 0 && flight_on_surface(*this))
        vel.z += flight_gravity * ms * 0.001;
    flight_tumble(*this, ms);

    vec3d step;
    vec3d_add_assign(orient.origin, vec3d_scale(step, vel, static_cast<float>(ms * 0.001)));
    motion_vec_a = orient.origin;
    pos = orient.origin;
    prev_pos = orient.origin;
}

void dynamic::rocket_step(float dt)
{
    vec3d step;
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, vel, dt));
    if (flight_on_surface(*this)) {
        const float h = std::max(pte_height_at(motion_vec_a), 0.0f);
        if (h + radius > motion_vec_a.z) {
            if (status == STATUS_ACTIVE)
                kill(nullptr, false, "Ground Impact");
            return;
        }
    }
    speed = (static_cast<float>(motion_def->vmax) - speed) * dt * motion_def->accel / 100.0f;
    vec3d thrust;
    frame3d_get_column(thrust, orient, 0);
    vec3d_add_assign(vel, vec3d_scale(thrust, thrust, speed));
    set_position(motion_vec_a);
}
