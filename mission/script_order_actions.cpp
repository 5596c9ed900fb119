// The run's orders and movement: escort, jump, navigate, dock, hyperjump, resupply, tow, the
// zone orders, return to base, attack, defend, recover, capture and flee.
#include "core/region_table.h"
#include "mission/script_run_state.h"
#include "mission/script_strings.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "terrain/map_zones.h"
#include "terrain/pte_definitions.h"

namespace {

// Carries out the script instructions that give objects their orders. script_order_action switches
// on the opcode in byte 0 and either calls a method of the run's own object or hands over to a
// helper, which reads its operands at fixed byte offsets. Navigation and resupply name the object
// they act on, while the other orders go to the run's own object. Both kinds of navigation end in
// script_navigate_to, which uses the run's first_navigation flag to decide whether the old
// waypoints are dropped.
constexpr uint8_t order_op_escort = 12;
constexpr uint8_t order_op_jump = 14;
constexpr uint8_t order_op_navigate_near = 15;
constexpr uint8_t order_op_navigate_on_planet = 16;
constexpr uint8_t order_op_dock = 17;
constexpr uint8_t order_op_hyperjump = 18;
constexpr uint8_t order_op_resupply = 52;
constexpr uint8_t order_op_flee = 62;
constexpr uint8_t order_op_tow = 73;
constexpr uint8_t order_op_patrol = 74;
constexpr uint8_t order_op_lay = 75;
constexpr uint8_t order_op_sar = 76;
constexpr uint8_t order_op_minesweep = 77;
constexpr uint8_t order_op_sad = 78;
constexpr uint8_t order_op_sead = 79;
constexpr uint8_t order_op_cap = 80;
constexpr uint8_t order_op_rtb = 81;
constexpr uint8_t order_op_attack = 82;
constexpr uint8_t order_op_defend = 83;
constexpr uint8_t order_op_recover = 128;
constexpr uint8_t order_op_capture = 130;
constexpr uint8_t order_op_dockwith = 146;

constexpr float order_metres_per_foot = 0.3048f;
// An operand of -1 in return to base means that the instruction names no base.
constexpr int order_id_none = -1;

// The object forgets its target, escort, leader and order target.
void order_clear_target(dynamic& object)
{
    object.escort_target = object.set_target(nullptr);
    object.leader = object.escort_target;
    object.order_target = object.escort_target;
}

// Byte 3 chooses the form: nonzero escorts the object whose id is at byte 1, zero ends the escort.
// Ending it sets the order to ORDER_SAD and also drops the target, leader and order target.
void order_escort(const script_run_state& run, const uint8_t* instr)
{
    if (instr[3] != 0) {
        run.self->escort(script_run_find(run, script_int16(instr, 1)));
        return;
    }
    run.self->order = ORDER_SAD;
    order_clear_target(*run.self);
}

void order_navigate_near(script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find_live(run, script_int16(instr, 1));
    if (object == nullptr)
        return;
    // Targets are cleared before the goal is looked up, so a goal that is not found still costs
    // the object its targets but leaves its waypoints alone.
    order_clear_target(*object);
    const int goal_id = script_int16(instr, 3);
    const dynamic* const goal = script_run_find(run, goal_id);
    // The goal's position is read once, at this moment, and passed on together with its id. The
    // waypoint kind is 1 when byte 5 is nonzero and 2 otherwise; kind 0 comes only from navigation
    // on a planet.
    if (goal != nullptr)
        script_navigate_to(*object, goal->pos, goal_id, instr[5] != 0 ? 1 : 2, run.first_navigation);
}

void order_navigate_on_planet(script_run_state& run, const uint8_t* instr)
{
    dynamic* const object = script_run_find(run, script_int16(instr, 1));
    if (object != nullptr)
        script_navigate_on_planet(*object, instr, run.first_navigation);
}

// The ids here are read as unsigned 16-bit numbers, so a stored -1 is looked up as 65535. Both
// craft must be found live, or nothing is ordered. The craft at byte 5 receives the order and the
// supplier at byte 7 is its partner.
void order_resupply(const script_run_state& run, const uint8_t* instr)
{
    dynamic* const craft = script_run_find_live(run, static_cast<uint16_t>(script_int16(instr, 5)));
    dynamic* const supplier = script_run_find_live(run, static_cast<uint16_t>(script_int16(instr, 7)));
    if (craft != nullptr && supplier != nullptr)
        craft->order_dock(supplier, script_int32(instr, 1), static_cast<int8_t>(instr[9]));
}

void order_tow(const script_run_state& run, const uint8_t* instr)
{
    dynamic& self = *run.self;
    dynamic* const towed = script_run_find(run, script_int16(instr, 1));
    dynamic* const destination = script_run_find(run, script_int16(instr, 4));
    // A tow is a link held at both ends. The old one is undone on the towed object first, because
    // self.towing is the only way to reach it here and is lost once set to null.
    if (self.is_towing()) {
        self.towing->towed_by = nullptr;
        self.towing = nullptr;
    }
    self.tow(towed, static_cast<int16_t>(script_tow_mode(instr[3])), destination,
             static_cast<int16_t>(script_tow_follow_up(instr[6])));
}

// The zone orders take a region index (one past the last: the own region) and a parameter.
void order_in_zone(const script_run_state& run, const uint8_t* instr)
{
    dynamic& self = *run.self;
    const int zone = script_region_operand(run, script_int16(instr, 1));
    // The parameter is a signed byte, so 0xFF arrives as -1.
    const int parameter = static_cast<int8_t>(instr[3]);
    switch (instr[0]) {
    case order_op_lay: self.order_lay(zone, parameter); break;
    case order_op_sar: self.order_sar(zone, parameter); break;
    case order_op_minesweep: self.order_sweep(zone, static_cast<int16_t>(parameter)); break;
    case order_op_sad: self.order_sad(zone, parameter); break;
    case order_op_sead: self.order_sead(zone, parameter); break;
    // Cap has no case of its own: the caller passes just the six zone opcodes. A new zone opcode
    // needs a case here as well as in script_order_action, or it would be flown as a cap.
    default: self.order_cap(zone, parameter); break;
    }
}

// Back to the launcher; a craft without one may be given one by id.
void order_return_to_base(const script_run_state& run, const uint8_t* instr)
{
    dynamic& self = *run.self;
    const int id = script_int16(instr, 1);
    // A launcher already set is kept, whatever id the instruction carries. If the id finds nothing
    // the launcher stays null, and break_off is called all the same.
    if (self.launcher == nullptr && id != order_id_none) {
        dynamic* const base = script_run_find(run, id);
        if (base != nullptr)
            self.launcher = base;
    }
    self.break_off();
}

}  // namespace

