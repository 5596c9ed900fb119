#include <cmath>

#include "core/frame_clock.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/collision.h"
#include "world/collision_record.h"

namespace {

constexpr int32_t avoid_start_ms = 5000;
constexpr int32_t avoid_extend_ms = 1000;
constexpr int avoid_extend_spread_ms = 500;
constexpr float avoid_probe_radii = 10.0f;
constexpr float avoid_probe_inflate = 1.5f;

// The ring of four points round the obstacle's box at its lower corner's height, pushed out by k.
void avoid_box_ring(const dynamic& obstacle, const vec3d& c1, const vec3d& c2, float k, vec3d (&ring)[4])
{
    const vec3d corners[4] = {{c1.x, c1.y, c1.z}, {c2.x, c1.y, c1.z}, {c2.x, c2.y, c1.z}, {c1.x, c2.y, c1.z}};
    for (int i = 0; i < 4; ++i) {
        vec3d turned;
        frame3d_rotate(turned, obstacle.orient, corners[i]);
        vec3d_scale_assign(turned, k);
        vec3d_add(ring[i], obstacle.pos, turned);
    }
}

// The world axis to step along, across the larger of the contact's x and y toward the smaller;
// false when the contact has neither (the old axis stays).
bool avoid_side_axis(double x, double y, vec3d& axis)
{
    if (x != 0.0 && y == 0.0)
        axis = vec3d{0.0, (game_rand() & 1) != 0 ? 1.0 : -1.0, 0.0};
    else if (x == 0.0 && y != 0.0)
        axis = vec3d{(game_rand() & 1) != 0 ? 1.0 : -1.0, 0.0, 0.0};
    else if (x == 0.0 && y == 0.0)
        return false;
    else if (std::abs(y) >= std::abs(x))
        axis = vec3d{x > 0.0 ? 1.0 : -1.0, 0.0, 0.0};
    else
        axis = vec3d{0.0, y > 0.0 ? 1.0 : -1.0, 0.0};
    return true;
}

// Something lies within ten radii of the object along its lateral axis, one way.
bool avoid_blocked(dynamic& self, float direction)
{
    dynamic_motion probe;
    probe.flags = DYN_FLAG_LIGHT;
    probe.radius = self.radius;
    probe.orient = self.orient;
    probe.sweep_from = self.pos;
    vec3d side;
    frame3d_get_column(side, self.orient, 1);
    vec3d_scale_assign(side, direction * avoid_probe_radii * self.radius);
    vec3d_add(probe.prev_pos, self.pos, side);
    for (dynamic* x = self.region->objects; x != nullptr; x = x->next) {
        if (x != &self && object_sweep_hit(*x, probe, x->sweep_from, true, true, avoid_probe_inflate * self.radius))
            return true;
    }
    return false;
}

}  // namespace

void dynamic::avoid_obstacle(dynamic* obstacle)
{
    const ::objdef* const type = type_record();
    vec3d c1;
    vec3d c2;
    // Without a radius the obstacle gives no scale for the path round its box: step aside instead.
    if (obstacle->radius > 0.0f && obstacle->bounding_box(c1, c2)
        && !(type != nullptr && (type->flags & OBJDEF_FLAG_FLIES) != 0)) {
        evade_path_free();
        avoid_timer = avoid_start_ms;
        move_mode = MOVE_AVOID_FOLLOW;
        vec3d ring[4];
        avoid_box_ring(*obstacle, c1, c2, 2.0f * radius / obstacle->radius + 1.0f, ring);
        const int s = game_rand() & 3;
        evade_path_add(ring[s], 0, 0);
        evade_path_add(ring[(s + 1) & 3], 1, 0);
        return;
    }
    vec3d toward;
    vec3d_normalize(toward, vec3d_sub(toward, collision_point, pos));
    vec3d axis;
    if (avoid_side_axis(toward.x, toward.y, axis))
        avoid_dir = axis;
    avoid_timer = avoid_start_ms;
    move_mode = MOVE_AVOID_COLLISION_TURN;
}

void dynamic::avoid_step()
{
    if (avoid_timer != 0) {
        avoid_timer -= frame_ms;
        if (avoid_timer > 0)
            return;
        avoid_timer = 0;
        if (region != nullptr && (avoid_blocked(*this, 1.0f) || avoid_blocked(*this, -1.0f))) {
            avoid_timer = avoid_extend_ms + game_rand() % avoid_extend_spread_ms;
            return;
        }
    }
    if (!is_person())
        move_mode = MOVE_FOLLOW;
}

void dynamic::avoidance_step()
{
    avoid_step();
}
