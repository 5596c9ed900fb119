/*
 * Tests gun beams, turret beams and light projectiles against a region's objects and applies
 * damage and effects. Each trace builds one box round the path, asks the sweep boxes for
 * overlapping objects and runs the model test only on those no farther than the best hit so far,
 * so one object at most is struck. One entry point serves a single shooter's burning beams, the
 * other walks all the region's light projectiles. The sweep boxes are brought up to date before
 * each search, because a strike may have changed the region.
 */
#include "world/collision_beams.h"

#include <algorithm>
#include <vector>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "world/collision.h"
#include "world/collision_lookahead.h"
#include "world/collision_pair.h"
#include "world/collision_record.h"
#include "world/collision_response.h"
#include "world/collision_sweep_boxes.h"
#include "world/world_tick.h"

namespace {

constexpr float beam_probe_radius = 10.0f;
// Farther than anything: 2^60, the square of 2^30.
constexpr float beam_far = 1073741824.0f * 1073741824.0f;
constexpr uint32_t beam_no_damage = 0x1000000 | 0x2000000;
constexpr uint32_t beam_person_laser_no_damage = 0x4000000;
constexpr int32_t beam_impact_cooldown_ms = 50;
constexpr int32_t beam_self_hit_wait_ms = 1000;
constexpr int32_t beam_untouchable = 0x800;
constexpr int32_t beam_quiet_impact = 0x400000;
constexpr uint32_t beam_fragment = 0x200000;
constexpr uint32_t beam_field_debris = 0x10;

struct beam_box {
    double min[3];
    double max[3];
};

// Objects a beam or a projectile may meet: those whose boxes overlap its box.
const std::vector<dynamic*>& beam_near(collision_sweep_boxes& boxes, const beam_box& box)
{
    return boxes.along(box.min, box.max);
}

// Taking the minimum and maximum per axis makes the direction of the path irrelevant; the margin
// widens the box on both sides.
beam_box beam_box_of(const vec3d& a, const vec3d& b, double margin)
{
    return beam_box{{std::min(a.x, b.x) - margin, std::min(a.y, b.y) - margin, std::min(a.z, b.z) - margin},
                    {std::max(a.x, b.x) + margin, std::max(a.y, b.y) + margin, std::max(a.z, b.z) + margin}};
}

// Boxes that only touch, one ending at 5 where the other begins at 5, are not apart.
bool beam_boxes_apart(const beam_box& a, const beam_box& b)
{
    for (int axis = 0; axis < 3; ++axis) {
        if (a.max[axis] < b.min[axis] || b.max[axis] < a.min[axis])
            return true;
    }
    return false;
}

beam_box beam_sweep_box(const dynamic& o)
{
    // Spans the object's whole movement this frame, so a fast object is found even when neither
    // end of its path is near.
    return beam_box_of(o.sweep_from, o.prev_pos, collision_beam_margin * o.radius);
}

// The square is enough for comparing distances and saves a root.
float beam_distance_sq(const vec3d& a, const vec3d& b)
{
    vec3d d;
    vec3d_sub(d, a, b);
    return vec3d_dot(d, d);
}

// The nearest object a path meets so far, with the contact.
struct beam_best {
    dynamic* object = nullptr;
    float distance_sq = beam_far;
    vec3d point{};
    vec3d normal{};  // world axes

    // Call it straight after a successful sweep test: the contact comes from the shared collision
    // record, which the next test may overwrite.
    void take(dynamic& o, float d)
    {
        object = &o;
        distance_sq = d;
        point = collision_point;
        normal = world_axes(collision_normal);
    }

