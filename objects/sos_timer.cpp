/*
 * Starts the abandon countdown for unscripted objects outside the player's fleet.
 */
#include "objects/dynamic.h"

namespace {

constexpr int32_t sos_removal_ms = 300000;

}  // namespace

void dynamic::start_sos_timer()
{
    if (in_player_fleet() || script_id != 0)
        return;
    abandon_ms = sos_removal_ms;
}
