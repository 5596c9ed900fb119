// Movement programs: the move-begin that puts a scripted object into its region, and the stepping
// through the movement instructions that follow it as the object's navigation finishes each one.
#include <cstdint>

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "mission/script_bytecode.h"
#include "mission/script_ids.h"
#include "mission/script_run_state.h"
#include "mission/script_start_services.h"
#include "mission/script_strings.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"
#include "world/random_directions.h"

namespace {

constexpr uint32_t move_placement_flag = 0x01000000u;

enum : uint8_t {
    move_begin_approach = 8,
    move_begin_planet = 9,
    move_begin_orbit = 10,
    move_begin_random = 11,
    move_begin_station = 12,
};

enum : uint8_t {
    move_op_orbit_near = 10,
    move_op_jump = 14,
    move_op_navigate_near = 15,
    move_op_navigate_on_planet = 16,
    move_op_dock = 17,
    move_op_hyperjump = 18,
};

// Object types that hunt around their landing place once set down on a planet.
constexpr int16_t move_planet_hunters[] = {3, 11, 14, 17, 18, 25, 27, 28, 32};

constexpr double move_random_near = 65536.0;
constexpr double move_random_far = 3145728.0;
constexpr int move_random_steps = 48;
constexpr uint32_t move_bearing_step = 5461u * 65536u;  // a twelfth of a turn in 32-bit angle units
constexpr double move_orbit_look = 1024.0;
constexpr double move_station_look = 1000.0;

dynamic* move_find(const dynamic& object, const uint8_t* instr, int offset)
{
    return script_find_object(&object, script_int16(instr, offset));
}

vec3d move_offset_from(const vec3d& from, const vec3d& offset, double times)
{
    return {from.x + offset.x * times, from.y + offset.y * times, from.z + offset.z * times};
}

// Around the reference object at the distance, at a random place of its side; facing it or the
// target the program names.
void move_begin_approaching(dynamic& object, const uint8_t* instr)
{
    vec3d at{};
    vec3d look{};
    if (const dynamic* const reference = move_find(object, instr, 6); reference != nullptr) {
        const auto reach = static_cast<int32_t>(static_cast<double>(game_rand() % 500) + reference->radius + object.radius +
                                                500.0 + static_cast<double>(script_int32(instr, 8)) * 1000.0);
        // A negative distance could leave no room for the sideways draws.
        const int32_t half = reach / 2;
        const int32_t a = half > 0 ? game_rand() % half : 0;
        const int32_t b = half > 0 ? game_rand() % half : 0;
        vec3d offset;
        frame3d_rotate(offset, reference->orient, vec3d{static_cast<double>(reach), static_cast<double>(a), static_cast<double>(b)});
        at = move_offset_from(reference->pos, offset, 1.0);
        look = move_offset_from(reference->pos, offset, 2.0);
    }
    const dynamic* const target = move_find(object, instr, 12);
    if (target != nullptr)
        look = target->pos;
    object.ai_state = target != nullptr ? AI_STATE_PURSUE : AI_STATE_WAYFOLLOW;
    object.move_mode = MOVE_FOLLOW;
    object.face_towards(at, look);
    object.order_target = nullptr;
    object.coll_flags |= COLL_COLLIDABLE;
}

bool move_hunts_on_planet(const dynamic& object)
{
    const int16_t type = object.objdef != nullptr ? object.objdef->type : -1;
    for (const int16_t hunter : move_planet_hunters) {
        if (type == hunter)
            return true;
    }
    return false;
}

// Set down in a map zone of a planet region, then straight on with the next instruction.
void move_begin_on_planet(dynamic& object, const uint8_t* instr)
{
    const int index = script_int16(instr, 6);
    if (index < 0 || index >= region_count) {
        script_log("SCRIPT ERROR: placement in region %d outside the %d regions\n", index, region_count);
        return;
    }
    object.place_in_mzone(regions[index], script_string(script_int16(instr, 8)), script_float(instr, 10),
                          script_float(instr, 14), script_int32(instr, 18), static_cast<uint16_t>(script_int16(instr, 22)));
    script_next_movement(&object);
    if (move_hunts_on_planet(object))
        object.order_sad(-1, -1);
}

// The orbit fields both the orbit placement and the orbit instruction set.
vec3d move_set_orbit(dynamic& object, dynamic& body, const uint8_t* instr, int at)
{
    const auto distance = static_cast<int32_t>(static_cast<double>(script_int32(instr, at + 2)) + body.radius);
    object.orbit_tilt[0] = script_int16(instr, at + 10);
    object.orbit_tilt[1] = script_int16(instr, at + 12);
    object.speed = static_cast<float>(script_int32(instr, at + 6));
    object.orbit_body = &body;
    object.orbit_radius = distance;
    object.move_mode = MOVE_FIXED_ORBIT;
    object.ai_state = AI_STATE_ORBIT;
    object.base_vec_a = {body.pos.x, body.pos.y + distance, body.pos.z};
    return object.base_vec_a;
}

void move_begin_orbiting(dynamic& object, const uint8_t* instr)
{
    dynamic* const body = move_find(object, instr, 6);
    // Without its body the object enters play where it is, as an approach without its reference.
    if (body == nullptr)
        return;
    const vec3d at = move_set_orbit(object, *body, instr, 6);
    object.order = ORDER_STANDARD_ORBIT;
    object.face_towards(at, {at.x + move_orbit_look, at.y, at.z});
}

void move_begin_anywhere(dynamic& object, const region& where)
{
    const vec3d offset = random_offset(move_random_near, move_random_far, move_random_steps);
    const vec3d at = move_offset_from(where.random_spawn_point(), offset, 1.0);
    object.move_mode = MOVE_FOLLOW;
    object.face_towards(at, offset);
    object.order_target = nullptr;
    object.coll_flags |= COLL_COLLIDABLE;
}

// On station beside the leader at a bearing from its nose, at the distance past both radii.
void move_begin_on_station(dynamic& object, const uint8_t* instr)
{
    dynamic* const leader = move_find(object, instr, 6);
    // Without its leader the object enters play where it is, as an approach without its reference.
    if (leader == nullptr)
        return;
    auto distance = static_cast<int32_t>(static_cast<double>(script_int32(instr, 8)) + object.radius);
    distance = static_cast<int32_t>(static_cast<double>(distance) + leader->radius);
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(static_cast<int8_t>(instr[12])) * move_bearing_step);
    vec3d bearing{static_cast<double>(cosine), static_cast<double>(sine), 0.0};
    vec3d_normalize(bearing, bearing);
    vec3d_scale(object.goal, bearing, static_cast<float>(distance));
    vec3d offset;
    frame3d_rotate(offset, leader->orient, object.goal);
    const vec3d at = move_offset_from(leader->pos, offset, 1.0);
    vec3d nose;
    frame3d_get_column(nose, leader->orient, 0);
    object.face_towards(at, move_offset_from(at, nose, move_station_look));
    object.order_target = nullptr;
    object.leader = leader;
    object.escort_target = leader;
    object.target = leader;
    object.speed_set = object.objdef != nullptr ? static_cast<float>(object.objdef->vmax) : 0.0f;
    object.order = ORDER_ESCORT;
    object.ai_state = AI_STATE_ESCORT;
    object.move_mode = MOVE_FOLLOW;
}

