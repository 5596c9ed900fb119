// The record of a deployable team: its state, condition and the material it carries.
#pragma once

#include <cstdint>

inline constexpr int team_slot_count = 10;
// The slot holds nothing.
inline constexpr int16_t team_slot_empty = 9999;
// A team carries at most this much material in all.
inline constexpr int team_load_limit = 1000;

class TEAM_CLASS {
public:
    // Ready, full condition, empty slots, not collecting.
    void init();
    // "FULL" above 999 units, else "%d%% FULL"; one shared buffer, overwritten by the next call.
    const char* fillText() const;
    // The status word of the state ("" for a state outside the status texts).
    const char* stateName() const;
    // False while destroyed, off line, deployed or stolen.
    bool isUsable() const;
    // One collection step while deployed and collecting; the condition recovers by chance.
    void tick();

    int16_t state = 0;      // index of SYSTEM_STATUS_TEXTS
    uint8_t condition = 0;  // percent
    int16_t unit_kinds[team_slot_count] = {};
    int16_t unit_counts[team_slot_count] = {};
    int16_t collecting = 0;

private:
    int collectedKind(int first_empty_slot) const;
};
