/*
 * Sets a jink going on a live fighter that has been fired at, by giving it a timer and a count.
 */
#include <cstdio>

#include "core/diagnostics.h"
#include "core/object_types.h"
#include "core/random.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"

namespace {

constexpr int32_t jink_first_ms = 500;
constexpr int jink_spread_ms = 1000;
constexpr int jink_most = 10;

}  // namespace

void dynamic::start_jink(dynamic* fired_at)
{
    // A timer still running refuses a new start, so steady fire cannot keep resetting it. A null
    // target is accepted and ignored.
    if (fired_at == nullptr || (fired_at->flags & DYN_FLAG_LIVE) == 0 || fired_at->objdef == nullptr ||
        fired_at->objdef->type != OBJTYPE_FIGHTER || fired_at->jink_timer != 0 ||
        fired_at->ai_state == AI_STATE_HALT || fired_at->ai_state == AI_STATE_LAND)
        return;
    // For a non-negative draw this is 500 to 1499, never 0.
    fired_at->jink_timer = jink_first_ms + game_rand() % jink_spread_ms;
    fired_at->jink_count = static_cast<uint8_t>(1 + game_rand() % jink_most);
    if (debug_log != nullptr && debug_level >= 2)
        std::fprintf(debug_log, "%s performing jink\n", object_display_name(fired_at));
}
