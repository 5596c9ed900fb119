// A probe launcher entry of the command craft; the craft slot holds ten of them.
#pragma once

#include <cstdint>

struct dynamic;

inline constexpr int32_t PROBE_ITEM_NONE = 9999;
// probe_slot.item codes of the three probe types.
inline constexpr int32_t PROBE_LONG_RANGE = 196;
inline constexpr int32_t PROBE_MEDIUM_RANGE = 197;
inline constexpr int32_t PROBE_SHORT_RANGE = 198;

// probe_slot.state
inline constexpr int32_t PROBE_NONE = 0;
inline constexpr int32_t PROBE_READY = 1;
inline constexpr int32_t PROBE_TRAVELLING = 2;
inline constexpr int32_t PROBE_ON_STATION = 3;

struct probe_slot {
    dynamic* object = nullptr;      // the probe while it is out
    int32_t launch_minute = 0;
    int32_t state = 0;              // 0 none, 1 ready, 2 travelling, 3 in orbit
    int32_t detached = 0;           // not 0: the probe no longer counts
    int32_t launch_word = 0;        // cleared at launch
    int32_t item = PROBE_ITEM_NONE;
    int32_t launcher = 0;
    int32_t silent = 0;             // running program set from the probe menu: 0 normal, 1 silent

    // Empties the entry: no object, no item, every number 0.
    void clear();
    // How many jumps the probe type travels: 8, 6 or 4 by item, 0 for any other item.
    int range() const;
    // The sensor bonus the probe type gives its region: 100, 75 or 50, 0 for any other item.
    int sensor_bonus() const;
    // A probe that is out, working and not detached.
    bool watching() const;
};