// Navigation goes by the object's waypoint list; the first navigate of a run starts it afresh.
void script_navigate_to(dynamic& object, const vec3d& goal, int32_t id, uint8_t kind, bool& first_navigation)
{
    // The flag belongs to the run, not to the object. The first call frees the list of the object
    // it is given and clears the flag, so three navigate instructions for one object in a run
    // leave it with three waypoints rather than the last one.
    if (first_navigation) {
        object.waypoints_free();
        first_navigation = false;
    }
    object.waypoints_add(goal, id, kind);
    object.ai_state = AI_STATE_TARGET_SEARCH;
    object.order = ORDER_NAVIGATE;
}

void script_navigate_on_planet(dynamic& object, const uint8_t* instr, bool& first_navigation)
{
    // The zone is looked up under the name of the object's region, so an object without a region
    // gets no order. An unknown zone also returns before the waypoints are touched.
    if (object.region == nullptr)
        return;
    const char* const zone_name = script_string(script_int16(instr, 5));
    double half_size = 0.0;
    const pte_mzone* const zone = pte_find_mzone(object.region->name, zone_name, half_size);
    if (zone == nullptr)
        return;
    const float map_x = script_float(instr, 7);
    const float map_y = script_float(instr, 11);
    const int32_t altitude_ft = script_int32(instr, 15);
    // Turns a zone block and an offset within the map into region coordinates centred on the map.
    // The axes are swapped: x falls as block_v and map_y grow, y rises with block_u and map_x.
    // With both blocks and both offsets at 0 the goal is (half_size, -half_size). Altitude is
    // given in feet, so 1000 becomes 304.8 metres.
    const vec3d goal{half_size - zone->block_v * map_zone_cell_size - map_y,
                     zone->block_u * map_zone_cell_size - half_size + map_x,
                     static_cast<float>(altitude_ft) * order_metres_per_foot};
    const bool land = instr[21] != 0;
    script_navigate_to(object, goal, script_int16(instr, 19), land ? 1 : 0, first_navigation);
    script_log("NAVIGATE TO %s %s (%f,%f) %d %s\n", object_display_name(&object), zone_name, map_x, map_y, altitude_ft,
               land ? "LAND" : "");
}

// Tokens outside the list give 0, which is thus both the default mode and the result for an
// unknown byte.
int script_tow_mode(uint8_t token)
{
    switch (token) {
    case 0xA9: return 2;
    case 0xAA: return 1;
    default: return 0;
    }
}

int script_tow_follow_up(uint8_t token)
{
    switch (token) {
    case 0x0C: return 3;
    case 0x11: return 2;
    case 0x54: return 1;
    default: return 0;
    }
}

// True means that the opcode belongs here, not that the order could be carried out. run.self must
// be set even for instructions that name another object, since it is dereferenced before the
// switch.
bool script_order_action(script_run_state& run, const uint8_t* instr)
{
    dynamic& self = *run.self;
    switch (instr[0]) {
    case order_op_escort: order_escort(run, instr); return true;
    case order_op_jump: self.move_to_object(script_run_find(run, script_int16(instr, 1))); return true;
    case order_op_navigate_near: order_navigate_near(run, instr); return true;
    case order_op_navigate_on_planet: order_navigate_on_planet(run, instr); return true;
    case order_op_dock: self.order_dock(script_run_find(run, script_int16(instr, 1)), script_int32(instr, 3), 0); return true;
    case order_op_hyperjump: self.leave_to_region(script_region_operand(run, script_int16(instr, 1))); return true;
    case order_op_resupply: order_resupply(run, instr); return true;
    case order_op_flee: self.flee(nullptr); return true;
    case order_op_tow: order_tow(run, instr); return true;
    case order_op_patrol: self.order_patrol(script_region_operand(run, script_int16(instr, 1))); return true;
    case order_op_lay: case order_op_sar: case order_op_minesweep: case order_op_sad: case order_op_sead: case order_op_cap:
        order_in_zone(run, instr);
        return true;
    case order_op_rtb: order_return_to_base(run, instr); return true;
    // Opcode and method names do not pair up: attack calls order_strike, defend calls
    // order_escort, and order_attack serves capture.
    case order_op_attack: self.order_strike(script_run_find(run, script_int16(instr, 1))); return true;
    case order_op_defend: self.order_escort(script_run_find(run, script_int16(instr, 1))); return true;
    case order_op_recover: self.order_recover(script_run_find(run, script_int16(instr, 1)), static_cast<int8_t>(instr[3])); return true;
    case order_op_capture: self.order_attack(script_run_find(run, script_int16(instr, 1))); return true;
    case order_op_dockwith: self.order_dock(script_run_find(run, script_int16(instr, 1)), instr[3] == 2 ? -1 : 0, 0); return true;
    default: return false;
    }
}
