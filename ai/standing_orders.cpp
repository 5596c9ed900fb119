// Leaving: fleeing through an exit, leaving through a planet; and the salvage craft's towing.
#include "ai/ai_links.h"
#include "ai/pilot_reports.h"
#include "ai/withdrawal.h"
#include "core/random.h"
#include "world/nearest_reachable.h"
#include "world/relations.h"

namespace {

constexpr int32_t standing_carrier_launched = 0x20;

bool standing_planet_like(const region_item& item)
{
    return item.type == REGION_ITEM_PLANET || item.type == REGION_ITEM_MOON || item.type == REGION_ITEM_BODY3;
}

int standing_planet_count(const ::region& where)
{
    int count = 0;
    for (int i = 0; where.items != nullptr && i < where.item_count; ++i)
        count += standing_planet_like(where.items[i]) ? 1 : 0;
    return count;
}

// Counts from 0 among planet-like items only: in star, planet, station, moon, wanted 1 gives the
// moon. The test on the left keeps other items from lowering the count.
dynamic* standing_planet_at(const ::region& where, int wanted)
{
    for (int i = 0; where.items != nullptr && i < where.item_count; ++i) {
        if (standing_planet_like(where.items[i]) && wanted-- == 0)
            return where.items[i].object;
    }
    return nullptr;
}

bool standing_stays(const dynamic& o)
{
    return !withdraws(o) || o.is_stranded() || o.move_mode == MOVE_FIXED_ORBIT;
}

void standing_head_for(dynamic& o, dynamic* exit)
{
    // Keeps what set_target returns, which need not be the exit passed in.
    o.order_target = o.set_target(exit);
    o.ai_state = AI_STATE_COLLIDE;
    o.move_mode = MOVE_FOLLOW;
}

bool standing_wreck(const dynamic& o, const dynamic& c)
{
    return (c.derelict != 0 || c.disabled != 0) && ai_is_live(&c) && c.is_towable() && c.towed_by == nullptr &&
        &c != &o;
}

// Looks at the tow from the towing side, while standing_wreck checks towed_by on the wreck itself.
bool standing_towed_in_region(const ::region& where, const dynamic& wreck)
{
    for (const dynamic* c = where.objects; c != nullptr; c = c->next) {
        if (c->towing == &wreck)
            return true;
    }
    return false;
}

}  // namespace

bool withdraws(const dynamic& o)
{
    const int type = ai_type_code(o);
    if (o.is_person() || (type >= 19 && type <= 23))
        return true;
    return type == OBJTYPE_CARRIER && ai_type_has(o, OBJDEF_FLAG_FLIES);
}

void dynamic::flee(dynamic* threat)
{
    (void)threat;
    // Group members, types without the flag and objects that must stay are left untouched.
    if (group_member != nullptr || !ai_type_has(*this, standing_carrier_launched) || standing_stays(*this))
        return;
    return_to_base();
    // With a live launcher the return to base is enough; an exit is sought only without one.
    if (ai_is_live(launcher))
        return;
    dynamic* exit = pick_exit(0, 1);
    if (exit == nullptr)
        exit = pick_exit(1, 1);
    standing_head_for(*this, exit);
    // An object that still has ORDER_LEAVE is headed for the exit again, but the pilots do not
    // report it twice.
    if (order == ORDER_LEAVE)
        return;
    order = ORDER_LEAVE;
    pilots_report_target(*this, "PILOT_TARGET_FLEE", true);
}

// Leaves through a planet, moon or planet-like body of the region drawn at random.
void dynamic::visit_random_planet()
{
    if (standing_stays(*this) || region == nullptr)
        return;
    if (ai_on_surface(*this)) {
        // On a surface there is no planet to leave through: group members halt under ORDER_SAD,
        // others keep their orders.
        if (group_member != nullptr) {
            order = ORDER_SAD;
            ai_state = AI_STATE_HALT;
        }
        return;
    }
    const int count = standing_planet_count(*region);
    // Also keeps the remainder below from dividing by zero. The count and the lookup use the same
    // test, so an index from 0 to count - 1 finds an item.
    if (count == 0) {
        flee(nullptr);
        return;
    }
    standing_head_for(*this, standing_planet_at(*region, game_rand() % count));
    order = ORDER_LEAVE;
}

// The salvage step: the last wreck of the region in tow to the last friendly station, or the
// nearest one that can be reached; home when there is nothing to do.
void dynamic::tow_derelict_to_station()
{
    if (region == nullptr)
        return;
    dynamic* wreck = nullptr;
    dynamic* station = nullptr;
    // Each match overwrites the one before, so the whole list is walked and the last wreck and
    // station remain.
    for (dynamic* c = region->objects; c != nullptr; c = c->next) {
        if (standing_wreck(*this, *c) && !standing_towed_in_region(*region, *c))
            wreck = c;
        if (ai_type_code(*c) == OBJTYPE_STATION && !is_hostile(this, c, false))
            station = c;
    }
    if (wreck == nullptr) {
        return_to_base();
        return;
    }
    // The wreck is told to hold before a station is known, so it holds even when none is found and
    // the salvage craft goes home.
    wreck->hold();
    if (station == nullptr)
        station = find_nearest_reachable(this, OBJTYPE_STATION, OBJTYPE_STATION, OBJTYPE_STATION);
    if (station != nullptr)
        tow(wreck, 0, station, 0);
    else
        return_to_base();
}
