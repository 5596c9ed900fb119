// What the TRADCOM pages read of the navigation chart: the base the ship is docked at and the
// planet's and base's fields under the names the pages give them.
#pragma once

struct NavBase;
struct NavPlanet;

// The planet's station named like the dock location, else such a starbase; null when neither.
// is_station tells which was found.
const NavBase* tradcom_dock_base(const NavPlanet* planet, const char* dock, bool* is_station);

// A base whose market offers the contraband items trades illegally (1), else legally (0).
int nav_base_illegal_trade(const NavBase& base);
int nav_base_tech_level(const NavBase& base);
const char* nav_base_class_code(const NavBase& base);

char nav_planet_type(const NavPlanet& planet);
char nav_planet_weather(const NavPlanet& planet);
char nav_planet_temperature(const NavPlanet& planet);
int nav_planet_moons(const NavPlanet& planet);
int nav_planet_lifeforms(const NavPlanet& planet);
int nav_planet_minerals(const NavPlanet& planet);

// The text keys of the planet's letters: "TRADCOM_UNKNOWN" for a letter not listed.
const char* planet_type_key(char letter);
const char* planet_weather_key(char letter);
const char* planet_temperature_key(char letter);