// Whether the kind was one of the placements; any other leaves the object where it was.
bool move_begin(dynamic& object, const region& where, const uint8_t* instr)
{
    switch (instr[5]) {
    case move_begin_approach: move_begin_approaching(object, instr); return true;
    case move_begin_planet: move_begin_on_planet(object, instr); return true;
    case move_begin_orbit: move_begin_orbiting(object, instr); return true;
    case move_begin_random: move_begin_anywhere(object, where); return true;
    case move_begin_station: move_begin_on_station(object, instr); return true;
    default: return false;
    }
}

const uint8_t* move_find_begin(const script_bytes& bytes)
{
    for (const uint8_t* instr = bytes.begin; instr != nullptr && instr < bytes.end;
         instr = script_next_instruction(bytes, instr)) {
        if (*instr == SCRIPT_OP_MOVE_BEGIN)
            return instr;
        if (*instr == SCRIPT_SECTION)
            return nullptr;
    }
    return nullptr;
}

void move_navigate_near(dynamic& object, const uint8_t* instr)
{
    object.escort_target = object.set_target(nullptr);
    object.leader = nullptr;
    object.order_target = nullptr;
    dynamic* const goal = move_find(object, instr, 3);
    if (goal == nullptr)
        return;
    object.move_to_object(goal);
    if (instr[5] != 0) {
        object.entry_point = goal->pos;
        object.ai_state = AI_STATE_LAND;
    }
}

void move_orbit_near(dynamic& object, const uint8_t* instr)
{
    if (dynamic* const body = move_find(object, instr, 1); body != nullptr)
        move_set_orbit(object, *body, instr, 1);
}

// One past the last region stands for the own region: a program does not jump then.
void move_hyperjump(dynamic& object, int index)
{
    if (index == region_count)
        return;
    if (index < 0 || index > region_count) {
        script_log("SCRIPT ERROR: hyperjump to region %d outside the %d regions\n", index, region_count);
        return;
    }
    object.leave_to_region(index);
}

void move_start(dynamic& object, const uint8_t* instr)
{
    switch (instr[0]) {
    case move_op_dock:
        if (dynamic* const dock = move_find(object, instr, 1); dock != nullptr)
            object.order_dock(dock, script_int32(instr, 3), 0);
        break;
    case move_op_navigate_near: move_navigate_near(object, instr); break;
    case move_op_navigate_on_planet: {
        // A program keeps the waypoints its earlier instructions gave.
        bool first_navigation = false;
        script_navigate_on_planet(object, instr, first_navigation);
        break;
    }
    case move_op_jump: object.move_to_object(move_find(object, instr, 1)); break;
    case move_op_hyperjump:
        move_hyperjump(object, script_int16(instr, 1));
        break;
    case move_op_orbit_near: move_orbit_near(object, instr); break;
    default: break;
    }
}

}  // namespace

void script_place_object(region* where, dynamic* object)
{
    if (where == nullptr || object == nullptr)
        return;
    object->region = where;
    object->flags &= ~move_placement_flag;
    const script_bytes bytes = script_bytes_of(*object);
    object->script_blocks = script_find_block_end(bytes, bytes.begin);
    const uint8_t* const begin = move_find_begin(bytes);
    if (begin == nullptr)
        return;
    object->move_pc = begin;
    object->dormant_ms = script_int32(begin, 1);
    object->coll_flags &= static_cast<uint8_t>(~COLL_COLLIDABLE);
    if (!move_begin(*object, *where, begin))
        return;
    if (object->dormant_ms == 0)
        object->flags |= move_placement_flag;
    else
        object->status = STATUS_STOWED;
}

void script_next_movement(dynamic* object)
{
    if (object == nullptr || object->move_pc == nullptr)
        return;
    const uint8_t* const next = script_next_instruction(script_bytes_of(*object), object->move_pc);
    object->move_pc = nullptr;
    if (next == nullptr || *next == SCRIPT_OP_MOVE_END)
        return;
    object->move_pc = next;
    object->waypoint = 0;
    move_start(*object, next);
}
