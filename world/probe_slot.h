// A probe launcher entry of the command craft; the craft slot holds ten of them.
#pragma once

#include <cstdint>

struct dynamic;

inline constexpr int32_t PROBE_ITEM_NONE = 9999;

struct probe_slot {
    dynamic* object = nullptr;      // the probe while it is out
    int32_t launch_minute = 0;
    int32_t state = 0;              // 0 none, 1 ready, 2 travelling, 3 in orbit
    int32_t detached = 0;
    int32_t launch_word = 0;        // cleared at launch
    int32_t item = PROBE_ITEM_NONE;
    int32_t launcher = 0;

    // Empties the entry: no object, no item, every number 0.
    void clear();
};
