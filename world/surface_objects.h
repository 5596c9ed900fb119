// The buildings and vehicles a planet's scenes place on its surface near the view: each listed
// placement becomes one live object of the region, remembered by (id, key) and never made twice.
#pragma once

#include <cstdint>

#include "world/group_members.h"
#include "world/region_tios.h"

struct dynamic;
struct dynamic_base;
struct region;
struct ZonePlacement;

// TIO.flags of a surface object's entry, besides the region's own bits.
inline constexpr uint32_t SURFACE_HIDDEN = TIO_OBJECT_GONE;  // brought back stowed or vanished
inline constexpr uint32_t SURFACE_CREATED = 0x08;
inline constexpr uint32_t SURFACE_HELD = 0x20;
inline constexpr uint32_t SURFACE_POSITIONED = 0x40;

// How long an entry counts as referred to after a placement or a reference touched it.
inline constexpr int32_t surface_keepalive_ms = 15000;

// A surface object's entry in the region's TIO list; its object's group_member is `member`, whose
// GROUP_MEMBER_GONE marks the object gone for good.
struct surface_tio : TIO {
    object_group_member member;
};

// Places the surface objects near terrain point (u, v) into the region.
void pte_place_surface_objects(region* where, double u, double v);
// Makes (or refreshes) the object of entry (id, key): `pose` is where the placement stands,
// `typed` the object's type, group and frame (relative to `pose` for a group member, key > 0).
void pte_create_surface_object(region* where, int id, int key, const dynamic_base& pose, const dynamic_base& typed,
                               const ZonePlacement& record);
// The record's rotations and point in region space.
void pte_pose_from_record(dynamic_base& object, const ZonePlacement& record);
// Keeps alive the surface objects the object refers to.
void pte_touch_references(const dynamic& object);
// The object type whose model file is the name (without regard to case); object_type_count when
// none is.
int object_type_index_of_file(const char* model_file);
