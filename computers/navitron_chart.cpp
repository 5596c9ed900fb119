/*
 * Answers name and position queries by walking the chart's tables in order: a planet is found by
 * name, its system through the planet's system_name, and the label joins the two. A click passes a
 * skill roll before the search by position. The pointers returned point into the chart's own
 * tables, not at copies.
 */
#include "computers/navitron_chart.h"

#include <strings.h>

#include <cctype>
#include <cstring>

#include "core/nav_chart.h"
#include "core/random.h"

namespace {

constexpr int pick_reach = 10;
constexpr int sure_pick_skill = 35;
constexpr int misplaced_pick_odds = 5;

// Within the reach of the point, exclusive, on one axis.
bool near_on_axis(int planet, int point)
{
    // With the planet at 100, points 91 to 109 match, while 90 and 110 do not.
    return planet - pick_reach < point && point < planet + pick_reach;
}

}  // namespace

const NavPlanet* find_planet(const char* name)
{
    for (const NavPlanet& planet : nav_planets) {
        if (strcasecmp(planet.name, name) == 0)
            return &planet;
    }
    return nullptr;
}

const NavSystem* find_planet_system(const char* name)
{
    const NavPlanet* const planet = find_planet(name);
    if (planet == nullptr)
        return nullptr;
    for (const NavSystem& system : nav_systems) {
        if (strcasecmp(system.name, planet->system_name) == 0)
            return &system;
    }
    return nullptr;
}

std::string planet_location_label(const char* name)
{
    const NavPlanet* const planet = find_planet(name);
    if (planet == nullptr)
        return {};
    std::string label = planet->name;
    // The cast is needed because toupper is undefined for a negative char.
    for (char& c : label)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const NavSystem* const system = find_planet_system(name);
    label += '/';
    label += system != nullptr ? system->name : "";
    return label;
}

const NavPlanet* planet_near(int map_x, int map_y)
{
    for (const NavPlanet& planet : nav_planets) {
        if (near_on_axis(planet.number1, map_x) && near_on_axis(planet.number2, map_y))
            return &planet;
    }
    return nullptr;
}

const NavPlanet* pick_planet(int map_x, int map_y, int skill)
{
    // Skill is tested first, so a skilled officer's click draws no random number. For the others,
    // remainders 1 to 4 search by position and 0 picks at random.
    if (skill >= sure_pick_skill || game_rand() % misplaced_pick_odds > 0)
        return planet_near(map_x, map_y);
    if (nav_planets.empty())
        return nullptr;
    return &nav_planets[static_cast<size_t>(game_rand()) % nav_planets.size()];
}
