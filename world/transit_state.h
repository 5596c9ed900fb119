// The scripted transitions of the player's craft: the climb out of a planet, the start launch from
// a station, the loss of the craft or of the command craft and planetfall. One runs at a time; the
// frame loop advances it every frame and holds back manual control while it runs.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

enum : uint32_t {
    TRANSIT_STATE_NONE = 0,
    TRANSIT_STATE_LEAVE_PLANET = 1,
    TRANSIT_STATE_STATION_LAUNCH = 2,
    TRANSIT_STATE_CRAFT_DESTROYED = 3,
    TRANSIT_STATE_COMMAND_CRAFT_LOST = 4,
    TRANSIT_STATE_PLANETFALL_ORBIT = 5,
    TRANSIT_STATE_PLANETFALL_ENTRY = 6,
    TRANSIT_STATE_LANDED = 7,
};

// The running transition and the ms left in its stage.
extern uint32_t transit_state;
extern int transit_timer_ms;
// Added to the external camera's distance every frame while the craft's loss is shown.
extern float transit_camera_step;
// Start and end of the last climb out of a planet.
extern vec3d transit_orbit_point;
extern vec3d transit_exit_point;

// One frame of the running transition (also while paused); ends the stage when its time is up or
// the camera lost its object.
void transit_update();
// Ends the current stage: chains to the next one or hands control back.
void transit_finish();
