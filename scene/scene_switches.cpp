#include "scene/scene_switches.h"

uint8_t full_light_toggle = 0;
uint8_t stats_overlay_on = 0;
