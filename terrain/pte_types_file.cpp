// Reads "ptetypes.ini": site textures, weather rows, decals, craters, tree and flock kinds and
// the planet types.
#include <cctype>
#include <climits>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <string>

#include "terrain/pte_craters.h"
#include "terrain/pte_definitions.h"
#include "terrain/pte_terrain.h"
#include "terrain/pte_tokenizer.h"
#include "terrain/pte_vegetation_lists.h"

namespace {

// Counts one more entry of a bounded table; past the bound the line is refused with a logged line.
bool types_room(const pte_text_stream& stream, int count, int limit, const char* table)
{
    // The count itself is not raised here; the caller does that after a true answer. With a limit
    // of 4, counts 0 to 3 pass and 4 is refused, so a passing count is also a valid index for the
    // new entry.
    if (count < limit)
        return true;
    pte_log_refusal(stream, (std::string("more than ") + std::to_string(limit) + " " + table + ": the line is refused").c_str());
    return false;
}

// A value that counts, sizes or indexes something; outside its range the line is refused with a
// logged line.
bool types_in_range(const pte_text_stream& stream, int value, int low, int high, const char* what)
{
    if (value >= low && value <= high)
        return true;
    pte_log_refusal(stream, (std::string("a ") + what + " of " + std::to_string(value) + " outside " +
                             std::to_string(low) + ".." + std::to_string(high) + ": the line is refused").c_str());
    return false;
}

// A decimal of the line, as above.
bool types_in_range(const pte_text_stream& stream, float value, float low, float high, const char* what)
{
    // A NaN, which strtof can read from the text "nan", fails both comparisons and is refused.
    if (value >= low && value <= high)
        return true;
    char text[160];
    std::snprintf(text, sizeof text, "a %s of %g outside %g..%g: the line is refused", what, value, low, high);
    pte_log_refusal(stream, text);
    return false;
}

// A flock kind's values that count, size or move its members, each within what the flock pass can
// carry out.
bool types_flock_in_range(const pte_text_stream& stream)
{
    // The first value out of range ends the chain, so a bad line logs one refusal and not several.
    // Tokens 2, 6 and 8 are not part of the check.
    return types_in_range(stream, pte_token_float(3), -pte_flock_fastest, pte_flock_fastest, "flock kind's lowest speed") &&
           types_in_range(stream, pte_token_float(4), -pte_flock_fastest, pte_flock_fastest, "flock kind's highest speed") &&
           types_in_range(stream, pte_token_float(5), -pte_flock_widest_turn_scale, pte_flock_widest_turn_scale,
               "flock kind's turn scale") &&
           types_in_range(stream, pte_token_int(7), 0, INT_MAX, "flock kind's member count") &&
           types_in_range(stream, pte_token_int(9), 1, pte_flock_widest_half_range, "flock kind's half range") &&
           types_in_range(stream, pte_token_int(10), -pte_flock_highest_altitude, pte_flock_highest_altitude,
               "flock kind's altitude");
}

void types_read_site_textures(pte_text_stream& stream)
{
    terrain.site_texture_count = 0;
    // Rewinding lets the sections stand in the file in whatever order. The outer loop takes up
    // repeated sections too, because each search goes on behind the end header of the one before.
    stream.rewind();
    while (pte2SkipTo("[sitetextures]", stream) == 1) {
        while (pte_section_line(stream, "[endsitetextures]")) {
            if (!pte_has_tokens(stream, 2))
                continue;
            const int set = pte_token_int(0);
            if (set < 0 || set >= pte_ground_set_count) {
                pte_log_refusal(stream, "a site texture outside the ground sets 0..255 is refused");
                continue;
            }
            pte_copy_name(stream, terrain.ground_sets[set].name, pte_tokens[1]);
            // This counts accepted lines, not distinct sets: two lines for set 130 raise it by 2,
            // and the later name replaces the earlier.
            ++terrain.site_texture_count;
        }
    }
}

void types_read_weather(pte_text_stream& stream)
{
    weather_table.clear();
    stream.rewind();
    while (pte2SkipTo("[weathersystem]", stream) == 1) {
        while (pte_section_line(stream, "[endweathersystem]")) {
            // The token test comes first, so a short line is reported as short even when the table
            // is full. Once it passes, tokens 1 to 11 belong to this line and are not left over
            // from an earlier one.
            if (!pte_has_tokens(stream, 12) ||
                !types_room(stream, static_cast<int>(weather_table.size()), pte_max_weather_rows, "weather rows"))
                continue;
            pte_weather_row row{};
            pte_copy_name(stream, row.name, pte_tokens[0]);
            row.level = pte_token_byte(1);
            row.extra_a = pte_token_byte(2);
            row.haze = pte_token_byte(3);
            row.shift_r = pte_token_byte(4);
            row.shift_g = pte_token_byte(5);
            row.shift_b = pte_token_byte(6);
            row.rain = pte_token_byte(7);
            row.snow = pte_token_byte(8);
            row.extra_b = pte_token_byte(9);
            row.extra_c = pte_token_int(10);
            row.extra_d = pte_token_int(11);
            weather_table.push_back(row);
        }
    }
    weather_count = static_cast<int>(weather_table.size());
}

void types_read_decals(pte_text_stream& stream)
{
    decal_count = 0;
    stream.rewind();
    while (pte2SkipTo("[decalsystem]", stream) == 1) {
        while (pte_section_line(stream, "[enddecalsystem]")) {
            // No token test is needed: pte_section_line hands out only lines with at least one
            // token, and token 0 is all that is read.
            if (types_room(stream, decal_count, pte_max_decals, "decals"))
                pte_copy_name(stream, decal_names[decal_count++].name, pte_tokens[0]);
        }
    }
}

void types_read_craters(pte_text_stream& stream)
{
    // Resetting the count makes a reload fill the table from entry 0 again; of an entry only the
    // name is written here.
    crater_count = 0;
    stream.rewind();
    while (pte2SkipTo("[cratersystem]", stream) == 1) {
        while (pte_section_line(stream, "[endcratersystem]")) {
            if (types_room(stream, crater_count, pte_max_craters, "craters"))
                pte_copy_name(stream, crater_table[crater_count++].name, pte_tokens[0]);
        }
    }
}

void types_read_tree_list(pte_text_stream& stream)
{
    stream.rewind();
    while (pte2SkipTo("[treelist]", stream) == 1) {
        while (pte_section_line(stream, "[endtreelist]")) {
            if (!pte_has_tokens(stream, 5) || !types_room(stream, tree_list_count, pte_max_tree_list, "tree kinds") ||
                !types_in_range(stream, pte_token_int(2), 0, pte_tree_atlas_tiles - 1, "tree kind's atlas tile"))
                continue;
            char name[32];
            char second[32];
            pte_copy_name(stream, name, pte_tokens[0]);
            pte_copy_name(stream, second, pte_tokens[1]);
            pte2AddTreeListEntry(name, second, pte_token_int(2), pte_token_float(3));
        }
    }
    // Trimming waits until the last [treelist] section is read, so that a group of four may begin
    // in one section and end in the next.
    if (pte_trim_tree_list() > 0)
        pte_log_refusal(stream, "the tree kinds of an unfinished group of four are dropped");
}

void types_read_flock_list(pte_text_stream& stream)
{
    stream.rewind();
    while (pte2SkipTo("[flocklist]", stream) == 1) {
        while (pte_section_line(stream, "[endflocklist]")) {
            // The count test must come first, as the range test reads up to token 10 and would
            // otherwise judge text left from an earlier line.
            if (!pte_has_tokens(stream, 11) || !types_flock_in_range(stream))
                continue;
            char name[32];
            char model[32];
            pte_copy_name(stream, name, pte_tokens[0]);
            pte_copy_name(stream, model, pte_tokens[1]);
            pte2AddFlockListEntry(name, model, pte_token_int(2), pte_token_float(3), pte_token_float(4),
                pte_token_float(5), pte_token_int(6), pte_token_int(7), pte_token_int(8), pte_token_int(9),
                pte_token_int(10));
        }
    }
}

// The line's values after the key, at most `limit` of them; surplus values are logged.
int types_value_count(const pte_text_stream& stream, int limit)
{
    // Token 0 is the key, so "texhgt 10 20 30" has 4 tokens and 3 values, and a key alone gives 0.
    // Callers use the result as a loop bound, which keeps them inside both the tokens of the line
    // and an array of limit entries.
    const int count = pte_token_count - 1;
    if (count <= limit)
        return count;
    pte_log_refusal(stream, (std::string("more than ") + std::to_string(limit) + " values on a \"" + pte_tokens[0] +
                             "\" line: the rest is dropped").c_str());
    return limit;
}

// The kinds a set names, found by name in their list; an empty list has none to give, and the
// names are refused with a logged line. The number of kinds kept.
template <typename Entry, std::size_t N>
uint8_t types_read_kinds(const pte_text_stream& stream, Entry* (&kinds)[N], Entry* (*find)(const char*),
    const char* list)
{
    // The limit comes from the length of the array itself. The returned byte can hold the count
    // only while N stays at 255 or below.
    const int count = types_value_count(stream, static_cast<int>(N));
    int kept = 0;
    for (int k = 0; k < count; ++k) {
        // A separate index packs the kinds found without gaps, so entries 0 to kept - 1 are filled
        // even if an earlier name gave none.
        if (Entry* const kind = find(pte_tokens[k + 1]))
            kinds[kept++] = kind;
    }
    if (kept < count)
        pte_log_refusal(stream, (std::string("a \"") + pte_tokens[0] + "\" line names kinds of an empty " + list +
                                 ": they are refused").c_str());
    return static_cast<uint8_t>(kept);
}

void types_read_tree_set(pte_text_stream& stream, pte_climate_band& band)
{
    pte_tree_set& set = *pte2AddTreeSet(band);
    while (pte_section_line(stream, "[endtreeset]")) {
        const char* const key = pte_tokens[0];
        if (std::strcmp(key, "texture") == 0) {
            set.texture_count = static_cast<uint8_t>(types_value_count(stream, pte_max_tree_set_entries));
            for (int k = 0; k < set.texture_count; ++k)
                set.textures[k] = pte_token_byte(k + 1);
        } else if (std::strcmp(key, "density") == 0 && pte_has_tokens(stream, 2)) {
            set.density = pte_token_int(1);
        } else if (std::strcmp(key, "trees") == 0) {
            set.tree_count = types_read_kinds(stream, set.trees, pte2FindTreeListEntry, "[treelist]");
        }
    }
}

void types_read_flock_set(pte_text_stream& stream, pte_climate_band& band)
{
    pte_flock_set& set = *pte2AddFlockSet(band);
    while (pte_section_line(stream, "[endflockset]")) {
        if (std::strcmp(pte_tokens[0], "flocks") != 0)
            continue;
        // Filling starts at entry 0, so a second "flocks" line in the same set overwrites the
        // first instead of adding to it.
        set.flock_count = types_read_kinds(stream, set.flocks, pte2FindFlockListEntry, "[flocklist]");
    }
}

void types_read_climate_line(pte_text_stream& stream, pte_climate_band& band)
{
    // The key points into the shared token slots, so its text changes when a nested set reads
    // further lines. That does not matter here, since the else-if chain tests nothing after the
    // branch that was taken.
    const char* const key = pte_tokens[0];
    if (std::strcmp(key, "[treeset]") == 0) {
        types_read_tree_set(stream, band);
    } else if (std::strcmp(key, "[flockset]") == 0) {
        types_read_flock_set(stream, band);
    } else if (std::strcmp(key, "texhgt") == 0) {
        band.threshold_count = types_value_count(stream, pte_max_thresholds);
        for (int k = 0; k < band.threshold_count; ++k)
            band.ground_thresholds[k] = pte_token_byte(k + 1);
    } else if (std::strcmp(key, "name") == 0 && pte_has_tokens(stream, 2)) {
        // When a known key has too few values, pte_has_tokens logs it and returns false; the later
        // comparisons then fail too, and the band keeps its earlier value.
        pte_copy_name(stream, band.name, pte_tokens[1]);
    } else if (std::strcmp(key, "range") == 0 && pte_has_tokens(stream, 3)) {
        band.lat_min = pte_token_byte(1);
        band.lat_max = pte_token_byte(2);
    } else if (std::strcmp(key, "scale") == 0 && pte_has_tokens(stream, 2)) {
        band.height_scale = pte_token_float(1);
    } else if (std::strcmp(key, "cloud") == 0 && pte_has_tokens(stream, 2)) {
        band.haze = pte_token_int(1);
    } else if (std::strcmp(key, "base") == 0 && pte_has_tokens(stream, 2)) {
        band.base = pte_token_byte(1);
    } else if (std::strcmp(key, "water") == 0 && pte_has_tokens(stream, 2)) {
        band.water = pte_token_byte(1);
    } else if (std::strcmp(key, "tint") == 0 && pte_has_tokens(stream, 4)) {
        band.tint_r = pte_token_byte(1);
        band.tint_g = pte_token_byte(2);
        band.tint_b = pte_token_byte(3);
    } else if (std::strcmp(key, "weather") == 0 && pte_has_tokens(stream, 3)) {
        band.weather_min = pte_token_byte(1);
        band.weather_max = pte_token_byte(2);
    }
}

void types_read_textures(pte_text_stream& stream, pte_planet_type& type)
{
    // A second [textures] block of the same type starts over from index 0 and replaces the first.
    type.texture_count = 0;
    while (pte_section_line(stream, "[endtextures]")) {
        if (!pte_has_tokens(stream, 4) || !types_room(stream, type.texture_count, pte_max_textures, "textures"))
            continue;
        // The index is claimed only after both tests, so refused lines leave no gap. The same k
        // ties together the name, its copy, the two numbers and the extra name.
        const int k = type.texture_count++;
        pte_copy_name(stream, type.texture_names[k], pte_tokens[0]);
        std::memcpy(type.texture_names_copy[k], type.texture_names[k], sizeof type.texture_names[k]);
        type.texture_a[k] = pte_token_int(1);
        type.texture_b[k] = pte_token_int(2);
        pte_copy_name(stream, type.texture_extra_names[k], pte_tokens[3]);
    }
}

void types_read_type_name(const pte_text_stream& stream, pte_planet_type& type)
{
    pte_copy_name(stream, type.name, pte_tokens[1]);
    // The cast to unsigned char is needed because toupper is undefined for negative values other
    // than EOF, which a signed char can hold. The loop covers the whole field, and the terminator
    // stays 0.
    for (char& c : type.name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The test runs on the upper-case name, so "Gaseous" and "gaseous" in the file both set the
    // flag.
    type.gaseous = std::strcmp(type.name, "GASEOUS") == 0 ? 1 : 0;
}

void types_read_type_line(pte_text_stream& stream, pte_planet_type& type)
{
    const char* const key = pte_tokens[0];
    if (std::strcmp(key, "[textures]") == 0) {
        types_read_textures(stream, type);
    } else if (std::strcmp(key, "[climate]") == 0) {
        if (!types_room(stream, type.climate_count, pte_max_climates, "climate bands")) {
            // A surplus band is still read to its end header, so that its lines are not taken for
            // lines of the planet type.
            while (pte_section_line(stream, "[endclimate]")) {
            }
            return;
        }
        pte_climate_band& band = type.climates[type.climate_count];
        while (pte_section_line(stream, "[endclimate]"))
            types_read_climate_line(stream, band);
        ++type.climate_count;
    } else if (std::strcmp(key, "type") == 0 && pte_has_tokens(stream, 2)) {
        types_read_type_name(stream, type);
    } else if (std::strcmp(key, "fogtable") == 0 && pte_has_tokens(stream, 2)) {
        pte_copy_name(stream, type.fog_table, pte_tokens[1]);
        type.has_fog_table = 1;
    } else if (std::strcmp(key, "watermap") == 0 && pte_has_tokens(stream, 3)) {
        pte_copy_name(stream, type.water_map, pte_tokens[1]);
        pte_copy_name(stream, type.water_overlay, pte_tokens[2]);
        type.has_water_map = 1;
    } else if (std::strcmp(key, "cloudmap") == 0 && pte_has_tokens(stream, 5)) {
        pte_copy_name(stream, type.cloud_map, pte_tokens[1]);
        type.cloud_count = pte_token_int(2);
        type.cloud_value_1 = pte_token_float(3);
        type.cloud_value_2 = pte_token_float(4);
        type.has_cloud_map = 1;
    } else if (std::strcmp(key, "transitionmask") == 0 && pte_has_tokens(stream, 2)) {
        pte_copy_name(stream, type.transition_mask, pte_tokens[1]);
    }
}

void types_read_planet_types(pte_text_stream& stream)
{
    stream.rewind();
    int count = 0;
    // The first pass only counts headers. "[endplanettype]" does not contain "[planettype]", so an
    // end header adds nothing to the count.
    while (pte2SkipTo("[planettype]", stream) == 1)
        ++count;
    pte2FreeTypes();
    // The table gets its full size at once and does not grow while it is filled, so references to
    // its entries stay valid. Entries start value-initialised, which is what keys absent from the
    // file leave behind.
    planet_type_table.assign(count, pte_planet_type{});
    planet_type_count = count;
    stream.rewind();
    for (pte_planet_type& type : planet_type_table) {
        // The first pass found one header for each entry, so with closed sections this search
        // succeeds. A section without its end header runs on into the next one, and the last
        // entries then keep their initial values.
        pte2SkipTo("[planettype]", stream);
        while (pte_section_line(stream, "[endplanettype]"))
            types_read_type_line(stream, type);
    }
}

}  // namespace

// A file that cannot be read ends the program inside the open call, before any table here has been
// cleared. Otherwise the readers share one in-memory text, each rewinding it and looking for its
// own sections, so the file is loaded just once.
void pte2LoadTypes()
{
    pte_text_stream stream = pte_open_definition_file("ptetypes.ini");
    types_read_site_textures(stream);
    types_read_weather(stream);
    types_read_decals(stream);
    types_read_craters(stream);
    types_read_tree_list(stream);
    types_read_flock_list(stream);
    // Tree and flock sets look up their kinds by name, so both lists have to be read before the
    // planet types.
    types_read_planet_types(stream);
    pte_read_planet_file();
}
