#include "world/landing_parties.h"

#include "core/recorded_calls.h"

// TODO(stand-in): landing parties and the transporter are being built; each request is recorded.
void transit_land_party(uint8_t waypoint_set, dynamic* craft)
{
    record_call({"transit_land_party", craft, nullptr, waypoint_set, nullptr, {}});
}

dynamic* transit_beam_down(region* where, double x, double y)
{
    (void)where;
    (void)x;
    (void)y;
    record_call({"transit_beam_down", nullptr, nullptr, 0, nullptr, {}});
    return nullptr;
}

void transit_beam_up(region* where)
{
    (void)where;
    record_call({"transit_beam_up", nullptr, nullptr, 0, nullptr, {}});
}

void transit_load_team_units(dynamic* shuttle)
{
    record_call({"transit_load_team_units", shuttle, nullptr, 0, nullptr, {}});
}

bool transit_team_has_units(dynamic* shuttle)
{
    (void)shuttle;
    return false;
}

void deploy_away_team(char team_code, dynamic* craft)
{
    transit_land_party(static_cast<uint8_t>(team_code - '0'), craft);
}

dynamic* transporter_deploy(region* where, const vec3d& ground_point)
{
    return transit_beam_down(where, ground_point.x, ground_point.y);
}

void transporter_evacuate(region* where)
{
    transit_beam_up(where);
}
