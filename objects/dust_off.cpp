#include "objects/dynamic.h"

void dynamic::tactical_halt(int /*dt_ms*/) {}
void dynamic::tactical_landing_ops(int /*dt_ms*/) {}
