// A save file decoded into records of its own, apart from the world: what save_file_apply moves
// into the world once the whole file has decoded.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/region_table.h"
#include "mission/save_file_globals.h"
#include "mission/save_primitives.h"
#include "mission/saved_object.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "ship/comm_messages.h"
#include "ship/visitors.h"
#include "world/waypoint_sets.h"

struct anomaly;
struct route;
struct TIO;

// An entry of a scene's damage list: the object that had the number gets the status and hit points.
struct saved_scene_damage {
    uint16_t number = 0;
    int8_t status = 0;
    uint8_t hit_points = 0;
};

// A craft slot as read: its record and control (pointers from the file never kept) and its trailer.
struct saved_craft {
    int slot = 0;
    std::unique_ptr<craft_slot> record;
    int16_t planet_item = -1;
    int16_t planet_region = -1;
    std::vector<lock_record> mtd_states;
};

// One object entry of a region's contents, in list order: a free object or a craft slot.
struct saved_entry {
    dynamic* object = nullptr;  // a free object, owned until applied
    std::unique_ptr<saved_craft> craft;
};

struct saved_region {
    bool has_scene = false;
    std::vector<saved_scene_damage> damage;
    int16_t flags = 0;
    int32_t reserved_word = 0;
    // The crater marks in file order (newest first); their links are not used.
    std::vector<crater_mark> craters;
    // The surface marks in file order; their links are not used.
    std::vector<surface_mark_node> surface_marks;
    // Anomalies and TIOs in list order, owned until applied; `anomaly_view` holds the anomalies
    // for the anomaly references of the region's objects.
    std::unique_ptr<region> anomaly_view;
    std::vector<TIO*> tios;
    std::vector<saved_entry> entries;
};

// A span of the image that an owner's own loader reads when the world is ready for it.
struct saved_span {
    size_t begin = 0;
    size_t end = 0;
};

struct saved_world {
    explicit saved_world(std::vector<uint8_t> file) : image(std::move(file)), in(image) {}
    saved_world(const saved_world&) = delete;
    saved_world& operator=(const saved_world&) = delete;
    // Frees what was never applied.
    ~saved_world();

    std::vector<uint8_t> image;
    save_reader in;
    std::vector<saved_region> regions;
    std::vector<route*> routes;
    saved_span minute_events;
    saved_span ms_events;
    std::array<waypoint_set, waypoint_set_count> waypoints{};
    std::array<int8_t, person_waypoint_entries> person_waypoints{};
    saved_globals globals;
    saved_scripts scripts;
    // Each craft slot may appear once in the whole file.
    std::array<bool, craft_slot_count> slots_seen{};
};

// References read into a staged record whose values are copied to `real`: the waiting fix-ups
// that point inside the `bytes` at `staged` are moved to the same place inside `real`.
void save_fixups_rebase(std::vector<save_fixup>& fixups, const void* staged, size_t bytes, void* real);
