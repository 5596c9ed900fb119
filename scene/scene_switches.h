// Switches of the scene drawing that keys toggle.
#pragma once

#include <cstdint>

// The region scene is drawn with its light at full strength.
extern uint8_t full_light_toggle;
// The statistics line of the scene drawing is shown.
extern uint8_t stats_overlay_on;
// The debug menu's switches that leave out parts of the effect layer: the guns' beams, the
// muzzle flashes and the laser bolts.
extern uint8_t disable_laser_rendering;
extern uint8_t disable_shield_anims;
extern uint8_t disable_beam_rendering;
