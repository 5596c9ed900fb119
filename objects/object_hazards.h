// The clock the per-object hazards (gas damage, damage smoke) throttle on: the multimedia timer,
// replaceable by tests.
#pragma once

#include <cstdint>

extern uint32_t (*hazard_clock_ms)();
