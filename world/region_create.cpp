// New objects and formations made in a region, and random spawn points near its items.
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "world/caste_picks.h"
#include "world/random_directions.h"
#include "world/relations.h"

namespace {

constexpr int32_t carrier_launched = 0x20;
constexpr int32_t formation_think_ms = 1000;
constexpr uint8_t cloaked_ai_flags = 6;
constexpr int cloak_threat_level = 3;

// A missing type record gives -1, so callers can compare the result without a null check.
int16_t type_code_of(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return type != nullptr ? type->type : -1;
}

float cruise_speed(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return type != nullptr ? static_cast<float>(type->vcruise) : 0.0f;
}

// In a surface region, persons, objects without a type record and types without the
// carrier_launched flag start on the ground. In space nothing does.
bool starts_on_ground(const region& where, const dynamic& object)
{
    if (where.surface_kind == 0)
        return false;
    const objdef* const type = object.type_record();
    return object.is_person() || type == nullptr || (type->flags & carrier_launched) == 0;
}

// Behind the leader, to one side by the parity of c, and below: a V with the leader at its tip.
vec3d follower_offset(const dynamic& leader, int c)
{
    // With a leader radius of 10, c = 1 gives s = 30 and the local offset (-30, 30, -15); c = 2
    // and c = 3 both give s = 60, at (-60, -60, -30) and (-60, 60, -30). The first rank behind the
    // leader therefore holds one follower and later ranks hold two.
    const double s = leader.radius * 3.0 * (c / 2 + 1);
    const vec3d local{-s, (c % 2) != 0 ? s : -s, -s / 2};
    vec3d turned;
    frame3d_rotate(turned, leader.orient, local);
    return turned;
}

void start_following(dynamic& member, int32_t think_ms)
{
    member.speed_set = cruise_speed(member);
    member.think_ms = think_ms;
    member.think_period = think_ms;
    member.move_mode = MOVE_FOLLOW;
}

// A target means a strike and a link between the alliances of both sides. Without one the order is
// ORDER_SAD, which the caste's own default may replace, but only when no launcher sent the
// formation.
void give_leader_orders(dynamic& leader, dynamic* target, dynamic* launcher)
{
    if (target != nullptr) {
        leader.order_target = target;
        leader.set_target(target);
        leader.order = ORDER_STRIKE;
        alliance_link(&leader, target, true);
        return;
    }
    leader.order = ORDER_SAD;
    if (launcher == nullptr)
        leader.caste_default_order();
}

void join_leader(dynamic& follower, dynamic& leader, dynamic* launcher, bool escort)
{
    // A caste with a standing order keeps it instead of following the leader's.
    if (launcher == nullptr && follower.caste_default_order())
        return;
    if (escort)
        follower.escort(&leader);
    // Copies what give_leader_orders set, so the leader needs its orders before a follower joins.
    follower.order_target = leader.order_target;
    follower.set_target(leader.target);
}

}  // namespace

// Creates, places and faces one object. On the ground both the position and the look point are
// brought to height 0, so the object stands level whatever heights the caller passed.
dynamic* region::create_object(int type, const vec3d& pos, const vec3d& look)
{
    dynamic* const object = dynamic_allocate();
    object->init(this, type, nullptr, false);
    if (object->is_person()) {
        object->fp_equip();
        object->fp_best_weapon(0);
    }
    vec3d at = pos;
    vec3d toward = look;
    if (starts_on_ground(*this, *object)) {
        object->on_ground = 1;
        // Clears only the lowest bit and keeps the other marks.
        object->landed_mark &= static_cast<uint8_t>(~1u);
        at.z = 0.0;
        toward.z = 0.0;
    }
    insert_object(object, nullptr);
    object->speed_set = cruise_speed(*object);
    object->face_towards(at, toward);
    return object;
}

