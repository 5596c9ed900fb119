#include "objects/dynamic.h"

void dynamic::tactical_beam_up(int /*dt_ms*/) {}
void dynamic::tactical_beam_down(int /*dt_ms*/) {}
