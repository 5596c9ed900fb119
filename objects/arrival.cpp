// What an object does when it reaches the object of its order.
#include <cstdint>

#include "core/object_types.h"
#include "objects/arrival_steps.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/transitions.h"

namespace {

constexpr int arrival_first_crew_item = 445;
constexpr int arrival_last_crew_item = 461;
constexpr int16_t arrival_sweep_collects = 4;
constexpr int32_t arrival_captor_stay_ms = 900000;

// Objects out of play are passed by, except a live person of a type that sleeps and comes back.
bool arrival_accepts(const dynamic& obj)
{
    if (obj.status == STATUS_ACTIVE)
        return true;
    const objdef* const type = obj.type_record();
    return obj.is_person() && type != nullptr && type->dormant_ms != 0;
}

bool arrival_carries_cargo(const dynamic& object)
{
    const objdef* const type = object.type_record();
    return object.n_cargo > 0 || object.cargo_full != nullptr || (type != nullptr && type->type == OBJTYPE_CARGO);
}

// A sweeper collecting pods takes their goods; the persons a pod holds are not cargo and stay in it.
void arrival_sweep(dynamic& object)
{
    if (object.target != nullptr && arrival_carries_cargo(*object.target))
        object.transfer_cargo(object.target, arrival_first_crew_item, arrival_last_crew_item);
}

bool arrival_captures(const dynamic& object, const dynamic& obj)
{
    return &obj == object.order_target && &obj == object.dock_target && arrival_live(obj) &&
           (obj.derelict & 1) != 0 && obj.capture_timer == 0;
}

void arrival_capture(dynamic& object, dynamic& obj)
{
    obj.capture(&object);
    object.docked_stay_ms = arrival_captor_stay_ms;
    object.dock(&obj);
    object.return_to_base();
}

// A gate, planet or anomaly stands for a region item: the object jumps through a gate on its way.
void arrival_pass_item(dynamic& object, bool jump_order)
{
    dynamic* const passed = object.goal_object != nullptr ? object.goal_object : object.target;
    // Decided before the jump: the region change forgets the target.
    const bool jumped_to_target = jump_order && passed != nullptr && passed == object.target;
    if (passed != nullptr && !passed->is_planet_item()) {
        if (::region_item* const item = passed->region_item())
            transit_hyper_jump(&object, item, nullptr);
    }
    if (jumped_to_target) {
        object.ai_state = AI_STATE_HALT;
        object.set_target(nullptr);
    }
    object.goal_object = nullptr;
    object.get_goal();
}

void arrival_dock(dynamic& object, dynamic& obj)
{
    if (!arrival_live(obj)) {
        arrival_pass_item(object, false);
        return;
    }
    if (object.in_player_fleet() && object.player_aboard()) {
        if (craft_control* const control = craft_control_of(&object))
            control->target = &obj;
        transit_dock_player();
        object.set_target(nullptr);
        return;
    }
    object.dock(&obj);
}

}  // namespace

void dynamic::arrive(dynamic* obj)
{
    if (obj == nullptr || !arrival_accepts(*obj))
        return;
    // Reaching the next hop of a route means going through it, whatever the order.
    const uint8_t effective = obj == goal_object ? static_cast<uint8_t>(ORDER_JUMP) : order;
    switch (effective) {
    case ORDER_SWEEP:
        if (order_param == arrival_sweep_collects)
            arrival_sweep(*this);
        return;
    case ORDER_CAPTURE:
        if (arrival_captures(*this, *obj))
            arrival_capture(*this, *obj);
        else
            arrival_dock(*this, *obj);
        return;
    case ORDER_DOCK:
        arrival_dock(*this, *obj);
        return;
    case ORDER_JUMP:
        // A jump only passes through region items; it never docks.
        if (!arrival_live(*obj))
            arrival_pass_item(*this, true);
        return;
    case ORDER_RECOVER:
        arrival_recover(*this);
        return;
    case ORDER_LEAVE:
        arrival_leave(*this);
        return;
    case ORDER_TOW:
        arrival_tow(*this, *obj);
        return;
    default:
        return;
    }
}
