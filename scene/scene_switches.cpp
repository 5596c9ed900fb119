/*
 * Holds the scene drawing's switches, all zero at the start.
 */
#include "scene/scene_switches.h"

uint8_t full_light_toggle = 0;
uint8_t stats_overlay_on = 0;
uint8_t disable_laser_rendering = 0;
uint8_t disable_shield_anims = 0;
uint8_t disable_beam_rendering = 0;
