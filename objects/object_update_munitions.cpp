/*
 * Flies a munition for one frame and picks the way it flies: grenades on their fuse, guided flight
 * towards a target, or plain rocket flight without a lock. The result tells dynamic::update
 * whether to go on: false ends the frame here, and true is kept for munitions that hold without a
 * target.
 */
#include "core/object_types.h"
#include "core/random.h"
#include "core/region_table.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_update_steps.h"
#include "objects/region_update.h"

namespace {

constexpr int16_t munition_grenade_types[] = {OBJTYPE_GRENADE, 30, 38, 39, 40};
// Subtype that stays in the update without a target.
constexpr uint8_t munition_subtype_holds = 9;
constexpr int32_t munition_fully_cloaked = 2;

bool munition_is_grenade(const dynamic& o)
{
    for (const int16_t type : munition_grenade_types) {
        if (o.objdef->type == type)
            return true;
    }
    return false;
}

// Countermeasures of the target may shake off the lock; a fully cloaked target always does.
bool munition_lock_lost(const dynamic& o)
{
    const dynamic& target = *o.target;
    // A target in another region or no longer live does not count as a lost lock; guided_flight
    // still gets the frame.
    if (target.region != o.region || (target.flags & DYN_FLAG_LIVE) == 0)
        return false;
    if (target.cloak == munition_fully_cloaked)
        return true;
    // The chance to keep the lock, in percent. Full countermeasures leave 100 - 65 = 35 for the
    // player's fleet and 100 - 45 = 55 for others; damage brings it back towards 100.
    int keep = 100;
    if ((target.coll_flags & COLL_COUNTERMEASURES) != 0) {
        if (target.in_player_fleet())
            keep = 100 - target.gun_health() * 65 / 100;
        else
            keep = 100 - target.integrity * 45 / 100;
    }
    return game_rand() % 100 > keep;
}

}  // namespace

bool munition_step(dynamic& o, int ms)
{
    const float seconds = static_cast<float>(ms) * 0.001f;
    if (munition_is_grenade(o)) {
        o.fp_fuse_ms += ms;
        o.grenade_step(seconds);
        return false;
    }
    const bool surface = o.region != nullptr && o.region->surface_kind != 0;
    // Tested before the target, so this order flies guided on a surface even without one.
    if (o.order == ORDER_OTS_TARGET_LOCK && surface) {
        o.guided_flight(ms);
        return false;
    }
    if (o.target == nullptr) {
        if (o.objdef->subtype == munition_subtype_holds || o.order == ORDER_OTS_TARGET_LOCK)
            return true;
        o.rocket_step(seconds);
        return false;
    }
    // Rolled anew each frame, and the target is not cleared here, so a shaken munition may find
    // its lock again.
    if (munition_lock_lost(o))
        o.rocket_step(seconds);
    else
        o.guided_flight(ms);
    return false;
}
