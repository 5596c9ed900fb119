/*
 * Shared steps of object thinking: moving on from a finished state, dropping an order target that
 * is under tow, looking for threats and settling the weapons target. The searches go through
 * choose_target and only return a candidate, leaving it to the caller to set it.
 * think_settle_target comes after that choice and needs the target held before it, so that the
 * player is warned only of a change.
 */
#include "ai/think_shared.h"

#include "ai/ai_links.h"
#include "ai/target_choice.h"
#include "core/random.h"
#include "objects/craft_slots.h"
#include "sound/frame_sound.h"
#include "world/relations.h"

namespace {

// Game minutes the warning voices wait in the queue.
constexpr int think_warning_short = 1000;
constexpr int think_warning_long = 4000;
// How far from the protected object, and from the object itself, threats are looked for.
constexpr double think_self_defence_radius = 75000.0;

// Tells the player, by voice, that a hostile object newly targets the player's craft.
void think_warn_player(const dynamic& o, const dynamic* old_target)
{
    dynamic* const player = player_craft;
    if (player == nullptr || o.target != player || old_target == player || player->is_person())
        return;
    // The player's own wingmen, launched craft and escorts give no warning, nor does anything that
    // is not hostile.
    if (o.leader == player || o.launcher == player || o.escort_target == player || !is_hostile(&o, player, false))
        return;
    if (player->is_command_craft()) {
        queue_sound("DVV15.WAV", think_warning_short);
        queue_sound("DVV3.WAV", think_warning_long);
    } else if (player->is_fighter_slot()) {
        queue_sound("DVV15.WAV", think_warning_short);
        queue_sound("DVV2.WAV", think_warning_long);
    }
}

}  // namespace

// True when the state is one that can end. Walking states also step on: ahead, pause, a turn to a
// side picked by one random bit, then ahead again. The other ending states are left for the caller
// to replace.
bool think_state_ends(dynamic& o)
{
    switch (o.ai_state) {
    case AI_STATE_DRIFT:
    case AI_STATE_BEAM_UP:
    case AI_STATE_BEAM_DOWN:
    case AI_STATE_LAND:
    case AI_STATE_WAIT:
        return true;
    case AI_STATE_WALK_AHEAD:
        o.ai_state = AI_STATE_WALK_PAUSE;
        return true;
    case AI_STATE_WALK_PAUSE:
        o.ai_state = (game_rand() & 8) != 0 ? AI_STATE_WALK_TURN_LEFT : AI_STATE_WALK_TURN_RIGHT;
        return true;
    case AI_STATE_WALK_TURN_LEFT:
    case AI_STATE_WALK_TURN_RIGHT:
    case AI_STATE_WALK_REV_BACK:
    case AI_STATE_WALK_REV_LEFT:
    case AI_STATE_WALK_REV_RIGHT:
        o.ai_state = AI_STATE_WALK_AHEAD;
        return true;
    default:
        return false;
    }
}

// True only when a strike or capture order has become ORDER_SAD. A tow order is cancelled outright
// and gives false, as does an order that merely loses its target.
bool think_drop_towed_order_target(dynamic& o)
{
    const dynamic* const held = o.order_target;
    // Acts only while the towed object is also the current target.
    if (!ai_is_live_object(held) || held->towed_by == nullptr || held != o.target)
        return false;
    o.order_target = nullptr;
    if (o.order == ORDER_STRIKE || o.order == ORDER_CAPTURE) {
        o.order = ORDER_SAD;
        return true;
    }
    if (o.order == ORDER_TOW) {
        o.set_target(nullptr);
        o.order = ORDER_NONE;
        o.ai_state = AI_STATE_WAYFOLLOW;
    }
    return false;
}

void think_settle_target(dynamic& o, const dynamic* old_target)
{
    // Runs before the fallback below, so a target taken over from the order is not announced by
    // this call.
    think_warn_player(o, old_target);
    if (o.target == nullptr)
        o.set_target(o.order_target);
}

// A leader that is also the launcher does not count as a task.
bool think_has_task(const dynamic& o)
{
    return o.target != nullptr || o.order_target != nullptr || o.dock_target != nullptr ||
        (o.leader != nullptr && o.leader != o.launcher);
}

void think_ground_patrol(dynamic& o)
{
    if (o.waypoints != nullptr)
        return;
    vec3d first;
    o.patrol_point(first);
}

// Prefers whoever targets the protected object, first within the radius and then at any range, and
// only then whoever targets o itself nearby. With a null protect the first two searches find
// nothing and self-defence still works.
dynamic* think_find_threat(dynamic& o, const dynamic* protect, double protect_radius)
{
    dynamic* hit = choose_target(o, protect, protect_radius, choose_targeting_near);
    if (hit == nullptr)
        hit = choose_target(o, protect, choose_any_range, choose_targeting_near);
    if (hit == nullptr)
        hit = choose_target(o, &o, think_self_defence_radius, choose_targeting_chooser);
    return hit;
}

// An object targeting o wins over a nearer one that does not: an attacker at 90000 is taken before
// a bystander at 10000. Range 0 sets no limit of its own.
dynamic* think_fresh_target(dynamic& o)
{
    dynamic* const attacker = choose_target(o, &o, 0.0, choose_targeting_near);
    return attacker != nullptr ? attacker : choose_target(o, &o, 0.0, 0);
}

bool think_area_order(const dynamic& o)
{
    return o.order == ORDER_PATROL || o.order == ORDER_LAY || o.order == ORDER_SWEEP || o.order == ORDER_SAR;
}

void think_order_sad(dynamic& o)
{
    o.order = ORDER_SAD;
    o.order_param = -1;
    o.order_param2 = 0;
}
