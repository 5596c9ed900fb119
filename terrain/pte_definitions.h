// The records of "ptetypes.ini" and "ptedefs.ini": weather rows, planet types with their climate
// bands, planets with their sites, zones and scene placements, and the lookups over them.
#pragma once

#include <cstdint>
#include <vector>

struct pte_tree_list_entry;
struct pte_flock_list_entry;
struct pte_scene_def;
struct crater_item;

// One row of "[weathersystem]"; rows come in ascending `level`.
struct pte_weather_row {
    char name[32];
    uint8_t level;
    uint8_t extra_a;
    uint8_t haze;
    uint8_t snow;
    uint8_t rain;
    uint8_t extra_b;
    uint8_t shift_r;  // colour shifts, 200 = none
    uint8_t shift_g;
    uint8_t shift_b;
    int32_t extra_c;
    int32_t extra_d;
};

inline constexpr int pte_max_weather_rows = 12;
inline constexpr int pte_max_textures = 16;
inline constexpr int pte_max_climates = 16;
inline constexpr int pte_max_thresholds = 16;
inline constexpr int pte_max_tree_set_entries = 16;
inline constexpr int pte_max_flock_set_entries = 32;

// One "[treeset]" block: the ground types it grows on and its tree kinds.
struct pte_tree_set {
    uint8_t textures[pte_max_tree_set_entries];
    uint8_t texture_count;
    pte_tree_list_entry* trees[pte_max_tree_set_entries];
    uint8_t tree_count;
    int32_t density;
    pte_tree_set* next;
};

// One "[flockset]" block: its flock kinds.
struct pte_flock_set {
    pte_flock_list_entry* flocks[pte_max_flock_set_entries];
    uint8_t flock_count;
    pte_flock_set* next;
};

// One "[climate]" block of a planet type.
struct pte_climate_band {
    char name[16];
    uint8_t lat_min;
    uint8_t lat_max;
    uint8_t ground_thresholds[pte_max_thresholds];
    int32_t threshold_count;
    float height_scale;
    int32_t haze;
    uint8_t base;
    uint8_t water;
    uint8_t tint_r;
    uint8_t tint_g;
    uint8_t tint_b;
    uint8_t weather_min;
    uint8_t weather_max;
    pte_tree_set* tree_sets;
    pte_flock_set* flock_sets;
};

// One "[planettype]" block.
struct pte_planet_type {
    int32_t gaseous;  // 1 for the type "GASEOUS"
    char name[16];    // upper case
    uint8_t has_fog_table;
    char fog_table[16];
    char cloud_map[16];
    uint8_t has_cloud_map;
    char water_map[16];
    char water_overlay[16];
    uint8_t has_water_map;
    float cloud_value_1;
    float cloud_value_2;
    int32_t cloud_count;
    char transition_mask[16];
    int32_t texture_count;
    char texture_names[pte_max_textures][16];
    char texture_names_copy[pte_max_textures][16];
    char texture_extra_names[pte_max_textures][16];
    int32_t texture_a[pte_max_textures];  // ground type k's mark colour, 0xRRGGBB
    int32_t texture_b[pte_max_textures];
    int32_t climate_count;
    pte_climate_band climates[pte_max_climates];
};

// One "[region]" line of a planet: a rectangle of blocks owned by a race and caste.
struct pte_site {
    int32_t min_u;
    int32_t min_v;
    int32_t max_u;
    int32_t max_v;
    int32_t index;
    char race[32];
    char caste[32];
    char name[32];
    pte_site* next;
};

// One "[scene]" line: a scene placed in its zone, at a terrain position.
struct pte_scene_placement {
    int32_t id;
    double u;
    double v;
    char race[32];
    char caste[32];
    pte_scene_def* scene;
    pte_scene_placement* next;
};

// One "[mzone]" line: a named block of the map and the scenes placed in it.
struct pte_mzone {
    int32_t id;
    char name[36];
    pte_site* site;
    int32_t block_u;
    int32_t block_v;
    pte_scene_placement* placements;
    pte_scene_placement* placements_last;
    pte_mzone* next;
};

// One "[planet]" block.
struct pte_planet_record {
    char name[16];
    char gas_map[16];
    int32_t index;
    uint8_t sky_layer;  // the "type" line's third token was "GASEOUS"
    uint8_t destroyed;
    pte_planet_type* type;
    int32_t map_blocks;  // a multiple of 4, at least 4
    uint8_t tint_r;
    uint8_t tint_g;
    uint8_t tint_b;
    int32_t water_level;
    uint8_t clouds;
    char height_map[16];
    int32_t height_map_negated;
    uint8_t has_global_map;
    char global_map[16];
    int32_t global_map_negated;
    pte_mzone* zones;
    pte_mzone* zones_last;
    pte_site* sites;
    pte_site* sites_last;
    crater_item* craters;
    int32_t planet_day;  // clock ticks of a day, never 0
    int32_t fog;
    int32_t fog_colour;  // 0xRRGGBB
    char bitmap[16];
};

// One "[decalsystem]" line; no decal is drawn.
struct pte_decal_def {
    char name[32];
};

inline constexpr int pte_max_decals = 32;

extern std::vector<pte_weather_row> weather_table;
extern int weather_count;
extern pte_decal_def decal_names[pte_max_decals];
extern int decal_count;
extern std::vector<pte_planet_type> planet_type_table;
extern int planet_type_count;
extern std::vector<pte_planet_record> planet_table;
extern int planet_count;

// Reads "ptetypes.ini", then "ptedefs.ini" (which names the scenes of "pteScene.ini", read before).
void pte2LoadTypes();

// The "ptedefs.ini" half of pte2LoadTypes.
void pte_read_planet_file();

// The first type whose name occurs in the text (upper-cased); the first type when none does; null
// for an empty table.
pte_planet_type* pte2FindPlanetType(const char* text);

// The planet of that whole name without regard to case, or null.
pte_planet_record* pte2FindPlanetNamed(const char* name);
// The planet of that whole name, else the first whose name occurs in the text, both without
// regard to case; else the first planet, with a logged line. Null for an empty table.
pte_planet_record* pte2FindPlanet(const char* text);

// Frees every planet's zones, placements, sites and craters, then the table; clears pte_planet.
void pte2FreePlanets();
// Frees every climate band's tree and flock sets, then the type table; clears the current type.
void pte2FreeTypes();
