#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/motion_scratch.h"
#include "world/collision.h"

namespace {

// fp_byte_f, the bounce state: 0 and 1 alternate at each bounce, 2 stops at the next, 3 at rest.
constexpr uint8_t grenade_stop_next = 2;
constexpr uint8_t grenade_at_rest = 3;
constexpr int16_t grenade_proximity = 38;
constexpr int16_t grenade_proximity_flat = 40;  // never tumbles and never bounces
constexpr float grenade_rest_speed = 9.0f;
constexpr double grenade_rebound = -0.3;
constexpr float grenade_drag = 0.002f;
constexpr double grenade_gravity = -9.8;
// Persons and the vehicles of the ground that set off a proximity grenade.
constexpr int16_t grenade_trigger_types[] = {5, 8, 9, 14, 18, 28, 33, 34, 35};

bool grenade_triggered_by(const dynamic& object)
{
    const objdef* const type = object.type_record();
    if (type == nullptr)
        return false;
    for (const int16_t code : grenade_trigger_types) {
        if (type->type == code)
            return true;
    }
    return false;
}

// The first object of the region near enough to set the grenade off, or null. The region's own
// walk is running, so the list is followed by its links.
const dynamic* grenade_trigger_near(const dynamic& grenade, float range)
{
    for (const dynamic* object = grenade.region->objects; object != nullptr; object = object->next) {
        vec3d apart;
        if (grenade_triggered_by(*object) && vec3d_not_longer_than(vec3d_sub(apart, object->pos, grenade.pos), range))
            return object;
    }
    return nullptr;
}

void grenade_identity_rotation(frame3d& orient)
{
    const vec3d origin = orient.origin;
    frame3d_identity(orient);
    orient.origin = origin;
}

// The tumble is kept as three angles that grow with time; the frame is rebuilt from them.
void grenade_tumble(dynamic& grenade, float dt)
{
    grenade_identity_rotation(grenade.orient);
    if (grenade.motion_def->type == grenade_proximity_flat)
        return;
    void (*const rotate[3])(frame3d&, uint32_t) = {frame3d_rotate_x, frame3d_rotate_y, frame3d_rotate_z};
    for (int axis = 0; axis < 3; ++axis) {
        const int32_t spin = grenade.motion_def->spin[axis];
        if (spin == 0)
            continue;
        grenade.spin_phase[axis] += static_cast<int32_t>(static_cast<float>(spin) * dt * 10.0f);
        rotate[axis](grenade.orient, static_cast<uint32_t>(grenade.spin_phase[axis]) << 16);
    }
}

// The ground under the grenade along its up axis, or nothing when it is still clear of it.
float grenade_ground_below(const dynamic& grenade)
{
    vec3d reach;
    frame3d_get_column(reach, grenade.orient, 2);
    vec3d_scale_assign(reach, grenade.radius);
    vec3d from;
    vec3d to;
    vec3d_sub(from, motion_vec_a, reach);
    vec3d_add(to, motion_vec_a, reach);
    return surface_height_at(grenade.region, from, to, nullptr);
}

void grenade_come_to_rest(dynamic& grenade)
{
    grenade.fp_byte_f = grenade_at_rest;
    vec3d_clear(grenade.vel);
}

// The grenade touches the ground at height h: it stops, or bounces. True when it came to rest.
bool grenade_touch_ground(dynamic& grenade, float h)
{
    motion_vec_a.z = grenade.ground_height() + h;
    if (grenade.motion_def->type == grenade_proximity_flat || vec3d_length(grenade.vel) < grenade_rest_speed) {
        grenade_come_to_rest(grenade);
        grenade.commit_position();
        return true;
    }
    grenade.grenade_bounce();
    if (grenade.fp_byte_f == grenade_at_rest) {
        grenade_identity_rotation(grenade.orient);
        grenade.commit_position();
        return true;
    }
    grenade.vel.z *= grenade_rebound;
    return false;
}

}  // namespace

void dynamic::grenade_step(float dt)
{
    if (status != STATUS_ACTIVE)
        return;
    const int16_t type = motion_def->type;
    if (type == grenade_proximity || type == grenade_proximity_flat) {
        fp_float -= dt;
        if (fp_float < 0.0f && grenade_trigger_near(*this, 0.2f * static_cast<float>(motion_def->gun_range)) != nullptr) {
            kill(launcher, false, "Proximity Trigger");
            return;
        }
    }
    if (fp_byte_f == grenade_at_rest)
        return;
    grenade_tumble(*this, dt);

    if (support != nullptr) {
        grenade_come_to_rest(*this);
        return;
    }
    if (region->surface_kind != 0) {
        const float h = grenade_ground_below(*this);
        if (h + radius > motion_vec_a.z) {
            if (grenade_touch_ground(*this, h))
                return;
        } else {
            vec3d drag;
            vec3d_scale(drag, vel, vec3d_length(vel) * grenade_drag * dt);
            vec3d_sub(vel, vel, drag);
        }
        vel.z += grenade_gravity * dt;
    }
    vec3d step;
    vec3d_add_assign(motion_vec_a, vec3d_scale(step, vel, dt));
    commit_position();
}

void dynamic::grenade_bounce()
{
    switch (fp_byte_f) {
    case 0:
    case 1:
        fp_byte_f = static_cast<uint8_t>(1 - fp_byte_f);
        fp_fuse_ms = 0;
        break;
    case grenade_stop_next:
        grenade_come_to_rest(*this);
        break;
    default:
        break;
    }
}
