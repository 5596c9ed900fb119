/*
 * Formats the share of candidate pairs tested: 50 of 200 shows 25%.
 */
#include "world/collision_stats.h"

#include <cstdio>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "world/world_tick.h"

int collision_stats_text(char* out, std::size_t size)
{
    if (size == 0)
        return 0;
    out[0] = '\0';
    if (debug_log == nullptr || debug_level < 3 || collision_candidates == 0)
        return 0;
    const int percent = muldiv(collision_pairs_tested, 100, collision_candidates);
    const int n = std::snprintf(out, size, "CD %d%%  %06d  ", percent, collision_candidates);
    // snprintf returns the untruncated length, so a cut text reports size - 1, the characters
    // really written.
    return n < 0 ? 0 : static_cast<int>(n < static_cast<int>(size) ? n : size - 1);
}
