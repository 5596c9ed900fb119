// The scene of a region as a group file describes it, made from the region's items: one instance
// per item on a member node for the item's kind. The demo data and the tests' worlds start their
// scene files from it.
#pragma once

#include <cstdint>

#include "tools/data_writers/group_file_writer.h"

struct region;

// Member nodes of a region scene, by index.
enum region_scene_member : int32_t {
    REGION_SCENE_BODY,     // planets and moons, sized from their item
    REGION_SCENE_GATE,
    REGION_SCENE_ZONE,     // debris fields and gas clouds, sized from their item
    REGION_SCENE_HAZARD,   // flux fields, wormholes, black holes
    REGION_SCENE_STATION,  // parts of stations
    REGION_SCENE_MEMBER_COUNT,
};

inline constexpr float REGION_SCENE_GATE_RADIUS = 2500.0f;
// The reach of a station part, which its model is sized to fill.
inline constexpr float REGION_SCENE_STATION_RADIUS = 600.0f;

group_instance_source region_scene_instance(uint16_t type, int32_t member, const vec3d& pos, float radius);

// The root node named after the region, with the members above and the items' instances.
group_node_source region_scene_source(const region& where);
