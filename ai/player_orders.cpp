#include <cstdint>

#include "ai/ai_links.h"
#include "ai/team_spot.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "objects/dynamic.h"
#include "world/relations.h"

namespace {

constexpr int32_t player_orders_minute_ms = 60000;
// The height a craft climbs to before it leaves a planet for space.
constexpr double player_orders_space_height = 152400.0;

bool player_orders_on_surface(const region* where)
{
    return where != nullptr && where->surface_kind != 0;
}

dynamic* nearest_supply_station(const dynamic& craft)
{
    if (craft.region == nullptr)
        return nullptr;
    dynamic* nearest = nullptr;
    double nearest_distance = 0.0;
    for (dynamic* other = craft.region->objects; other != nullptr; other = other->next) {
        if (other == &craft || other->status != STATUS_ACTIVE || !other->is_station() ||
            is_hostile(&craft, other, false))
            continue;
        const double distance = ai_distance_squared(craft, *other);
        if (nearest == nullptr || distance < nearest_distance) {
            nearest = other;
            nearest_distance = distance;
        }
    }
    return nearest;
}

}  // namespace

void dynamic::order_strike(dynamic* object)
{
    if (object == this)
        return;
    if (object == nullptr) {
        target = nullptr;
        return;
    }
    order = ORDER_STRIKE;
    ai_state = AI_STATE_PURSUE;
    set_target(object);
    order_target = object;
    alliance_link(this, object, true);
    alliance_link(object, this, true);
}

// The area orders: the zone is kept when it names no region; the parameter is the object type to
// hunt (-1 any).
void dynamic::order_sead(int zone, int param)
{
    if (zone >= 0 && zone < region_count)
        nav_region = static_cast<int16_t>(zone);
    order_param = static_cast<int16_t>(param);
    order_param2 = static_cast<int16_t>(order_param2 & 0xFF00);
    order = ORDER_SEAD;
}

void dynamic::order_cap(int zone, int param)
{
    if (zone >= 0 && zone < region_count)
        nav_region = static_cast<int16_t>(zone);
    order_param = static_cast<int16_t>(param);
    order_param2 = static_cast<int16_t>(order_param2 & 0xFF00);
    order = ORDER_CAP;
}

// A squad member sent to the supply station takes a team spot at the nearest platform; a craft
// docks at the nearest live station of its region that is not hostile to it, and stays put when
// there is none.
void dynamic::order_supply()
{
    if (is_person()) {
        take_team_spot(*this);
        return;
    }
    if (dynamic* const station = nearest_supply_station(*this))
        order_dock(station, 0, 0);
}

void dynamic::order_dock(dynamic* dock_at, int32_t minutes, int param)
{
    if (dock_at == nullptr || dock_at == this)
        return;
    // The player's command craft never stays away or hands over services by a menu's choice.
    if (is_command_craft()) {
        minutes = 0;
        param = 0;
    }
    set_target(dock_at);
    order_target = dock_at;
    dock_target = dock_at;
    const ::objdef* const type = type_record();
    speed_set = type != nullptr ? static_cast<float>(type->vcruise) : 0.0f;
    docked_stay_ms = minutes > 0 ? minutes * player_orders_minute_ms : minutes;
    order = ORDER_DOCK;
    if (player_orders_on_surface(region) && !player_orders_on_surface(dock_at->region)) {
        entry_point = pos;
        entry_point.z = player_orders_space_height;
        ai_state = AI_STATE_LEAVE_PLANET;
    } else {
        ai_state = AI_STATE_COLLIDE;
    }
    if (param != 0) {
        const uint32_t services = static_cast<uint32_t>(param);
        order_param = static_cast<int16_t>(services & 0xFFFF);
        order_param2 = static_cast<int16_t>(services >> 16);
    }
}

void dynamic::order_lay(int zone, int param)
{
    if (zone >= 0 && zone < region_count)
        nav_region = static_cast<int16_t>(zone);
    order_param = static_cast<int16_t>(param);
    order = ORDER_LAY;
}

void dynamic::order_escort(dynamic* escorted)
{
    if (escorted == this)
        return;
    if (escorted == nullptr) {
        if (order_target == escort_target)
            order_target = nullptr;
        if (target == escort_target)
            target = nullptr;
        escort_target = nullptr;
        return;
    }
    order = ORDER_ESCORT;
    ai_state = AI_STATE_PURSUE;
    set_target(escorted);
    escort_target = escorted;
    order_target = escorted;
    if (leader == nullptr)
        leader = escorted;
}
