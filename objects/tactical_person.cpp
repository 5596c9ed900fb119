#include "objects/dynamic.h"

void dynamic::tactical_person(int /*dt_ms*/) {}
