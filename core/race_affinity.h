// How the 22 races regard each other.
#pragma once

inline constexpr int race_count = 22;

// The affinity of race a towards race b: 200 for itself, 100 neutral, 0 hostile; -1 when a or
// b is not a race.
int race_affinity(int a, int b);
