#include "world/collision_pass.h"

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/attachments.h"
#include "world/collision_beams.h"
#include "world/collision_lookahead.h"
#include "world/collision_pair.h"
#include "world/collision_record.h"
#include "world/collision_response.h"
#include "world/collision_sweep_boxes.h"

namespace {

constexpr int32_t pass_untouchable = 0x800;
constexpr float pass_big_munition_target = 250.0f;
constexpr float pass_small_munition_target = 50.0f;
constexpr float pass_slow_munition = 50.0f;
// A craft more than this many times the other's radius stands fast when they meet.
constexpr float pass_fixed_ratio = 5.0f;
constexpr float pass_person_push = 0.35f;

enum : int {
    pass_kind_a_munition = 1,
    pass_kind_b_munition = 2,
    pass_kind_both = 3,
};

bool pass_collidable(const dynamic& o)
{
    const ::objdef* const type = o.type_record();
    if (o.status > 0 || o.ai_state == AI_STATE_BEAM_UP || o.ai_state == AI_STATE_BEAM_DOWN)
        return false;
    if (o.anomaly != nullptr && o.towed_by == nullptr)
        return false;
    if ((o.fx_flags & FX_UNTARGETABLE) != 0 || o.order == ORDER_OTS_TARGET_LOCK)
        return false;
    if (type != nullptr && (type->flags & pass_untouchable) != 0)
        return false;
    return !(type != nullptr && (type->flags & OBJDEF_FLAG_MUNITION) != 0 && o.status != STATUS_ACTIVE);
}

// The order of the region's list at the last marking, for both walks of the pass to fetch ahead.
collision_lookahead pass_order;

// The boxes round this frame's paths, kept between passes so that a pass does not allocate.
collision_sweep_boxes pass_boxes;

// Marks the objects that take part and files their boxes on the same walk, so that each record is
// fetched once; the reach that proximity mines add to a pair at most. The boxes are filed for the
// mines' reach of the last pass, and filed again when it changed.
float pass_mark_and_file(region& where)
{
    const float filed_mines = pass_boxes.mines();
    float mines = 0.0f;
    std::size_t place = 0;
    pass_boxes.begin_build(where, filed_mines);
    for (dynamic* o = where.objects; o != nullptr; o = o->next) {
        collision_fetch(pass_order.step(place++, *o), *o, o->next, o->status, o->vel, o->anomaly, o->coll_flags,
                        o->sweep_from, o->prev_pos);
        o->coll_flags &= static_cast<uint8_t>(~(COLL_COLLIDABLE | COLL_PASS_MARK));
        vec3d_normalize(o->move_dir, o->vel);
        if (pass_collidable(*o)) {
            o->coll_flags |= COLL_COLLIDABLE;
            mines = std::max(mines, collision_mine_reach(*o));
        }
        pass_boxes.add_to_build(*o);
    }
    pass_order.finish(place);
    mines *= 2.0f;
    if (mines == filed_mines)
        pass_boxes.finish_build();
    else
        pass_boxes.build(where, mines);
    return mines;
}

bool pass_marked(const dynamic& o)
{
    return (o.coll_flags & COLL_COLLIDABLE) != 0;
}

bool pass_outer(const dynamic& o)
{
    if (!pass_marked(o))
        return false;
    const int16_t type_code = collision_type_code(o);
    return type_code != OBJTYPE_CIVIL && type_code != OBJTYPE_MILIT
        && o.ai_state != AI_STATE_WALK_PAUSE && o.ai_state != AI_STATE_WALK_TURN_LEFT
        && o.ai_state != AI_STATE_WALK_TURN_RIGHT;
}

// A craft ramming on purpose does not collide with its mark; a munition never meets its launcher.
bool pass_ignores(const dynamic& a, const collision_class& ca, const dynamic& b)
{
    if (!ca.munition)
        return a.target == &b && a.ai_state == AI_STATE_COLLIDE;
    return a.launcher == &b;
}

bool pass_towed_pair(const dynamic& a, const dynamic& b)
{
    return (a.towing == &b && b.towed_by == &a) || (b.towing == &a && a.towed_by == &b);
}

int pass_kind(const collision_class& ca, const collision_class& cb)
{
    return (ca.munition && !ca.grenade ? pass_kind_a_munition : 0) | (cb.munition && !cb.grenade ? pass_kind_b_munition : 0);
}

int pass_size_mode(float radius)
{
    if (radius > pass_big_munition_target)
        return COLLISION_MODE_MODEL;
    return radius < pass_small_munition_target ? COLLISION_MODE_WIDE_SPHERE : COLLISION_MODE_SPHERE;
}

// A munition that does not home on the other object, or barely moves, is decided by the model.
bool pass_munition_needs_model(const dynamic& m, const collision_class& c, const dynamic& other)
{
    return c.munition && (m.target != &other || vec3d_shorter_than(m.vel, pass_slow_munition));
}

// The bounds the boxes keep of a pair's paths, which the pair tests start from.
struct pass_paths {
    const collision_path_bounds& a;
    const collision_path_bounds& b;
};

bool pass_munition_test(dynamic& a, const collision_class& ca, dynamic& b, const collision_class& cb, int kind,
                        const pass_paths& paths)
{
    int mode = COLLISION_MODE_SPHERE;
    if (kind == pass_kind_a_munition)
        mode = pass_size_mode(b.radius);
    else if (kind == pass_kind_b_munition)
        mode = pass_size_mode(a.radius);
    if (pass_munition_needs_model(a, ca, b) || pass_munition_needs_model(b, cb, a))
        mode = COLLISION_MODE_MODEL;
    return collision_pair_hit(a, paths.a, b, paths.b, mode, false, false);
}

// Craft closing on the same target are tested wide.
bool pass_same_target(const dynamic& a, const dynamic& b)
{
    return a.target != nullptr && a.target == b.target;
}

bool pass_craft_test(dynamic& a, const collision_class& ca, dynamic& b, const collision_class& cb,
                     const pass_paths& paths)
{
    const bool box = !ca.installation && !cb.installation;
    const bool wide = pass_same_target(a, b);
    const bool hit = collision_pair_hit(a, paths.a, b, paths.b, COLLISION_MODE_MODEL, wide, box);
    if (!wide)
        return hit;
    if (collision_near != 0)
        spread_same_target(a, b);
    return hit;
}

void pass_munition_response(dynamic& a, dynamic& b, const collision_class& ca, const collision_class& cb, int kind)
{
    if (kind == pass_kind_a_munition) {
        collision_shield_hit(b, a);
        collide_weapon(a, &b);
    } else if (kind == pass_kind_b_munition) {
        collision_shield_hit(a, b);
        collide_weapon(b, &a);
    } else if (a.launcher != b.launcher || ca.type_code != cb.type_code) {
        collide_weapon(a, nullptr);
        collide_weapon(b, nullptr);
    }
}

// The rider rests on the base when the base is a live installation (or the rider a type 40) on a
// planet surface (or the rider a person), and the rider is no grenade.
bool pass_rests_on(dynamic& rider, const collision_class& cr, dynamic& base, const collision_class& cb)
{
    const bool surface = base.region != nullptr && base.region->surface_kind != 0;
    return (cb.installation || cr.rider) && (surface || cr.person) && (!cr.grenade || (cr.rider && !cb.person))
        && rider.land_on(&base, true);
}

bool pass_walkers_bump(dynamic& a, dynamic& b)
{
    bool bumped = false;
    for (dynamic* o : {&a, &b}) {
        if (collision_walking(*o)) {
            o->walk_bump();
            bumped = true;
        }
    }
    return bumped;
}

void pass_persons_meet(dynamic& a, dynamic& b)
{
    collide_ships(a, b, false, false, false);
    vec3d d;
    vec3d_normalize(d, vec3d_sub(d, a.pos, b.pos));
    vec3d push;
    vec3d_add_assign(a.pos, vec3d_scale(push, d, pass_person_push * a.radius));
    vec3d_sub(b.pos, b.pos, vec3d_scale(push, d, pass_person_push * b.radius));
    for (dynamic* o : {&a, &b}) {
        o->fp_stop();
        o->hit_reaction(1);
    }
}

// A person walked into an object: it is set back before the contact and starts going round it.
void pass_person_bumps(dynamic& person, dynamic& obstacle)
{
    if ((person.coll_flags & COLL_PASS_MARK) != 0)
        return;
    vec3d back;
    vec3d_scale(back, person.move_dir, 2.0f * person.radius);
    vec3d place;
    person.set_position(vec3d_sub(place, collision_point, back));
    person.fp_stop();
    person.hit_reaction(1);
    person.coll_flags |= COLL_PASS_MARK;
    person.avoid_obstacle(&obstacle);
    if (person.support != nullptr)
        person.support->add_attached(&person);
}

// The smaller object stops one radius short of the contact along its motion.
void pass_set_back(dynamic& o)
{
    vec3d back;
    vec3d_scale(back, o.move_dir, o.radius);
    vec3d_sub(o.pos, collision_point, back);
    o.orient.origin = o.pos;
    o.sweep_from = o.pos;
    o.coll_flags |= COLL_PASS_MARK;
}

// True when one of the two was set back.
bool pass_craft_meet(dynamic& a, const collision_class& ca, dynamic& b, const collision_class& cb)
{
    bool a_fixed = ca.fixed;
    bool b_fixed = cb.fixed;
    if (!a_fixed && !b_fixed) {
        a_fixed = a.radius > pass_fixed_ratio * b.radius;
        b_fixed = b.radius > pass_fixed_ratio * a.radius;
    }
    if (a_fixed) {
        collide_ships(b, a, false, false, true);
        pass_set_back(b);
        return true;
    }
    if (b_fixed) {
        collide_ships(a, b, false, false, true);
        pass_set_back(a);
        return true;
    }
    collide_ships(a, b, true, false, false);
    return false;
}

// What a contact's response did to the pass's boxes.
enum class pass_change {
    none,
    moved,      // a craft was set back: its path moved
    reordered,  // an object came to rest on another, which may re-order the list
};

pass_change pass_contact_response(dynamic& a, const collision_class& ca, dynamic& b, const collision_class& cb)
{
    if (pass_rests_on(b, cb, a, ca) || pass_rests_on(a, ca, b, cb))
        return pass_change::reordered;
    if (pass_walkers_bump(a, b))
        return pass_change::none;
    if (ca.person || cb.person) {
        if (ca.person && cb.person)
            pass_persons_meet(a, b);
        else if (ca.person)
            pass_person_bumps(a, b);
        else
            pass_person_bumps(b, a);
        return pass_change::none;
    }
    if (ca.grenade || cb.grenade) {
        if (!ca.grenade || !cb.grenade) {
            dynamic& grenade = ca.grenade ? a : b;
            grenade.grenade_bounce();
            collide_ships(a, b, false, !ca.grenade, !cb.grenade);
        }
        return pass_change::none;
    }
    return pass_craft_meet(a, ca, b, cb) ? pass_change::moved : pass_change::none;
}

// A munition that struck earlier in the pass (on its other visit) strikes nothing more: it would
// do its damage twice.
bool pass_spent(const dynamic& o, const collision_class& c)
{
    return c.munition && (o.coll_flags & COLL_PASS_MARK) != 0;
}

pass_change pass_pair(dynamic& a, const collision_class& ca, dynamic& b, const pass_paths& paths)
{
    const collision_class cb = collision_classify(b);
    if (pass_spent(a, ca) || pass_spent(b, cb))
        return pass_change::none;
    if (pass_ignores(a, ca, b) || pass_ignores(b, cb, a) || pass_towed_pair(a, b))
        return pass_change::none;
    const int kind = pass_kind(ca, cb);
    if (kind == pass_kind_both && ca.type_code != OBJTYPE_MINE && cb.type_code != OBJTYPE_MINE)
        return pass_change::none;
    if (ca.fixed && cb.fixed)
        return pass_change::none;
    if (kind == 0)
        return pass_craft_test(a, ca, b, cb, paths) ? pass_contact_response(a, ca, b, cb) : pass_change::none;
    if (pass_munition_test(a, ca, b, cb, kind, paths))
        pass_munition_response(a, b, ca, cb, kind);
    return pass_change::none;
}

int pass_rank(region& where, const dynamic& a, float mines)
{
    const int rank = pass_boxes.rank_of(a);
    if (rank >= 0)
        return rank;
    pass_boxes.build(where, mines);
    return pass_boxes.rank_of(a);
}

// Most pairs the boxes offer pass farther apart than any test reaches; every rule of pass_pair
// then ends in no contact and no response, so they are turned away before B is classified. Only
// craft are tested wide, so B's target is read only when A is no munition. With no proximity
// mine marked, the bounds the boxes keep of both paths decide, not the objects' records.
bool pass_beyond_reach(const dynamic& a, const collision_class& ca, int a_rank, const dynamic& b, int b_rank,
                       float mines)
{
    const bool wide = (!ca.munition || ca.grenade) && pass_same_target(a, b);
    if (mines != 0.0f)
        return collision_pair_beyond_reach(a, b, wide);
    return collision_bounds_beyond_reach(pass_boxes.bounds_at(a_rank), pass_boxes.bounds_at(b_rank), wide);
}

// A meets, in list order, every marked object whose box overlaps its own: those the whole list
// would reach. When a response moves a path, that box is filed again; when it may have re-ordered
// the list, the boxes are built again. The walk then goes on after B.
void pass_meet_overlapping(region& where, dynamic& a, float mines)
{
    int a_rank = pass_rank(where, a, mines);
    const std::vector<int>* others = &pass_boxes.overlapping(a_rank, -1);
    // Most objects meet nothing: only those that may are classified.
    if (others->empty())
        return;
    const collision_class ca = collision_classify(a);
    std::size_t i = 0;
    while (i < others->size()) {
        const int b_rank = (*others)[i++];
        dynamic& b = pass_boxes.object_at(b_rank);
        if (pass_beyond_reach(a, ca, a_rank, b, b_rank, mines))
            continue;
        const pass_change change = pass_pair(a, ca, b, {pass_boxes.bounds_at(a_rank), pass_boxes.bounds_at(b_rank)});
        if (change == pass_change::none)
            continue;
        if (change == pass_change::reordered) {
            pass_boxes.build(where, mines);
        } else {
            pass_boxes.refile(a);
            pass_boxes.refile(b);
        }
        a_rank = pass_boxes.rank_of(a);
        others = &pass_boxes.overlapping(a_rank, pass_boxes.rank_of(b));
        i = 0;
    }
}

// Fetches what the pair rules and the reach test read first of the partners of the object this
// many places ahead: the partners lie anywhere in the list, and each would be waited on in turn.
// Always inlined, as collision_fetch: out of line, a call that only fetches would be dropped.
[[gnu::always_inline]] inline void pass_fetch_partners(std::size_t places)
{
    for (const int rank : pass_boxes.partners_ahead(places)) {
        const dynamic& b = pass_boxes.object_at(rank);
        collision_fetch(&b, b, b.status, b.launcher, b.target, b.towing, b.coll_flags);
        __builtin_prefetch(&pass_boxes.bounds_at(rank));
    }
}

}  // namespace

void collide_region(region* where)
{
    const float mines = pass_mark_and_file(*where);
    dynamic* next = nullptr;
    std::size_t place = 0;
    for (dynamic* a = where->objects; a != nullptr; a = next) {
        // Every object is asked for its weapons; only those that may meet others, what they are.
        collision_fetch(pass_order.at(place++ + collision_fetch_distance), *a, a->next, a->guns);
        collision_fetch(pass_boxes.overlapping_ahead(collision_fetch_distance), *a, a->status, a->coll_flags, a->target);
        pass_fetch_partners(collision_fetch_distance);
        next = a->next;
        if (pass_boxes.may_overlap(*a) && pass_outer(*a))
            pass_meet_overlapping(*where, *a, mines);
        collide_beams(*a, pass_boxes);
    }
    collide_light_projectiles(*where, pass_boxes);
}
