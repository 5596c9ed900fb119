#include "core/random.h"
#include "objects/dynamic.h"

namespace {

constexpr int32_t walk_bump_reverse_ms = 2500;

}  // namespace

// A walker that bumps into something backs off (or, already backing off, pauses); the reverse
// walk lasts until its next think step.
void dynamic::walk_bump()
{
    switch (ai_state) {
    case AI_STATE_WALK_REV_BACK:
    case AI_STATE_WALK_REV_LEFT:
    case AI_STATE_WALK_REV_RIGHT:
        ai_state = AI_STATE_WALK_PAUSE;
        walk_speed = 0.0f;
        break;
    case AI_STATE_WALK_AHEAD:
    case AI_STATE_WALK_PAUSE:
    case AI_STATE_WALK_TURN_LEFT:
    case AI_STATE_WALK_TURN_RIGHT:
        walk_speed = 0.0f;
        ai_state = static_cast<uint8_t>(AI_STATE_WALK_REV_BACK + game_rand() % 3);
        think_ms = walk_bump_reverse_ms;
        think_period = walk_bump_reverse_ms;
        break;
    default:
        break;
    }
}
