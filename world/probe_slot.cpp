/*
 * Resets a probe entry and derives its range, sensor bonus and watching state from the stored
 * fields.
 */
#include "world/probe_slot.h"

void probe_slot::clear()
{
    object = nullptr;
    launch_minute = 0;
    state = 0;
    detached = 0;
    launch_word = 0;
    launcher = 0;
    silent = 0;
    // Not 0 like the rest: this code matches no probe type, so range and sensor_bonus both give 0.
    item = PROBE_ITEM_NONE;
}

int probe_slot::range() const
{
    switch (item) {
    case PROBE_LONG_RANGE:
        return 8;
    case PROBE_MEDIUM_RANGE:
        return 6;
    case PROBE_SHORT_RANGE:
        return 4;
    default:
        return 0;
    }
}

int probe_slot::sensor_bonus() const
{
    switch (item) {
    case PROBE_LONG_RANGE:
        return 100;
    case PROBE_MEDIUM_RANGE:
        return 75;
    case PROBE_SHORT_RANGE:
        return 50;
    default:
        return 0;
    }
}

bool probe_slot::watching() const
{
    return (state == PROBE_TRAVELLING || state == PROBE_ON_STATION) && detached == 0 && object != nullptr;
}
