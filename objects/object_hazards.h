// The clock the per-object hazards (gas damage, damage smoke) throttle on: the multimedia timer,
// replaceable by tests.
#pragma once

#include <cstdint>

extern uint32_t (*hazard_clock_ms)();

// While one lives, the hazards take the clock's reading from its start instead of reading the
// clock per object: a region pass reads it once for all of its objects.
class hazard_clock_reading {
public:
    hazard_clock_reading();
    ~hazard_clock_reading();
    hazard_clock_reading(const hazard_clock_reading&) = delete;
    hazard_clock_reading& operator=(const hazard_clock_reading&) = delete;

private:
    bool outer_held_;
    uint32_t outer_ms_;
};