// Makes the leader first and then count - 1 followers set off from its position and frame. Returns
// the leader, or null when count is zero or negative.
dynamic* region::create_formation(uint8_t race, uint8_t caste, int count, const vec3d& pos, const vec3d& look,
                                  int type, dynamic* target, dynamic* launcher, bool escort, bool roll_cloak)
{
    // A target that is no longer live is treated as none, so the formation gets ORDER_SAD instead
    // of a strike on it.
    if (target != nullptr && (target->flags & DYN_FLAG_LIVE) == 0)
        target = nullptr;
    if (count <= 0)
        return nullptr;
    dynamic* const leader = create_object(type, pos, look);
    if (leader == nullptr)
        return nullptr;
    if (launcher != nullptr)
        leader->launcher = launcher;
    leader->race = race;
    // side has to be set before the cloak roll below, which reads it for the threat level and the
    // odds.
    leader->side = caste;
    give_leader_orders(*leader, target, launcher);
    leader->leader = nullptr;
    start_following(*leader, formation_think_ms);
    const bool cloaking_carrier = roll_cloak && type_code_of(*leader) == OBJTYPE_CARRIER;
    if (cloaking_carrier)
        leader->roll_cloak();

    // Think times are staggered by a second so that the members do not all think together: 1000 ms
    // for the leader, then 2000, 3000 and so on for the followers.
    int32_t think_ms = formation_think_ms;
    // The count runs down, so a formation of 4 places its followers with c = 3, 2 and 1, the outer
    // rank first.
    while (--count > 0) {
        const vec3d offset = follower_offset(*leader, count);
        vec3d at;
        vec3d_add(at, leader->pos, offset);
        vec3d ahead;
        // Column 0 of the frame is the forward axis; a look point one step along it gives the
        // follower the leader's heading.
        frame3d_get_column(ahead, leader->orient, 0);
        vec3d toward;
        vec3d_add(toward, at, ahead);
        dynamic* const follower = create_object(type, at, toward);
        // The followers made so far stay, and the leader is still returned.
        if (follower == nullptr)
            break;
        // Followers take over the leader's flags instead of rolling for themselves, so the whole
        // formation shares one result.
        if (cloaking_carrier)
            follower->ai_flags = leader->ai_flags;
        if (launcher != nullptr)
            follower->launcher = launcher;
        follower->race = leader->race;
        follower->side = leader->side;
        think_ms += formation_think_ms;
        start_following(*follower, think_ms);
        join_leader(*follower, *leader, launcher, escort);
    }
    return leader;
}

vec3d region::random_spawn_point() const
{
    // Items without an object (a scene not loaded yet) are passed over.
    int with_object = 0;
    for (int k = 0; items != nullptr && k < item_count; ++k)
        with_object += items[k].object != nullptr ? 1 : 0;
    // Without items that have an object the answer is the origin, and the modulus below is never
    // taken by zero.
    if (with_object == 0)
        return {};
    int pick = game_rand() % with_object;
    const region_item* item = items;
    // Needs no end check, because pick is below the number of items with an object. With items
    // null, A, null, B and pick 1, A lowers pick to 0 and B is chosen; null items do not count.
    for (;; ++item) {
        if (item->object != nullptr && pick-- == 0)
            break;
    }
    const double r = item->object->radius;
    const bool planet_like = item->type >= REGION_ITEM_PLANET && item->type <= REGION_ITEM_BODY3;
    // For a radius of 1000, planet-like items give distances from 2000 to 3980 and others from
    // 10000 to 49600, measured from the centre.
    const vec3d offset = planet_like ? random_offset(2 * r, 4 * r, 100) : random_offset(10 * r, 50 * r, 100);
    vec3d point;
    vec3d_add(point, item->object->pos, offset);
    return point;
}

// Only carriers and cruisers of a caste with a threat level above 3 can cloak, about one in five
// for side 0 and one in three for the others. A failed roll leaves ai_flags untouched.
void dynamic::roll_cloak()
{
    const int16_t code = type_code_of(*this);
    if ((code != OBJTYPE_CARRIER && code != OBJTYPE_CRUISER) || caste_threat_level(side) <= cloak_threat_level)
        return;
    const int draw = game_rand();
    const bool cloaks = side == 0 ? draw % 5 == 0 : draw % 3 == 0;
    if (!cloaks)
        return;
    ai_flags |= cloaked_ai_flags;
    cloak_complete();
}
