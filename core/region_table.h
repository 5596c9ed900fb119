// The region table: every region of the world (star systems, planet surfaces and the null region
// "nulspace") with its items, read once at start-up from "connect.dat". Item links to regions
// become pointers while loading; all texts are pooled (string_pool.h).
#pragma once

#include <cstdint>
#include <span>

#include "core/vec3d.h"

struct dynamic;
struct object_group;
struct anomaly;
struct wing_generator;
struct TIO;
struct region;
struct table_cursor;

// region_item.type
inline constexpr int16_t REGION_ITEM_PLANET = 1;
inline constexpr int16_t REGION_ITEM_MOON = 2;
inline constexpr int16_t REGION_ITEM_BODY3 = 3;  // a third planet-like body
inline constexpr int16_t REGION_ITEM_JUMPGATE = 4;
inline constexpr int16_t REGION_ITEM_FLUXFIELD = 5;
inline constexpr int16_t REGION_ITEM_WORMHOLE = 6;
inline constexpr int16_t REGION_ITEM_BLACKHOLE = 7;
inline constexpr int16_t REGION_ITEM_DEBRIS = 10;
inline constexpr int16_t REGION_ITEM_GAS = 12;

// One entry of a debris field's contents, as the mission gives it.
struct debris_entry {
    int32_t first = 0;
    uint16_t second = 0;
    uint16_t third = 0;
    uint16_t fourth = 0;
    uint16_t fifth = 0;
};

// A planet, moon, gate, anomaly, debris field or gas cloud of a region.
struct region_item {
    dynamic* object = nullptr;      // owned (from dynamic_allocate) when object_owned is set
    const char* name = nullptr;
    const char* name2 = nullptr;    // for gates the destination
    region** links = nullptr;       // link_count regions; for planet-like items the first is the surface
    dynamic* rep_object = nullptr;
    int32_t day_length = 0;         // planet-like items: game minutes per day
    const char* text3 = nullptr;    // planet-like items only
    vec3d pos{};
    int16_t link_count = 0;
    int16_t type = 0;
    int16_t number = 0;             // counted across the whole table
    int16_t file_word = 0;
    int16_t announced = 0;         // the "near" warning for the item was given
    int16_t value_a = 0;
    int16_t value_b = 0;
    int16_t object_owned = 0;
    int16_t value_c = 0;
    int32_t value_d = 0;
    uint8_t value_e = 0;
    debris_entry* debris = nullptr;  // debris fields: debris_count entries from the mission (new[])
    int16_t debris_count = 0;
};

// A crater left in a planet-surface region's terrain, kept so that a reloaded planet gets it back.
struct crater_mark {
    crater_mark* next = nullptr;
    double u = 0.0;
    double v = 0.0;
    float radius = 0.0f;  // in terrain cells
};

// A mark of the save file's second surface list: nothing in play makes one, so the region keeps
// what a loaded save held and writes it back unchanged. Members in their stored widths.
struct surface_mark_node {
    surface_mark_node* next = nullptr;
    double x = 0.0;
    double y = 0.0;
    float size = 0.0f;
    int32_t word = 0;
    uint8_t first_byte = 0;
    uint8_t second_byte = 0;
    float last = 0.0f;
};

struct region {
    region* next = nullptr;                // link of the loaded-regions list
    int16_t loaded = 0;
    int16_t index = 0;
    object_group* scene = nullptr;
    dynamic* objects = nullptr;
    dynamic* statics = nullptr;
    uint8_t surface_kind = 0;              // 0 space; 7 planet, 5 moon, 6 third body surface
    uint8_t anchor_flag = 0;
    int16_t item_count = 0;
    region_item* items = nullptr;          // null when item_count is 0
    int16_t object_count = 0;
    int16_t first_item = 0;                // table-wide number of items[0]
    anomaly* anomalies = nullptr;
    int16_t generator_count = 0;
    int32_t reserved_word = 0;
    wing_generator* generators = nullptr;  // a raw block, released with std::free
    dynamic* iter_current = nullptr;
    int32_t iter_phase = 0;
    const char* name = nullptr;
    const char* prefix_name = nullptr;
    const char* location_name = nullptr;
    const char* sector_name = nullptr;
    const char* quadrant_name = nullptr;
    // Surface regions only.
    const char* texture_name = nullptr;
    const char* sky_name = nullptr;
    const char* palette_name = nullptr;
    region* parent = nullptr;
    region_item* entry_item = nullptr;     // the planet-like item that leads here
    int16_t flags = 0;
    int32_t probe_coverage = 0;
    TIO* tios = nullptr;
    crater_mark* crater_marks = nullptr;   // newest first; kept while the planet is away
    surface_mark_node* surface_marks = nullptr; // as the last loaded save held them

    // Empties the record: lists empty, counts 0, not loaded, flags 0.
    void clear();

    // The run-time operations below are defined on the game floor (world/); only game code calls
    // them. A walk keeps its state in the record, so walks of one region must not nest.
    dynamic* first_object();
    dynamic* next_object();
    void insert_object(dynamic* object, dynamic* after);
    // False when the region has no scene: the static then belongs to nobody and the caller frees it.
    bool insert_static(dynamic* object);
    void remove_object(dynamic* object, bool full);
    void purge_dead(bool respawn);
    void step_objects();
    dynamic* create_object(int type, const vec3d& pos, const vec3d& look);
    dynamic* create_formation(uint8_t race, uint8_t caste, int count, const vec3d& pos, const vec3d& look, int type,
                              dynamic* target, dynamic* launcher, bool escort, bool roll_cloak);
    vec3d random_spawn_point() const;
    // The sensor bonus of the player's probes in the region, cached in probe_coverage.
    int probe_coverage_bonus();
    region_item* item_near(const vec3d& pos) const;
    void sort_scene_by_depth(const frame3d& camera);
    void link_item_objects();
    TIO* find_tio(int32_t id, int32_t key) const;
    void add_tio(TIO* tio);
    void remove_tio(TIO* tio);
    void check_cycles();
    void free_lists();
};

// Pushes a crater mark on the front of the region's list.
void region_push_crater_mark(region& where, double u, double v, float radius);
void region_free_crater_marks(region& where);
// Pushes a copy of the values (its link unused) on the front of the region's surface marks.
void region_push_surface_mark(region& where, const surface_mark_node& values);
void region_free_surface_marks(region& where);

extern region* regions;
extern uint16_t region_count;
// Index of the region named "nulspace" (any case, the last such); -1 until loaded.
extern int nulspace_region;

// Whether the table has a region of that name (any case); unlike find_region, a miss is no error.
bool region_exists(const char* name);

// Loads the table through the file layer; called once by start-up with "connect.dat".
// A missing, unreadable or damaged file is fatal ("Error Loading %s"), and so is a table without
// "nulspace" ("NULLSPACE region not found"); both exit with code 1.
void load_connect(const char* file_name);

enum class connect_status {
    loaded,
    unreadable,   // truncated, or a count, item number, region index or text length out of range
    no_nulspace,
};

// Builds the table from a whole file image, replacing the current one. Unless loaded, the table
// is left empty; texts already pooled stay in the pool.
connect_status connect_load_image(std::span<const uint8_t> image);

// Reads one table string (at most 259 characters, up to its first zero byte) and returns its
// pooled copy. Null, and the cursor failed, when the length is out of range or runs past the image.
const char* read_region_text(table_cursor& cursor);

// Frees every item's owned object, link and debris arrays, the item and generator arrays and the table.
// The string pool is freed separately (string_pool_free), the items' objects before
// (region_items_free_objects).
void regions_free();
