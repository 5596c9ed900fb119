// The object-type table: the numbers every object of a type shares, read once at start-up from
// "objdefs.dat". The index of a type is the concrete index of its class in the class registry.
#pragma once

#include <cstdint>
#include <span>

#include "core/vec3d.h"

struct table_cursor;

// One model tag in the object's frame. The tag tables of a type are built with new[] by object
// set-up on the first object of the type and released by objdefs_free.
struct tag_vector {
    vec3d start;
    vec3d end;
};

// The object-type record; stored as 213 bytes per type in objdefs.dat (see object_type_codec.h).
struct objdef {
    int32_t energy = 0;
    vec3d gun_aim_offset{};      // where fixed guns converge; object set-up writes the cockpit point here
    int32_t life_ms = 0;         // munition life, -1 unlimited
    int32_t shield_max = 0;
    int32_t hull_max = 0;
    int16_t type = 0;            // OBJTYPE_ code
    int32_t flags = 0;
    int32_t value = 0;
    int32_t dormant_ms = 0;      // wreck time of rebuilt types, in game minutes
    float ground_height = 0;     // -1.0 until the first object of the type measures its model
    float min_altitude = 0;
    float ceiling = 0;
    float arrive_range = 0;
    float accel = 0;
    float decel = 0;
    int32_t vmax = 0;
    int32_t vcruise = 0;
    int32_t vmin = 0;
    int32_t jump_time = 0;       // 0: the type cannot jump
    int32_t jump_recharge_ms = 0;
    int32_t spin[3] = {};
    float rates[3] = {};
    float bounce = 0;
    int32_t service_base = 0;    // percentage read by docking and by arrival at an order's object
    int32_t gun_range = 0;
    int32_t gun_charge = 0;
    int32_t reload_ms = 0;
    int32_t acquire_ms = 0;
    float min_range = 0;
    float max_range = 0;
    uint8_t subtype = 0;         // munition subtype: 4 and 10 random, 11 rocket, others missile
    int16_t turret_count = 0;    // tag counts: negative until the first object of the type counts them
    tag_vector* turret_tags = nullptr;
    int16_t gun_count = 0;
    tag_vector* gun_tags = nullptr;
    int16_t tube_count = 0;
    tag_vector* tube_tags = nullptr;
    int16_t bay_count = 0;
    tag_vector* bay_tags = nullptr;
    int16_t pod_count = 0;
    tag_vector* pod_tags = nullptr;
    tag_vector* spare_tags = nullptr;
};

// The per-type entry beside each record.
struct object_type_file {
    char* model_file = nullptr;
    char* display_name = nullptr;
    uint32_t type_flags = 0;     // 0x400 ground, 0x800 air, 0x1000 space class
};

// objdef.flags bit of munition types.
inline constexpr int32_t OBJDEF_FLAG_MUNITION = 0x4000;

extern int object_type_count;
extern objdef* object_types;
extern object_type_file* object_type_files;
// The type an object switches to when it runs out of energy.
extern int derelict_object_type;
// The last type whose model is "DJP.3D" / "SUPPLY_PLATFORM.3D" or "MFB.3D"; 0 when none
// (index 0 is never the type of a concrete class).
extern int jump_portal_type;
extern int supply_platform_type;

// Loads the table through the file layer; called once by start-up with "objdefs.dat".
// A missing, unreadable or damaged file is fatal: "Error Loading OBJDEFS.DAT", exit code 1.
void load_objdefs(const char* file_name);

// Builds the table from a whole file image, replacing the current one. False when the image is
// truncated or inconsistent; the table is then left empty.
bool objdefs_load_image(std::span<const uint8_t> image);

// Reads one table string at the cursor into a new text (new[], L + 1 bytes, always terminated).
// Null, and the cursor failed, when the length is negative or runs past the image.
char* read_pool_text(table_cursor& cursor);

// Frees the texts, the tag tables of every type and both tables.
void objdefs_free();

// The file entry of a type, or null for an index outside the table: region item objects carry
// item numbers, which lie past the types.
const object_type_file* object_type_file_at(int index);

// Blast size class 0..5 of an object of the type when destroyed.
int objdef_blast_size(const objdef& def);
// Inline, like the person test below: the frame asks them of every object several times.
inline bool objdef_is_grenade(const objdef& def)
{
    switch (def.type) {
    case 29: case 30: case 38: case 39: case 40:
        return true;
    default:
        return false;
    }
}
// Persons on foot.
inline bool objdef_is_person(const objdef& def)
{
    switch (def.type) {
    case 5: case 7: case 8: case 9: case 34: case 35: case 36: case 37:
        return true;
    default:
        return false;
    }
}
// Installations that lie dormant as wrecks and are rebuilt.
bool objdef_is_dormant_site(const objdef& def);
