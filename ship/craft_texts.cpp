// The status texts of ground vehicles and teams, and the names of the craft orders.
#include <cstdio>

#include "core/nav_chart.h"
#include "ship/craft_crew.h"

namespace {

// The composed texts all land in this one buffer, so a returned pointer holds its text only until
// the next composed status. A caller showing two statuses at once must copy the first. Longer
// texts are cut at 127 characters.
char craft_status_buffer[128];

// The position is the order code kept in the shuttle record, so entries must not be reordered.
constexpr const char* craft_shuttle_orders[] = {
    "NONE", "DEPLOY TEAM", "EXTRACT TEAM", "DEPLOY DRONE", "EXTRACT DRONE",
    "DEPLOY CARGO", "EXTRACT CARGO", "DEPLOY OC", "EXTRACT OC",
};
constexpr const char* craft_vehicle_orders[] = {"NONE", "STRIKE", "PATROL", "SEARCH AND DESTROY"};

// N comes from the table passed in, so the bound follows its length: shuttle order 8 gives
// "EXTRACT OC", 9 or -1 gives "UNKNOWN".
template <size_t N>
const char* craft_order_name(const char* const (&names)[N], int order)
{
    return order >= 0 && order < static_cast<int>(N) ? names[order] : "UNKNOWN";
}

const char* craft_place_text(int place)
{
    return navdata_root != nullptr ? navdata_root->find(static_cast<int16_t>(place)) : "SPACE";
}

// The shuttle carrying the unit, by its field; -1 when none does.
int craft_carrier(const GAMER_CLASS& record, uint8_t SC_CLASS::*field, int unit)
{
    // The lowest shuttle index wins if two name the same unit. An empty shuttle holds 99 in the
    // field, which no vehicle index from 0 to 15 can match.
    for (int a = 0; a < craft_records_per_kind; ++a) {
        if (record.shuttles[a].*field == unit)
            return a;
    }
    return -1;
}

const char* craft_ready_text(int carrier)
{
    if (carrier < 0)
        return craft_text("PAPI_STATUSAVAILABLE");
    // Shuttles count from 0 in the record but from 1 on screen, so carrier 0 reads as 1.
    std::snprintf(craft_status_buffer, sizeof craft_status_buffer, "%s %d", craft_text("PAPI_UNITLOADEDON"), carrier + 1);
    return craft_status_buffer;
}

}  // namespace

const char* GAMER_CLASS::vehicleStatusText(int v)
{
    if (!craft_index_valid(v))
        return "UNKNOWN";
    const OC_CLASS& vehicle = vehicles[v];
    switch (vehicle.state) {
    case CRAFT_DESTROYED:
        return craft_text("PAPI_UNITDESTROYED");
    case CRAFT_READY:
        // READY covers both a free vehicle and one aboard a shuttle; only the shuttle records tell
        // them apart.
        return craft_ready_text(craft_carrier(*this, &SC_CLASS::vehicle, v));
    case CRAFT_DEPLOYED:
        std::snprintf(craft_status_buffer, sizeof craft_status_buffer, "%s %s", craft_text("PAPI_UNITDEPLOYED"),
                      craft_place_text(vehicle.deployTarget));
        return craft_status_buffer;
    default:
        return "UNKNOWN";
    }
}

const char* GAMER_CLASS::teamStatusText(int t)
{
    if (t < 0 || t >= gamer_team_count)
        return "UNKNOWN";
    const TEAM_CLASS& team = teams[t];
    switch (team.state) {
    case CRAFT_DESTROYED:
        return craft_text("PAPI_UNITDESTROYED");
    case CRAFT_READY:
        return craft_ready_text(craft_carrier(*this, &SC_CLASS::team, t));
    case CRAFT_DEPLOYED:
        // The field is both flag and place: non-zero names where the team collects and goes before
        // the fill text, while 0 leaves the fill text alone.
        if (team.collecting != 0)
            std::snprintf(craft_status_buffer, sizeof craft_status_buffer, "%s - %s", craft_place_text(team.collecting),
                          team.fillText());
        else
            std::snprintf(craft_status_buffer, sizeof craft_status_buffer, "%s", team.fillText());
        return craft_status_buffer;
    default:
        return "UNKNOWN";
    }
}

const char* GAMER_CLASS::shuttleOrderName(int a) const
{
    return craft_index_valid(a) ? craft_order_name(craft_shuttle_orders, shuttles[a].order) : "UNKNOWN";
}

const char* GAMER_CLASS::vehicleOrderName(int v) const
{
    return craft_index_valid(v) ? craft_order_name(craft_vehicle_orders, vehicles[v].order) : "UNKNOWN";
}