    // An object that is not live can still be the best hit. It then stops the path, and nothing
    // behind it is struck.
    bool live() const { return object != nullptr && (object->flags & DYN_FLAG_LIVE) != 0; }
};

// The beam from start to end against the shooter's region's objects; the shooter itself only
// for a turret. Every active object of the region counts as a candidate.
beam_best beam_trace(dynamic& shooter, collision_sweep_boxes& boxes, const vec3d& start, const vec3d& end, bool self)
{
    // The beam poses as a light projectile of radius 10 that flies from start to end within this
    // frame.
    dynamic_motion probe;
    probe.flags = DYN_FLAG_LIGHT;
    probe.radius = beam_probe_radius;
    probe.sweep_from = start;
    probe.prev_pos = end;
    const beam_box box = beam_box_of(start, end, collision_beam_margin * beam_probe_radius);
    boxes.keep_current(*shooter.region, false);
    // Statistics only: with 20 active objects, an active shooter that is left out makes it 19.
    collision_candidates += boxes.active() - (!self && shooter.status == STATUS_ACTIVE ? 1 : 0);
    beam_best best;
    for (dynamic* x : beam_near(boxes, box)) {
        if ((x == &shooter && !self) || x->status != STATUS_ACTIVE)
            continue;
        if (beam_boxes_apart(box, beam_sweep_box(*x)))
            continue;
        // Measured to the object's centre, not to the contact point. At equal distance the object
        // tested later replaces the earlier one.
        const float d = beam_distance_sq(x->pos, start);
        if (d > best.distance_sq)
            continue;
        ++collision_pairs_tested;
        if (object_sweep_hit(*x, probe, x->sweep_from, true, false, 0.0f))
            best.take(*x, d);
    }
    return best;
}

// A beam burns for the frame: at least 1 point, more for a stronger beam type.
void beam_burn(dynamic& shooter, const beam_best& best, int16_t beam_type, int32_t& cooldown, vec3d& beam_end,
               const char* what)
{
    // The beam is cut off at the contact even when the target takes no damage.
    beam_end = best.point;
    // Energy 500 over a 20 ms frame gives 10 + 1 = 11 points; the added 1 keeps a weak beam or a
    // short frame from doing nothing.
    if ((object_display_flags(best.object) & beam_no_damage) == 0)
        best.object->take_damage(muldiv(frame_ms, object_types[beam_type].energy, 1000) + 1, &shooter, what, false,
                                 false);
    // The cooldown spaces out the impact effects only; damage has already been dealt for this
    // frame. It is started here but not counted down here.
    if (cooldown != 0)
        return;
    cooldown = beam_impact_cooldown_ms;
    if (!shooter.is_person()) {
        vec3d unit;
        best.object->impact_effect(best.point, vec3d_normalize(unit, best.normal));
    }
}

void beam_guns(dynamic& shooter, collision_sweep_boxes& boxes)
{
    for (int i = 0; i < shooter.objdef->gun_count; ++i) {
        gun& g = shooter.guns[i];
        if (g.beam_ms <= 0)
            continue;
        // The shooter is left out, so a gun's beam passes through its own hull.
        const beam_best best = beam_trace(shooter, boxes, g.beam_start, g.beam_end, false);
        // The gun's ammo code serves as the index into object_types for the beam's energy, and
        // retarget_ms as the effect cooldown.
        if (best.live())
            beam_burn(shooter, best, g.ammo, g.retarget_ms, g.beam_end, "beam");
    }
}

// A turret beam that would first hit its own ship goes off and waits to pick a target again.
void beam_turrets(dynamic& shooter, collision_sweep_boxes& boxes)
{
    for (int i = 0; i < shooter.objdef->turret_count; ++i) {
        turret& t = shooter.turrets[i];
        if (t.beam_ms <= 0)
            continue;
        // The shooter takes part here, so a turret whose line of fire crosses its own hull can be
        // recognised.
        const beam_best best = beam_trace(shooter, boxes, t.beam_start, t.beam_end, true);
        if (best.object == &shooter) {
            t.beam_ms = 0;
            t.target = nullptr;
            // With a gun_charge of 500 the turret waits 1500 ms.
            t.wait_ms = shooter.objdef->gun_charge + beam_self_hit_wait_ms;
        } else if (best.live()) {
            beam_burn(shooter, best, t.ammo, t.retarget_ms, t.beam_end, "turret beam");
        }
    }
}

bool light_launched_by_person(const dynamic& light)
{
    return light.launcher != nullptr && light.launcher->is_person();
}

// The launcher and inactive objects are passed through, and so are munitions other than mines. A
// fragment also passes through cargo.
bool light_passes_over(const dynamic& light, const dynamic& x)
{
    if (&x == light.launcher || x.status != STATUS_ACTIVE)
        return true;
    const ::objdef* const type = x.type_record();
    const int16_t type_code = collision_type_code(x);
    if ((light.flags & beam_fragment) != 0 && type_code == OBJTYPE_CARGO)
        return true;
    return type != nullptr && (type->flags & OBJDEF_FLAG_MUNITION) != 0 && type_code != OBJTYPE_MINE;
}

// Every object of the region counts as a candidate.
beam_best light_trace(region& where, collision_sweep_boxes& boxes, dynamic& light)
{
    const beam_box box = beam_sweep_box(light);
    boxes.keep_current(where, false);
    collision_candidates += boxes.listed();
    beam_best best;
    for (dynamic* x : beam_near(boxes, box)) {
        if (beam_boxes_apart(box, beam_sweep_box(*x)) || light_passes_over(light, *x))
            continue;
        ++collision_pairs_tested;
        // Taken from where the light began the frame, so the order follows its flight.
        const float d = beam_distance_sq(x->pos, light.sweep_from);
        if (d > best.distance_sq)
            continue;
        if (object_sweep_hit(*x, light, x->sweep_from, true, false, 0.0f))
            best.take(*x, d);
    }
    return best;
}

void light_strikes(dynamic& light, const beam_best& best)
{
    dynamic& target = *best.object;
    const ::objdef* const type = light.type_record();
    const bool quiet = type != nullptr && (type->flags & beam_quiet_impact) != 0;
    // Up to debug level 2, quiet types and lights launched by a person show no impact effect;
    // above it every strike does.
    if (!(debug_level <= 2 && (quiet || light_launched_by_person(light)))) {
        vec3d unit;
        target.impact_effect(best.point, vec3d_normalize(unit, best.normal));
    }
    // A person's shot that is not a munition respects one more protection bit, so a target with
    // only that bit is spared by it but still hurt by a munition.
    uint32_t mask = beam_no_damage;
    if (light_launched_by_person(light) && !(type != nullptr && (type->flags & OBJDEF_FLAG_MUNITION) != 0))
        mask |= beam_person_laser_no_damage;
    // Energy 50 gives 50 / 5 + 1 = 11 points.
    if ((object_display_flags(&target) & mask) == 0)
        target.take_damage(light.energy / 5 + 1, light.launcher, "laser", false, false);
    if (collision_walking(target))
        target.walk_bump();
    // Of the munitions only mines get this far, since the trace passes over the others. The rest
    // of the targets get a shield hit, unless the light is field debris.
    if (collision_classify(target).munition)
        collide_weapon(target, nullptr);
    else if ((light.flags & beam_field_debris) == 0)
        collision_shield_hit(target, light);
    dynamic::start_jink(&target);
    collide_debris(target, light);
}

// The order of the region's light projectiles at the last pass, to fetch ahead.
collision_lookahead light_order;

}  // namespace

