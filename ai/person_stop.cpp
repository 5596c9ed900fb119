/*
 * Halts a person, playing the stop gait if a walk was under way and then clearing its speeds.
 */
#include "ai/item_manager.h"
#include "ai/person_gait.h"
#include "ai/person_walk_steps.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

void dynamic::fp_stop()
{
    const int gait = items != nullptr ? items->motion() : GAIT_STOP;
    // A gait of -1 means none is set yet, so it gets the stop gait even at zero speed.
    if (items != nullptr && (walk_speed != 0.0f || gait == -1 || (gait >= GAIT_WALK && gait <= GAIT_RUNBACK))) {
        fp_walk_start_animation(*this, fp_gait_stop(*this, fp_state_text));
        fp_walk_hold_gait(*this);
    }
    speed = 0.0f;
    walk_speed = 0.0f;
    vel.x = 0.0;
    vel.y = 0.0;
    // A person falling on a planet keeps falling.
    const bool surface = region != nullptr && region->surface_kind != 0;
    if (!surface || on_ground != 0)
        vel.z = 0.0;
}
