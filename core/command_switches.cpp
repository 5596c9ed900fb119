/*
 * Holds the shared command-line switches, all starting at zero.
 */
#include "core/command_switches.h"

int no_hw_sound = 0;
uint8_t cheats_enabled = 0;
uint8_t invulnerable = 0;
uint8_t switch_a = 0;
uint8_t no_logo_movie = 0;
