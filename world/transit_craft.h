// What the transitions share about the player's craft: the deploy states of a craft slot, the
// body of its planet, its forward view and its type's ceiling while it enters an atmosphere.
#pragma once

#include <cstdint>

struct craft_control;
struct dynamic;

// craft_control.deploy_state.
enum : uint8_t {
    DEPLOY_STOWED = 0,
    DEPLOY_OUT = 1,
    DEPLOY_POD = 2,         // the fighter was lost; its crew are out in an escape pod
    DEPLOY_DESTROYED = 3,   // a loss transition runs for this slot
    DEPLOY_DEFECTING = 4,
    DEPLOY_DEFECTED = 5,
};

// The ceiling of a craft's type grows by this while the craft enters an atmosphere.
inline constexpr float transit_entry_ceiling_factor = 1.5f;

// The body object of the craft's planet item, or null.
dynamic* transit_planet_body(dynamic& craft);
// The forward view code of the slot's kind: 0 command craft, 12 shuttle, 18 ground vehicle, 24 the
// person when asked for, 6 a fighter and anything else.
int transit_forward_view(const craft_control* control, bool person_view);
// The object's type ceiling as it holds for this object: a craft entering an atmosphere flies
// under a raised ceiling that other objects of its type do not share. 0 without a type.
float craft_type_ceiling(const dynamic& object);
