/*
 * Sets up a small world for steering tests from ObjectKit's types and regions. Objects from make
 * are listed in objects_ and released by the destructor, while make_slot fills entries of the
 * global craft_slots and does not list them. Both go through set_up, so the same arguments give
 * the same starting state.
 */
#include "support/flight_kit.h"

#include "core/fixed_math.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_lifetime.h"
#include "world/recent_objects.h"
#include "world/world_tick.h"

namespace test_support {

void centre_pilot_controls(craft_control& control)
{
    control.engine_on = 1;
    control.landing_state = 0;
    control.control_flags = 0;
    control.control_flag_b = 0;
    control.control_word_a = control.control_word_b = control.control_word_c = 0;
}

namespace {

// objdef.flags: flies in an atmosphere; moved by the motion step; engine level kept in level_a.
constexpr int32_t flight_flies = 0x8;
constexpr int32_t flight_moves = 0x20;
constexpr int32_t flight_own_engine = 0x80;
constexpr uint8_t flight_surface_kind = 7;

object_type_source flight_type(const char* model, int16_t code, int32_t flags, float yaw, float roll, float pitch)
{
    // Every type gets the motion and own-engine flags here; callers add only flight_flies, which
    // the tank and the person go without.
    object_type_source type = object_type(model, code, flags | flight_moves | flight_own_engine);
    type.def.rates[0] = yaw;
    type.def.rates[1] = roll;
    type.def.rates[2] = pitch;
    type.def.vmax = 300;
    type.def.vcruise = 200;
    return type;
}

}  // namespace

FlightKit::FlightKit()
{
    sine_table_fill();
    // Types are looked up by index, so this order has to match the FLIGHT_ enum: the second entry
    // is FLIGHT_ROLLER, with yaw 10, roll 90 and pitch 30.
    std::vector<object_type_source> types = {
        flight_type("FIGHTER.3D", 22, flight_flies, 30.0f, 30.0f, 30.0f),
        flight_type("ROLLER.3D", 22, flight_flies, 10.0f, 90.0f, 30.0f),
        flight_type("TANK.3D", 11, 0, 30.0f, 30.0f, 30.0f),
        flight_type("SHUTTLE.3D", 20, flight_flies, 30.0f, 30.0f, 30.0f),
        flight_type("PERSON.3D", 5, 0, 30.0f, 30.0f, 30.0f),
        flight_type("BANDED.3D", 22, flight_flies, 30.0f, 30.0f, 30.0f),
    };
    types[FLIGHT_BANDED].def.min_altitude = 1000.0f;
    types[FLIGHT_BANDED].def.ceiling = 11000.0f;
    kit_.types(types);
    kit_.regions({"Space", "Terra"});
    surface()->surface_kind = flight_surface_kind;
}

FlightKit::~FlightKit()
{
    // Released here rather than through the world's removal, so the removal's clean-up of the
    // recent and priority lists is done here too: a later save would write the dangling entries.
    for (dynamic* object : objects_) {
        recent_objects_forget(object);
        object->free_parts(false);
        dynamic_release(object);
    }
    // These are globals that outlast the kit; reset, they do not carry this test's craft or
    // transit into the next.
    player_craft = nullptr;
    transit_state = 0;
}

region* FlightKit::space() const
{
    return kit_.region_named("Space");
}

region* FlightKit::surface() const
{
    return kit_.region_named("Terra");
}

void FlightKit::set_up(dynamic& object, int16_t type, region* where, const vec3d& pos)
{
    object.objdef_index = type;
    // The index and the pointer name the same type and have to be changed together.
    object.objdef = &object_types[type];
    object.flags = DYN_FLAG_LIVE;
    object.status = STATUS_ACTIVE;
    object.region = where;
    object.radius = 10.0f;
    object.level_a = 100;
    object.move_mode = MOVE_FOLLOW;
    frame3d_identity(object.orient);
    object.pos = pos;
    // The position is held twice, in pos and as the frame's origin, and both must agree; the
    // origin is set after the identity frame.
    object.orient.origin = pos;
}

dynamic* FlightKit::make(int16_t type, region* where, const vec3d& pos)
{
    dynamic* const object = dynamic_allocate();
    set_up(*object, type, where, pos);
    // Marks an object outside the craft slots. set_up leaves this field alone, so a craft slot
    // keeps its own value.
    object->slot = -1;
    objects_.push_back(object);
    return object;
}

dynamic* FlightKit::make_slot(int n, int16_t type, region* where, const vec3d& pos)
{
    // Done once per kit, so a second make_slot does not build anew the slots an earlier one set
    // up.
    if (!slots_built_) {
        kit_.craft_slots();
        record_ = std::make_unique<WholeCraftRecord>();
        slots_built_ = true;
    }
    // n is not checked, so it must be a valid slot index; the slot is not the kit's to release.
    craft_slot& slot = craft_slots[n];
    set_up(slot, type, where, pos);
    return &slot;
}

}  // namespace test_support
