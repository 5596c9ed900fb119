// The standard weapon loadouts of loadouts.ini: ten item numbers each, chosen by mission.
#pragma once

#include <cstdint>
#include <vector>

inline constexpr int loadout_size = 10;
// The item number of an empty hardpoint.
inline constexpr int32_t loadout_no_item = 9999;

struct Loadout {
    int32_t values[loadout_size] = {};

    // The address of value i; null outside 0-9.
    int32_t* at(int i) { return i >= 0 && i < loadout_size ? &values[i] : nullptr; }
    const int32_t* at(int i) const { return i >= 0 && i < loadout_size ? &values[i] : nullptr; }
};

// The loadouts in file order.
extern std::vector<Loadout> loadouts;

// Empties the list, then reads loadouts.ini. A line with fewer than ten numbers has 9999 (no
// item) in the rest; a line without any number adds nothing. 1 when the file is missing or
// refused.
int load_loadouts_ini();

// Empties the list.
void loadouts_free();
