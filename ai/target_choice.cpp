#include "ai/target_choice.h"

#include <algorithm>
#include <cmath>

#include "ai/ai_links.h"
#include "objects/craft_control.h"
#include "world/alliance.h"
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
    const bool sees_cloaked = chooser.cloak_ready();
    const int own_type = ai_type_code(chooser);
    dynamic* best = nullptr;
    double best_d2 = 0.0;
    for (dynamic* c = chooser.region->objects; c != nullptr; c = c->next) {
        if (c == &chooser || c->objdef == nullptr)
            continue;
        // Only a strictly nearer candidate can win: the farther ones need no more tests.
        const double d2 = ai_distance_squared(*near, *c);
        if (best != nullptr && d2 >= best_d2)
            continue;
        const double d = std::sqrt(d2);
        if (!choose_within_reach(chooser, d, range))
            continue;
        if (choose_excluded(chooser, *c, sees_cloaked) ||
            (own_type != OBJTYPE_STATION && !type_may_engage(own_type, c->objdef->type)))
            continue;
        if (!chooser.target_suits_order(c) || !is_hostile(&chooser, c, false) ||
            !choose_targeting_matches(chooser, *c, near, flags) || !in_engage_range(chooser, *c, d))
            continue;
        best = c;
        best_d2 = d2;
    }
    return best;
}

bool tracks_contacts(const dynamic& object)
{
    const int type = ai_type_code(object);
    if (type == OBJTYPE_CIVIL || type == OBJTYPE_MILIT)
        return false;
    return type != OBJTYPE_CARRIER || ai_type_has(object, OBJDEF_FLAG_FLIES);
}
