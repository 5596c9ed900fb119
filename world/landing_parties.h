// Crew members put on a planet surface as persons: a landing party stepping out of a landed
// craft, the transporter's drops and pick-ups, and a shuttle's team units loaded as cargo.
#pragma once

#include <cstdint>

#include "core/vec3d.h"

struct dynamic;
struct region;

// Set to 0 when the transporter puts the player himself down.
extern int16_t transporter_person_id;

// The craft's away team steps out beside it on a surface region and follows waypoint set w.
void transit_land_party(uint8_t waypoint_set, dynamic* craft);
// The transporter drops the staged persons and goods at (x, y) of the region; returns the last
// object it put down (a person or the cargo pod), or null.
dynamic* transit_beam_down(region* where, double x, double y);
// The transporter takes the marked persons of the region back aboard.
void transit_beam_up(region* where);
// Loads the shuttle's assigned team units into its cargo while they fit.
void transit_load_team_units(dynamic* shuttle);
bool transit_team_has_units(dynamic* shuttle);

// The command menus' names for these: the team code character ('1'..'9') is the waypoint set the
// party follows.
void deploy_away_team(char team_code, dynamic* craft);
dynamic* transporter_deploy(region* where, const vec3d& ground_point);
void transporter_evacuate(region* where);
