#include "ai/target_choice.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "ai/ai_links.h"
#include "objects/craft_control.h"
#include "world/alliance.h"
#include "world/region_index.h"
#include "world/relations.h"

namespace {

// Nothing beyond this is engaged across a planet surface; objects closer than the minimum are too
// close for anything but persons.
constexpr double engage_surface_reach = 250000.0;
constexpr double engage_surface_minimum = 500.0;
// objdef.subtype of types that keep to their own reach.
constexpr uint8_t choose_fixed_reach_subtype = 9;
// Radar range modes below this make the player's craft a quarter as visible.
constexpr uint8_t engage_full_radar_mode = 2;

// The military, ground, naval and base types whose guns reach by height.
bool engage_by_height(int type)
{
    switch (type) {
    case 3: case 11: case 13: case 14: case 17: case 18: case 25: case 27: case 28: case 32: case 33:
        return true;
    default:
        return false;
    }
}

// The reach of a height-bound gun against a target h above the unit's base.
double engage_reach(const objdef& def, const dynamic& other, double h)
{
    if (!ai_type_has(other, OBJDEF_FLAG_FLIES))
        return def.min_range;
    const double low = def.min_altitude;
    const double high = def.ceiling;
    // Equal bounds leave no band to interpolate over: the whole reach applies.
    if (high == low)
        return def.max_range;
    const double reach = def.min_range + (h - low) * (def.max_range - def.min_range) / (high - low);
    return std::max(reach, 0.0);
}

bool engage_player_radar_short(const dynamic& other)
{
    craft_control* const control = craft_control_of(const_cast<dynamic*>(&other));
    return control != nullptr && control->radar_range_mode < engage_full_radar_mode;
}

bool engage_height_test(dynamic& object, const dynamic& other, double distance)
{
    const objdef& def = *object.objdef;
    if (def.ceiling == 0.0f)
        return true;
    const double h = other.pos.z - (object.pos.z - object.ground_height());
    if (h < 0.0)
        return false;
    if (ai_type_has(other, OBJDEF_FLAG_FLIES) && (h > def.ceiling || h < def.min_altitude))
        return false;
    double reach = engage_reach(def, other, h);
    if (engage_player_radar_short(other))
        reach /= 4.0;
    return distance < reach;
}

// What a chooser never takes, whatever its type and order.
bool choose_excluded(const dynamic& chooser, const dynamic& c, bool sees_cloaked)
{
    if (!ai_is_live(&c) || c.is_stranded() || (c.fx_flags & FX_UNTARGETABLE) != 0 || c.fp_is_prone())
        return true;
    if ((c.is_cloaked() && !sees_cloaked) || c.is_djp() || c.is_supply_platform() || c.towed_by != nullptr)
        return true;
    if (!chooser.is_person() && c.is_person())
        return true;
    const int type = ai_type_code(c);
    return type == OBJTYPE_CIVIL || type == OBJTYPE_MILIT || type == OBJTYPE_GRENADE ||
        ai_type_has(c, OBJDEF_FLAG_MUNITION);
}

bool choose_targeting_matches(const dynamic& chooser, const dynamic& c, const dynamic* near, int flags)
{
    if ((flags & choose_targeting_near) != 0 && c.target != near)
        return false;
    return (flags & choose_targeting_chooser) == 0 || c.target == &chooser;
}

bool choose_within_reach(const dynamic& chooser, double d, double range)
{
    if (range != 0.0 && d > range)
        return false;
    if (ai_on_surface(chooser) && d > engage_surface_reach)
        return false;
    return chooser.objdef->subtype != choose_fixed_reach_subtype || d <= chooser.objdef->max_range;
}

// The farthest choose_within_reach lets a candidate be.
double choose_reach_limit(const dynamic& chooser, double range)
{
    double limit = range != 0.0 ? range : std::numeric_limits<double>::infinity();
    if (ai_on_surface(chooser))
        limit = std::min(limit, engage_surface_reach);
    if (chooser.objdef->subtype == choose_fixed_reach_subtype)
        limit = std::min(limit, static_cast<double>(chooser.objdef->max_range));
    return limit;
}

// The nearest candidate met so far; among equally near ones the first in list order.
class target_search final : public region_search {
public:
    target_search(dynamic& chooser, const dynamic& near, double range, int flags)
        : chooser_(chooser), near_(near), range_(range), flags_(flags), sees_cloaked_(chooser.cloak_ready()),
          own_type_(ai_type_code(chooser))
    {
    }

    double reach() const override
    {
        const double limit = choose_reach_limit(chooser_, range_);
        return best_ != nullptr ? std::min(limit, std::sqrt(best_d2_)) : limit;
    }

    void visit(dynamic& c, int rank) override
    {
        if (&c == &chooser_ || c.objdef == nullptr)
            return;
        // Only a nearer candidate can win: the farther ones need no more tests.
        const double d2 = ai_distance_squared(near_, c);
        if (best_ != nullptr && (d2 > best_d2_ || (d2 == best_d2_ && rank > best_rank_)))
            return;
        if (!takes(c, std::sqrt(d2)))
            return;
        best_ = &c;
        best_d2_ = d2;
        best_rank_ = rank;
    }

    dynamic* best() const { return best_; }

private:
    // The tests are all of them pure: the cheapest, who the candidate targets, goes first.
    bool takes(dynamic& c, double d) const
    {
        if (!choose_targeting_matches(chooser_, c, &near_, flags_) || !choose_within_reach(chooser_, d, range_))
            return false;
        if (choose_excluded(chooser_, c, sees_cloaked_) ||
            (own_type_ != OBJTYPE_STATION && !type_may_engage(own_type_, c.objdef->type)))
            return false;
        return chooser_.target_suits_order(&c) && is_hostile(&chooser_, &c, false) && in_engage_range(chooser_, c, d);
    }

    dynamic& chooser_;
    const dynamic& near_;
    const double range_;
    const int flags_;
    const bool sees_cloaked_;
    const int own_type_;
    dynamic* best_ = nullptr;
    double best_d2_ = 0.0;
    int best_rank_ = 0;
};

}  // namespace

bool in_engage_range(dynamic& object, const dynamic& other, double distance)
{
    if (!ai_on_surface(object) || object.objdef == nullptr)
        return true;
    if (distance > engage_surface_reach)
        return false;
    if (distance < engage_surface_minimum && !object.is_person() && !other.is_person())
        return false;
    const int type = ai_type_code(object);
    if (type == OBJTYPE_CIVIL)
        return false;
    if (type == OBJTYPE_CARRIER)
        return ai_type_has(object, OBJDEF_FLAG_FLIES);
    return !engage_by_height(type) || engage_height_test(object, other, distance);
}

dynamic* choose_target(dynamic& chooser, const dynamic* near, double range, int flags)
{
    if (chooser.region == nullptr || chooser.objdef == nullptr || near == nullptr)
        return nullptr;
    target_search search(chooser, *near, range, flags);
    search_region_objects(*chooser.region, near->pos, search);
    return search.best();
}

bool tracks_contacts(const dynamic& object)
{
    const int type = ai_type_code(object);
    if (type == OBJTYPE_CIVIL || type == OBJTYPE_MILIT)
        return false;
    return type != OBJTYPE_CARRIER || ai_type_has(object, OBJDEF_FLAG_FLIES);
}
