// What the NAVITRON page asks of the navigation chart: planets by name, their labels and the
// planet a click on the galaxy map picks.
#pragma once

#include <string>

struct NavPlanet;
struct NavSystem;

// The chart planet named so, without regard to case; null when none.
const NavPlanet* find_planet(const char* name);
// The star system of that planet (names compared without regard to case); null when none.
const NavSystem* find_planet_system(const char* name);

// "PLANET/System" for the chart planet of that name (without regard to case), the planet's name
// upper-cased; empty for a name that is no chart planet. The name itself is left as it is.
std::string planet_location_label(const char* name);

// The chart planet whose map position lies within 10 pixels of the map point on both axes, the
// first in chart order; null when none.
const NavPlanet* planet_near(int map_x, int map_y);

// The planet a click at the map point picks for a navigation officer of that skill: the one near
// the point, except that below skill 35 one click in five picks a random chart planet. Null when
// none is picked (always with an empty chart).
const NavPlanet* pick_planet(int map_x, int map_y, int skill);
