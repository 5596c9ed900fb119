/*
 * Holds the tables of weather rows, decals, planet types and planets, looks types and planets up
 * by name, and frees them with the lists they own. The find functions return pointers into the
 * vectors, good only until that table grows or is cleared, which is why pte_planet and
 * pte_current_type become null when their tables are freed.
 */
#include "terrain/pte_definitions.h"

#include <cctype>
#include <string>
#include <strings.h>
#include <utility>

#include "terrain/pte_craters.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_tokenizer.h"

std::vector<pte_weather_row> weather_table;
int weather_count = 0;
pte_decal_def decal_names[pte_max_decals];
int decal_count = 0;
std::vector<pte_planet_type> planet_type_table;
int planet_type_count = 0;
std::vector<pte_planet_record> planet_table;
int planet_count = 0;

namespace {

std::string definitions_upper(const char* text)
{
    std::string upper(text);
    // toupper is undefined for negative values other than EOF, which a plain char above 127 can
    // become, hence the cast.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper;
}

template <typename Record>
void definitions_free_list(Record*& list)
{
    while (list != nullptr)
        delete std::exchange(list, list->next);
}

void definitions_free_planet(pte_planet_record& planet)
{
    // Placements hang from the zones, so they are freed first. The tail pointers are cleared below
    // because their items are gone.
    for (pte_mzone* zone = planet.zones; zone != nullptr; zone = zone->next)
        definitions_free_list(zone->placements);
    definitions_free_list(planet.zones);
    definitions_free_list(planet.sites);
    pte_free_craters(planet);
    planet.zones_last = nullptr;
    planet.sites_last = nullptr;
}

}  // namespace

pte_planet_type* pte2FindPlanetType(const char* text)
{
    if (planet_type_table.empty())
        return nullptr;
    const std::string upper = definitions_upper(text);
    for (pte_planet_type& type : planet_type_table) {
        // The type's name is sought as it stands in the upper-cased text, so a name with
        // lower-case letters does not match. The first hit in table order wins.
        if (upper.find(type.name) != std::string::npos)
            return &type;
    }
    return &planet_type_table.front();
}

pte_planet_record* pte2FindPlanetNamed(const char* name)
{
    for (pte_planet_record& planet : planet_table) {
        if (strcasecmp(planet.name, name) == 0)
            return &planet;
    }
    return nullptr;
}

pte_planet_record* pte2FindPlanet(const char* text)
{
    if (planet_table.empty())
        return nullptr;
    // The exact name is tried first: with Mars listed before Marsh, the text Marsh would otherwise
    // stop at Mars.
    if (pte_planet_record* const named = pte2FindPlanetNamed(text))
        return named;
    const std::string upper = definitions_upper(text);
    for (pte_planet_record& planet : planet_table) {
        if (upper.find(definitions_upper(planet.name)) != std::string::npos)
            return &planet;
    }
    pte_log_line(std::string("ptedefs.ini: no planet \"") + text + "\"; " + planet_table.front().name + " stands in");
    return &planet_table.front();
}

void pte2FreePlanets()
{
    for (pte_planet_record& planet : planet_table)
        definitions_free_planet(planet);
    planet_table.clear();
    planet_count = 0;
    pte_planet = nullptr;
}

void pte2FreeTypes()
{
    for (pte_planet_type& type : planet_type_table) {
        // The bands hold plain pointers, so clearing the table alone would leave these lists
        // allocated.
        for (int k = 0; k < type.climate_count; ++k) {
            definitions_free_list(type.climates[k].tree_sets);
            definitions_free_list(type.climates[k].flock_sets);
        }
    }
    planet_type_table.clear();
    planet_type_count = 0;
    pte_current_type = nullptr;
}
