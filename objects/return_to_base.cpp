// Sending an object home: to its launcher, or to a home it finds for itself.
#include <cstdint>
#include <span>

#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/nearest_reachable.h"
#include "world/relations.h"

namespace {

// The home-search actions a planet-surface object tries in turn, by its type.
enum home_action : uint8_t {
    home_ground_unit,   // nearest suitable object of type 11
    home_base,          // type 25
    home_carrier,       // type 24, only for types that cannot fly in atmosphere
    home_settlement,    // type 25, 2 or 3
    home_station,       // nearest reachable home, through other regions when needed
    home_vanish_now,    // 5
    home_vanish,        // 6
    home_die,           // 7
    home_type_28,       // 8
};

constexpr home_action home_person_actions[] = {home_settlement, home_type_28, home_die};
constexpr home_action home_vehicle_actions[] = {home_base, home_ground_unit, home_type_28, home_vanish};
constexpr home_action home_close_air_actions[] = {home_ground_unit, home_base, home_carrier, home_vanish_now};
constexpr home_action home_shuttle_actions[] = {home_ground_unit, home_station};
constexpr home_action home_ship_actions[] = {home_station};
constexpr home_action home_fighter_actions[] = {home_ground_unit, home_base};
constexpr home_action home_other_actions[] = {home_vanish};

constexpr int16_t home_type_vehicle = 18;
constexpr int16_t home_type_28_code = 28;
constexpr int16_t home_type_outpost = 43;
constexpr int16_t home_no_type = -1;
constexpr double home_leave_altitude = 152400.0;

// Deploy states in which a craft of the player's fleet may be called home.
bool home_slot_may_return(uint8_t deploy_state)
{
    return deploy_state == 1 || deploy_state == 2 || deploy_state == 5;
}

std::span<const home_action> home_actions_of(const objdef& type)
{
    if (objdef_is_person(type))
        return home_person_actions;
    switch (type.type) {
    case home_type_vehicle:
        return home_vehicle_actions;
    case OBJTYPE_CLOSEAIR:
        return home_close_air_actions;
    case OBJTYPE_SHUTTLE:
        return home_shuttle_actions;
    case OBJTYPE_TRANSPORT:
    case OBJTYPE_CRUISER:
    case OBJTYPE_CARRIER:
        return home_ship_actions;
    case OBJTYPE_FIGHTER:
        return home_fighter_actions;
    default:
        return home_other_actions;
    }
}

bool home_flies(const objdef& type)
{
    return (type.flags & OBJDEF_FLAG_FLIES) != 0;
}

// Only persons and the craft that have a home to go to go home.
bool home_goes_home(const objdef& type)
{
    if (objdef_is_person(type))
        return true;
    if (type.type >= OBJTYPE_CLOSEAIR && type.type <= OBJTYPE_CRUISER)
        return true;
    return type.type == OBJTYPE_CARRIER && home_flies(type);
}

bool home_on_surface(const dynamic& object)
{
    return object.region != nullptr && object.region->surface_kind != 0;
}

bool home_type_is(const dynamic& candidate, int16_t a, int16_t b, int16_t c)
{
    const objdef* const type = candidate.type_record();
    return type != nullptr && (type->type == a || type->type == b || type->type == c);
}

// The nearest active, unstranded, not hostile object of one of the types in the object's region.
dynamic* home_nearest(dynamic& object, int16_t a, int16_t b = home_no_type, int16_t c = home_no_type)
{
    dynamic* best = nullptr;
    double best_distance = 0.0;
    for (dynamic* candidate = object.region->objects; candidate != nullptr; candidate = candidate->next) {
        if (candidate == &object || candidate->status != STATUS_ACTIVE || !home_type_is(*candidate, a, b, c) ||
            candidate->is_stranded() || is_hostile(&object, candidate, false))
            continue;
        vec3d offset;
        vec3d_sub(offset, candidate->pos, object.pos);
        const double distance = offset.x * offset.x + offset.y * offset.y + offset.z * offset.z;
        if (best == nullptr || distance < best_distance) {
            best = candidate;
            best_distance = distance;
        }
    }
    return best;
}

// The type of home a station search also accepts besides stations and outposts.
int16_t home_station_type(const dynamic& object, const objdef& type)
{
    if (object.in_player_fleet())
        return home_type_outpost;
    switch (type.type) {
    case OBJTYPE_PERSON:
        return OBJTYPE_BASE;
    case OBJTYPE_PROBE:
        return OBJTYPE_STATION;
    case OBJTYPE_CLOSEAIR:
        return OBJTYPE_GROUND;
    default:
        return home_type_outpost;
    }
}

dynamic* home_nearest_station(dynamic& object, const objdef& type)
{
    return find_nearest_reachable(&object, OBJTYPE_STATION, home_station_type(object, type), home_type_outpost);
}

// One action of the fallback list: the home it found, or null. `ended` is set when the object
// left play instead.
dynamic* home_try(dynamic& object, const objdef& type, home_action action, bool& ended)
{
    switch (action) {
    case home_ground_unit:
        return home_nearest(object, OBJTYPE_GROUND);
    case home_base:
        return home_nearest(object, OBJTYPE_BASE);
    case home_carrier:
        return home_flies(type) ? nullptr : home_nearest(object, OBJTYPE_CARRIER);
    case home_settlement:
        return home_nearest(object, OBJTYPE_BASE, OBJTYPE_CIVIL, OBJTYPE_MILIT);
    case home_station:
        return home_nearest_station(object, type);
    case home_vanish_now:
    case home_vanish:
        object.vanish();
        ended = true;
        return nullptr;
    case home_die:
        object.kill(nullptr, false, "Lack of medkits");
        ended = true;
        return nullptr;
    case home_type_28:
        return home_nearest(object, home_type_28_code);
    }
    return nullptr;
}

// A home on the planet surface by the type's fallback list; null when none was found.
dynamic* home_search_surface(dynamic& object, const objdef& type)
{
    for (const home_action action : home_actions_of(type)) {
        bool ended = false;
        dynamic* const home = home_try(object, type, action, ended);
        if (ended || home != nullptr)
            return home;
    }
    return nullptr;
}

// The object heads for its launcher and docks there; a flyer on a planet surface whose home is
// elsewhere climbs out first.
void home_head_for_launcher(dynamic& object, const objdef& type)
{
    dynamic* const home = object.launcher;
    object.leader = nullptr;
    object.order = ORDER_DOCK;
    object.dock_target = object.order_target = object.set_target(home);
    object.goal_object = nullptr;
    object.ai_state = AI_STATE_COLLIDE;
    if (home->region != object.region && home_on_surface(object) && home_flies(type)) {
        object.entry_point.z = home_leave_altitude;
        object.ai_state = AI_STATE_LEAVE_PLANET;
    }
    if (craft_control* const control = craft_control_of(&object))
        control->target = home;
}

}  // namespace

void dynamic::return_to_base()
{
    // A crew member far from its launcher is brought home by the AI.
    if (crew_index >= 0 && (launcher == nullptr || launcher->region != region)) {
        flags |= DYN_FLAG_RECALL;
        hold();
        return;
    }
    const ::objdef* const type = type_record();
    if (group_member != nullptr || type == nullptr || !home_goes_home(*type))
        return;
    if (launcher != nullptr && launcher->status != STATUS_ACTIVE) {
        const ::objdef* const launcher_type = launcher->type_record();
        const bool waits_for_it = is_person() && launcher_type != nullptr && launcher_type->dormant_ms != 0;
        if (!waits_for_it)
            launcher = nullptr;
    }
    if (const craft_control* const control = craft_control_of(this);
        control != nullptr && !home_slot_may_return(control->deploy_state))
        return;
    if (launcher == nullptr) {
        if (in_player_fleet()) {
            hold();
            return;
        }
        launcher = home_on_surface(*this) ? home_search_surface(*this, *type) : home_nearest_station(*this, *type);
        if (launcher == nullptr)
            return;
    }
    if (launcher->region == region || !home_on_surface(*this) || home_flies(*type))
        home_head_for_launcher(*this, *type);
}
