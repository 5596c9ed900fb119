// Reads "ptedefs.ini": the planets with their sites, zones and scene placements.
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

#include "terrain/pte_definitions.h"
#include "terrain/pte_objects.h"
#include "terrain/pte_planet_load.h"
#include "terrain/pte_tokenizer.h"

namespace {

constexpr int planets_default_day = 1440;
constexpr int planets_smallest_map = 4;
constexpr double planets_block_size = 204800.0;
// The map's width in units is an int.
constexpr int planets_largest_map = INT_MAX / 204800 & ~3;
// A day's length plus half a day of offset stays an int.
constexpr int planets_longest_day = INT_MAX / 2;

// "[-]name": the name into the field; 1 when a '-' preceded it.
int planets_read_map_name(const pte_text_stream& stream, char (&field)[16])
{
    // Expects the caller to have checked for a second token. "-relief" stores "relief" and returns
    // 1, which later makes pte2InvertMaps negate that map.
    const bool negated = pte_tokens[1][0] == '-';
    pte_copy_name(stream, field, pte_tokens[1] + (negated ? 1 : 0));
    return negated ? 1 : 0;
}

void planets_read_type(pte_planet_record& planet)
{
    planet.type = pte2FindPlanetType(pte_tokens[1]);
    // The same pair of type and flag that pte2DestroyPlanet sets at run time, so a planet can also
    // start out destroyed.
    planet.destroyed = strcasecmp(pte_tokens[1], "destroyed") == 0 ? 1 : 0;
    // Compared with case, unlike "destroyed". This is separate from the type's own gaseous flag:
    // it makes load_surface lay sky layers over a planet that has ground.
    planet.sky_layer = pte_token_count >= 3 && std::strcmp(pte_tokens[2], "GASEOUS") == 0 ? 1 : 0;
}

// A map side under 4 blocks would leave no whole group of blocks to divide by.
void planets_read_size(const pte_text_stream& stream, pte_planet_record& planet)
{
    const int size = pte_token_int(1);
    // The upper limit works out at 10484 blocks. A refused line leaves map_blocks as it was, which
    // is 0 if no earlier "size" line was accepted; planets_check_block looks for that 0.
    if (size < planets_smallest_map || size > planets_largest_map) {
        pte_log_refusal(stream, (std::string(planet.name) + ": a \"size\" outside 4.." +
                                 std::to_string(planets_largest_map) + " is refused").c_str());
        return;
    }
    // Rounded down to a multiple of 4: 10 becomes 8 and 7 becomes 4.
    planet.map_blocks = size & ~3;
}

void planets_read_day(const pte_text_stream& stream, pte_planet_record& planet)
{
    planet.planet_day = pte_token_int(1);
    if (planet.planet_day > 0 && planet.planet_day <= planets_longest_day)
        return;
    pte_log_refusal(stream, (std::string(planet.name) + ": a \"planetday\" outside 1.." +
                             std::to_string(planets_longest_day) + " reads as 1440").c_str());
    // A bad day replaces an earlier good one with the default, where a refused size keeps the
    // earlier value.
    planet.planet_day = planets_default_day;
}

void planets_add_site(const pte_text_stream& stream, pte_planet_record& planet, int& site_counter)
{
    // The keyword counts as a token, so 8 means seven values after it.
    if (!pte_has_tokens(stream, 8))
        return;
    auto* const site = new pte_site{};
    site->min_u = pte_token_int(1);
    site->min_v = pte_token_int(2);
    site->max_u = pte_token_int(3);
    site->max_v = pte_token_int(4);
    // Numbers the sites of one planet from 0 in file order; the counter belongs to the caller and
    // starts over with each planet.
    site->index = site_counter++;
    pte_copy_name(stream, site->race, pte_tokens[5]);
    pte_copy_name(stream, site->caste, pte_tokens[6]);
    pte_copy_name(stream, site->name, pte_tokens[7]);
    (planet.sites_last != nullptr ? planet.sites_last->next : planet.sites) = site;
    // The tail moves only after the statement above has used the old one to choose between the
    // list head and the last site's link. Appending this way keeps file order, and
    // planets_add_zone relies on the tail being the newest site.
    planet.sites_last = site;
}

// A place read from the file that must lie inside its bounds; outside them the line is refused.
bool planets_inside(const pte_text_stream& stream, const pte_planet_record& planet, double value, double high,
    const char* what)
{
    // Written as a test for being inside, so that a NaN, which fails both comparisons, is refused.
    // Both ends belong to the range.
    if (value >= 0.0 && value <= high)
        return true;
    pte_log_refusal(stream, (std::string(planet.name) + ": a \"" + pte_tokens[0] + "\" line whose " + what +
                             " lies outside 0.." + std::to_string(static_cast<long long>(high)) + " is refused").c_str());
    return false;
}

void planets_add_zone(const pte_text_stream& stream, pte_planet_record& planet)
{
    // The token count is tested first, so the numbers are read only when they are present. The
    // blocks may run from 0 to 10483, the bound of the largest map and not of this planet, so the
    // order of "size" and "[mzone]" lines does not matter.
    if (!pte_has_tokens(stream, 4) ||
        !planets_inside(stream, planet, pte_token_int(2), planets_largest_map - 1, "block u") ||
        !planets_inside(stream, planet, pte_token_int(3), planets_largest_map - 1, "block v"))
        return;
    auto* const zone = new pte_mzone{};
    // Ids count up from 0 within the planet; a refused line uses none up.
    zone->id = planet.zones_last != nullptr ? planet.zones_last->id + 1 : 0;
    pte_copy_name(stream, zone->name, pte_tokens[1]);
    zone->block_u = pte_token_int(2);
    zone->block_v = pte_token_int(3);
    // A zone belongs to the "[region]" line accepted last before it, so the order of lines in the
    // file carries meaning. The link is null when no site came first.
    zone->site = planet.sites_last;
    (planet.zones_last != nullptr ? planet.zones_last->next : planet.zones) = zone;
    planet.zones_last = zone;
}

void planets_add_placement(const pte_text_stream& stream, pte_planet_record& planet)
{
    // A scene stands inside its zone's block.
    if (!pte_has_tokens(stream, 6) ||
        !planets_inside(stream, planet, pte_token_float(2), planets_block_size, "place along u") ||
        !planets_inside(stream, planet, pte_token_float(3), planets_block_size, "place along v"))
        return;
    // Looks the scene up by name, so the scene definitions have to be read before this file. An
    // unknown scene drops the line without a log entry.
    pte_scene_def* const scene = pte2FindScene(pte_tokens[1]);
    if (scene == nullptr)
        return;
    // The placement goes to the zone accepted last, so one that follows a refused "[mzone]" line
    // lands in the zone before it.
    pte_mzone* const zone = planet.zones_last;
    if (zone == nullptr) {
        pte_log_refusal(stream, (std::string(planet.name) + ": a \"[scene]\" line before any \"[mzone]\" line is refused").c_str());
        return;
    }
    auto* const placement = new pte_scene_placement{};
    placement->id = zone->placements_last != nullptr ? zone->placements_last->id + 1 : 0;
    placement->scene = scene;
    // The file gives places relative to the zone's block; the stored ones are relative to the
    // whole map. Block 3 and place 1000 give 3 * 204800 + 1000 = 615400.
    placement->u = pte_token_float(2) + zone->block_u * planets_block_size;
    placement->v = pte_token_float(3) + zone->block_v * planets_block_size;
    pte_copy_name(stream, placement->race, pte_tokens[4]);
    pte_copy_name(stream, placement->caste, pte_tokens[5]);
    // Counted after all checks have passed, so refused lines leave it alone; the count runs on
    // from planet to planet.
    ++scene->placement_count;
    (zone->placements_last != nullptr ? zone->placements_last->next : zone->placements) = placement;
    zone->placements_last = placement;
}

void planets_read_colours(const pte_text_stream& stream, pte_planet_record& planet)
{
    if (!pte_has_tokens(stream, 4))
        return;
    if (std::strcmp(pte_tokens[0], "fogcolor") == 0) {
        // Packed without a signed overflow, whatever the numbers.
        const auto part = [](int n) { return static_cast<uint32_t>(pte_token_int(n)); };
        // Red, green and blue from the high byte down: 10 20 30 gives 655360 + 5120 + 30 = 660510.
        planet.fog_colour = static_cast<int32_t>((part(1) << 16) + (part(2) << 8) + part(3));
        return;
    }
    // load_select_planet copies these three into planet_light.
    planet.tint_r = pte_token_byte(1);
    planet.tint_g = pte_token_byte(2);
    planet.tint_b = pte_token_byte(3);
}

void planets_read_line(const pte_text_stream& stream, pte_planet_record& planet, int& site_counter)
{
    // Lines in brackets and the colours check their own token count. The other keys share the test
    // for one value below, and a key without a value is skipped silently, as is an unknown key.
    const char* const key = pte_tokens[0];
    if (std::strcmp(key, "[region]") == 0)
        planets_add_site(stream, planet, site_counter);
    else if (std::strcmp(key, "[mzone]") == 0)
        planets_add_zone(stream, planet);
    else if (std::strcmp(key, "[scene]") == 0)
        planets_add_placement(stream, planet);
    else if (std::strcmp(key, "fogcolor") == 0 || std::strcmp(key, "tintcolor") == 0)
        planets_read_colours(stream, planet);
    else if (pte_token_count >= 2) {
        // Log entries identify the planet by this field, so a line refused before the "name" line
        // is logged with an empty name.
        if (std::strcmp(key, "name") == 0)
            pte_copy_name(stream, planet.name, pte_tokens[1]);
        else if (std::strcmp(key, "type") == 0)
            planets_read_type(planet);
        else if (std::strcmp(key, "size") == 0)
            planets_read_size(stream, planet);
        else if (std::strcmp(key, "fog") == 0)
            planet.fog = pte_token_int(1);
        else if (std::strcmp(key, "clouds") == 0)
            planet.clouds = pte_token_int(1) != 0 ? 1 : 0;
        else if (std::strcmp(key, "planetbitmap") == 0)
            pte_copy_name(stream, planet.bitmap, pte_tokens[1]);
        else if (std::strcmp(key, "waterlevel") == 0)
            planet.water_level = pte_token_int(1);
        else if (std::strcmp(key, "heightmap") == 0)
            planet.height_map_negated = planets_read_map_name(stream, planet.height_map);
        else if (std::strcmp(key, "gheightmap") == 0) {
            // The flag set with it is what makes load_surface read the map, so the two belong
            // together.
            planet.global_map_negated = planets_read_map_name(stream, planet.global_map);
            planet.has_global_map = 1;
        } else if (std::strcmp(key, "planetday") == 0)
            planets_read_day(stream, planet);
        else if (std::strcmp(key, "gasmap") == 0)
            pte_copy_name(stream, planet.gas_map, pte_tokens[1]);
    }
}

void planets_start_record(pte_planet_record& planet, int index)
{
    // Clears everything first, then sets the defaults that are not zero. The zero map_blocks and
    // the null type stay as marks that planets_check_block replaces if no line fills them.
    planet = pte_planet_record{};
    planet.planet_day = planets_default_day;
    planet.clouds = 1;
    planet.index = index;
    // The texture load_gas_giant gives its layers when the block has no "gasmap" line.
    std::strcpy(planet.gas_map, "Skyplane");
}

// A planet without a usable "size" line gets the smallest map rather than a zero divisor, and one
// without a "type" line the first type, as an unknown type name does.
void planets_check_block(const pte_text_stream& stream, pte_planet_record& planet)
{
    if (planet.type == nullptr)
        planet.type = pte2FindPlanetType("");
    if (planet.map_blocks != 0)
        return;
    pte_log_refusal(stream, (std::string(planet.name) + ": no usable \"size\"; the map is 4 blocks").c_str());
    planet.map_blocks = planets_smallest_map;
}

}  // namespace

// Reads the file twice: once to count the "[planet]" headers, so that the table gets its final
// size in one step, and once to fill it. Types and scenes are looked up by name along the way and
// have to be loaded before.
void pte_read_planet_file()
{
    pte_text_stream stream = pte_open_definition_file("ptedefs.ini");
    int count = 0;
    while (pte2SkipTo("[planet]", stream) == 1)
        ++count;
    // The sites, zones and placements hang on raw pointers in the old records, so they have to be
    // freed before the table is overwritten.
    pte2FreePlanets();
    planet_table.assign(count, pte_planet_record{});
    planet_count = count;
    // The counting pass has run to the end of the file.
    stream.rewind();
    for (int p = 0; p < count; ++p) {
        pte_planet_record& planet = planet_table[p];
        planets_start_record(planet, p);
        pte2SkipTo("[planet]", stream);
        int site_counter = 0;
        while (pte_section_line(stream, "[endplanet]"))
            planets_read_line(stream, planet, site_counter);
        // Waits for the end of the block because "size" and "type" may stand on any line in it.
        planets_check_block(stream, planet);
    }
    // The pointer led into the old table contents; a planet has to be loaded again to set it.
    pte_planet = nullptr;
}
