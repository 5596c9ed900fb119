// The fire decision of a person under AI control, once per frame its think step allows fire.
#include "ai/ai_links.h"
#include "ai/fp_services.h"
#include "ai/item_manager.h"
#include "ai/target_choice.h"
#include "core/object_types.h"
#include "core/random.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/fire_control.h"
#include "world/alliance.h"
#include "world/relations.h"

namespace {

constexpr uint8_t fire_holds_while_cloaked = 4;
constexpr uint8_t fire_cloak_mark = 2;
constexpr uint8_t fire_weapons_off = 1;
constexpr uint8_t fire_untargetable = 0x20;
constexpr int32_t fire_refusal_ms = 500;
constexpr int fire_jam_spread_ms = 250;
constexpr int32_t fire_cloak_rethink_ms = 30000;

// The ai_flags test lets 0 through, and any value with bit 4 set: 4 and 6 may fire, 2 alone may
// not. The null check on objdef covers the later steps, which read its ranges and type without
// testing it again.
bool fire_barred(const dynamic& p)
{
    return p.gun_charge != 0 || p.disabled != 0 || p.anomaly != nullptr || p.status != STATUS_ACTIVE ||
           (p.ai_flags != 0 && (p.ai_flags & fire_holds_while_cloaked) == 0) || (p.hold_fire & fire_weapons_off) != 0 ||
           p.objdef == nullptr;
}

bool fire_cloaking(const dynamic& p)
{
    return p.cloak == 1 || p.cloak == 2;
}

// A shot of an object that holds fire while cloaked marks it; the next shot ends the cloak.
void fire_breaks_cloak(dynamic& p)
{
    if ((p.ai_flags & fire_holds_while_cloaked) == 0)
        return;
    // The first cloaked shot takes ai_flags from 4 to 6 and leaves the cloak up; the second takes
    // it back to 4 and ends the cloak. The mark is cleared and both think timers are set even if
    // the cloak has gone in the meantime.
    if ((p.ai_flags & fire_cloak_mark) != 0) {
        if (fire_cloaking(p))
            p.cloak_end();
        p.ai_flags = static_cast<uint8_t>(p.ai_flags & ~fire_cloak_mark);
        p.think_ms = fire_cloak_rethink_ms;
        p.think_period = fire_cloak_rethink_ms;
    } else if (fire_cloaking(p)) {
        p.ai_flags = static_cast<uint8_t>(p.ai_flags | fire_cloak_mark);
    }
}

bool fire_target_unseen(const dynamic& t)
{
    return t.is_cloaked() || t.fp_is_prone() || t.is_stranded() || (t.fx_flags & fire_untargetable) != 0;
}

// The target's distance between hulls, and the closest it may be; false when there is nothing to
// fire at this frame.
bool fire_range(dynamic& p, double& distance, double& minimum)
{
    distance = 0.0;
    minimum = 0.0;
    // A target that is the leader or the person itself counts as none. The result is then true
    // with both distances 0, so the range test passes and the line of aim alone decides.
    dynamic* target = p.target == p.leader || p.target == &p ? nullptr : p.target;
    if (target == nullptr)
        return true;
    if (target->status != STATUS_ACTIVE)
        return false;
    const bool forced = p.order == ORDER_STRIKE && p.order_target == target;
    if (!forced && !is_hostile(&p, target, false))
        return false;
    vec3d goal;
    vec3d to;
    minimum = static_cast<double>(p.radius) + target->radius;
    // With radii of 1 each, a goal 10 away gives 10 - 2 = 8, while one 3 away gives 1, which is
    // raised to the minimum of 2.
    distance = std::max(vec3d_length(vec3d_sub(to, p.goal_position(goal, false), p.pos)) - minimum, minimum);
    // Giving up the target does not end the attempt: the result stays true, and another hostile in
    // the line of aim may still be shot at.
    if (ai_is_live_object(target) && (!in_engage_range(p, *target, distance) || fire_target_unseen(*target))) {
        p.order_target = nullptr;
        p.target = nullptr;
    } else {
        fire_warn_player(p, target);
    }
    return true;
}

bool fire_line_clear(dynamic& p)
{
    dynamic* const hit = p.fp_pick_aim();
    if (hit != nullptr && hit == p.leader)
        return false;
    // The order matters: the leader in the line of aim stops the shot first, and only then does a
    // leader with a running fire_cooldown clear it, even with nothing in the line.
    if (p.leader != nullptr && p.leader->fire_cooldown != 0)
        return true;
    if (hit == nullptr)
        return false;
    return hit == p.target || (is_hostile(&p, hit, false) && hit->objdef != nullptr &&
                               type_may_engage(p.objdef->type, hit->objdef->type));
}

void fire_jammed(dynamic& p)
{
    p.gun_charge += p.objdef->gun_charge + fire_refusal_ms + game_rand() % fire_jam_spread_ms;
    dvItemMgr& items = *p.items;
    const int kind = items.heldKind();
    const int mode = items.currentMode();
    // An empty magazine with packs left is reloaded and the weapon kept; in other cases the busy
    // state is cleared and the best usable weapon taken up.
    if (items.loadedShots(kind, mode) == 0 && items.shotsAvailable(kind, mode) > 0) {
        items.reload(kind, mode, false);
        return;
    }
    items.setBusy(false);
    p.fp_best_weapon(0);
}

}  // namespace

void dynamic::fp_fire()
{
    if (fire_barred(*this))
        return;
    double distance = 0.0;
    double minimum = 0.0;
    if (!fire_range(*this, distance, minimum))
        return;
    if (distance >= 2.0 * objdef->gun_range || distance < minimum)
        return;
    if (const craft_control* const control = craft_control_of(this); control != nullptr && control->weapons_armed == 0)
        return;
    if (!fire_line_clear(*this)) {
        // The added charge makes fire_barred refuse while it lasts, so a blocked line is not
        // traced again every frame.
        gun_charge += objdef->gun_charge + fire_refusal_ms;
        return;
    }
    if (items == nullptr || items->getWeapon() < 0)
        return;
    // The leading :: picks the free function; without it the name would find this member, which
    // takes no arguments.
    if (::fp_fire(this, 0)) {
        fire_breaks_cloak(*this);
        // Each shot at the player lights his fire lamp once more.
        fire_warn_player(*this, target);
    } else {
        fire_jammed(*this);
    }
}
