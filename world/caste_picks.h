// Race and caste codes: categories resolved to one race or caste, and a caste's threat level.
#pragma once

#include <cstdint>

// A race (or a race picked from a race category code).
uint8_t race_pick(uint16_t code);
// A caste (or a caste picked from a caste category code).
uint8_t caste_pick(uint16_t code);
// How dangerous the caste is, 0 and up.
int caste_threat_level(uint8_t caste);