void collide_beams(dynamic& shooter, collision_sweep_boxes& boxes)
{
    // Most objects have neither guns nor turrets: their type and region are left unread.
    if ((shooter.guns == nullptr && shooter.turrets == nullptr) || shooter.objdef == nullptr
        || shooter.region == nullptr)
        return;
    if (shooter.guns != nullptr)
        beam_guns(shooter, boxes);
    if (shooter.turrets != nullptr)
        beam_turrets(shooter, boxes);
}

void collide_light_projectiles(region& where, collision_sweep_boxes& boxes)
{
    // Responses to the object pass may have added objects to the list or taken some away.
    boxes.keep_current(where, true);
    std::size_t place = 0;
    // The link is read after the strike, so a response must leave the light readable and in the
    // list.
    for (dynamic* light = where.statics; light != nullptr; light = light->next) {
        // place advances for each light, including those skipped below, so that it stays the
        // light's position in the list.
        collision_fetch(light_order.step(place++, *light), *light, light->next, light->objdef_index, light->launcher,
                        light->energy, light->sweep_from, light->prev_pos);
        const ::objdef* const type = light->type_record();
        // A light without energy or of an untouchable type is not traced, so it strikes nothing.
        if (light->energy == 0 || (type != nullptr && (type->flags & beam_untouchable) != 0))
            continue;
        const beam_best best = light_trace(where, boxes, *light);
        if (best.live())
            light_strikes(*light, best);
    }
    // place now equals the number of lights walked in this pass.
    light_order.finish(place);
}
