#include "objects/dynamic.h"

void dynamic::tactical_leave_planet(int /*dt_ms*/) {}
