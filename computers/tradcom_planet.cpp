#include "computers/tradcom_planet.h"

#include <cstddef>

#include "core/nav_chart.h"

namespace {

struct LetterKey {
    char letter;
    const char* key;
};

constexpr LetterKey planet_types[] = {
    {'B', "TRADCOM_BIOLOGICAL"}, {'G', "TRADCOM_GAS"}, {'M', "TRADCOM_MINERAL"}, {'W', "TRADCOM_WATER"}};
constexpr LetterKey planet_weathers[] = {{'C', "TRADCOM_CALM"}, {'M', "TRADCOM_MODERATE"}, {'V', "TRADCOM_VIOLENT"}};
constexpr LetterKey planet_temperatures[] = {{'C', "TRADCOM_COLD"}, {'H', "TRADCOM_HOT"}, {'T', "TRADCOM_TEMPERATE"}};

template <size_t N>
const char* letter_key(const LetterKey (&table)[N], char letter)
{
    for (const LetterKey& entry : table) {
        if (entry.letter == letter)
            return entry.key;
    }
    return "TRADCOM_UNKNOWN";
}

}  // namespace

const NavBase* tradcom_dock_base(const NavPlanet* planet, const char* dock, bool* is_station)
{
    if (planet == nullptr || dock == nullptr)
        return nullptr;
    for (int i = 0; i < planet->stationCount(); ++i) {
        if (planet->station(i).name == dock) {
            *is_station = true;
            return &planet->station(i);
        }
    }
    for (int i = 0; i < planet->starbaseCount(); ++i) {
        if (planet->starbase(i).name == dock) {
            *is_station = false;
            return &planet->starbase(i);
        }
    }
    return nullptr;
}

// The chart's base line keeps what the markets need: the special-goods flag marks the bases that
// trade contraband, the supply level stands for the tech level and the favoured item type for the
// class.
int nav_base_illegal_trade(const NavBase& base)
{
    return base.special_goods != 0 ? 1 : 0;
}

int nav_base_tech_level(const NavBase& base)
{
    return base.supply_level;
}

const char* nav_base_class_code(const NavBase& base)
{
    return base.type_code;
}

// The planet line: the kind letter, values 1-4 (moons first, lifeforms and minerals third and
// fourth) and the two letters (temperature, then weather).
char nav_planet_type(const NavPlanet& planet)
{
    return planet.kind;
}

char nav_planet_weather(const NavPlanet& planet)
{
    return planet.letters[1];
}

char nav_planet_temperature(const NavPlanet& planet)
{
    return planet.letters[0];
}

int nav_planet_moons(const NavPlanet& planet)
{
    return planet.values[0];
}

int nav_planet_lifeforms(const NavPlanet& planet)
{
    return planet.values[2];
}

int nav_planet_minerals(const NavPlanet& planet)
{
    return planet.values[3];
}

const char* planet_type_key(char letter)
{
    return letter_key(planet_types, letter);
}

const char* planet_weather_key(char letter)
{
    return letter_key(planet_weathers, letter);
}

const char* planet_temperature_key(char letter)
{
    return letter_key(planet_temperatures, letter);
}
