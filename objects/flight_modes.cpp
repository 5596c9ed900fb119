/*
 * Defines the two shared flight-mode bytes, both starting at zero.
 */
#include "objects/flight_modes.h"

uint8_t iod_on = 0;
uint8_t iod_mode = 0;
