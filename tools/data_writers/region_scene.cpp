/*
 * Turns a region's item list into the tree a group file is written from. The root node takes the
 * region's name and a fixed set of member nodes, and each item then becomes one instance that
 * points at its member by index. The item's position in the list also fixes its object number, so
 * the instances keep the order of the items.
 */
#include "tools/data_writers/region_scene.h"

#include "core/region_table.h"

namespace {

group_node_source region_scene_node(const char* name, float radius)
{
    group_node_source node;
    node.name = name;
    node.radius = radius;
    return node;
}

int32_t region_scene_member_of(int16_t item_type)
{
    switch (item_type) {
    case REGION_ITEM_PLANET:
    case REGION_ITEM_MOON:
    case REGION_ITEM_BODY3:
        return REGION_SCENE_BODY;
    case REGION_ITEM_JUMPGATE:
        return REGION_SCENE_GATE;
    case REGION_ITEM_DEBRIS:
    case REGION_ITEM_GAS:
        return REGION_SCENE_ZONE;
    // Any type without a case of its own lands here, so a new item kind becomes a hazard until it
    // is listed above.
    default:
        return REGION_SCENE_HAZARD;
    }
}

}  // namespace

group_instance_source region_scene_instance(uint16_t type, int32_t member, const vec3d& pos, float radius)
{
    group_instance_source instance;
    instance.objdef_index = type;
    instance.member = member;
    instance.orient.origin = pos;
    instance.radius = radius;
    return instance;
}

group_node_source region_scene_source(const region& where)
{
    group_node_source scene = region_scene_node(where.name != nullptr ? where.name : "", 0.0f);
    scene.members.resize(REGION_SCENE_MEMBER_COUNT);
    scene.members[REGION_SCENE_BODY] = region_scene_node("body", 1.0f);
    scene.members[REGION_SCENE_GATE] = region_scene_node("gate", REGION_SCENE_GATE_RADIUS);
    scene.members[REGION_SCENE_ZONE] = region_scene_node("zone", 1.0f);
    scene.members[REGION_SCENE_HAZARD] = region_scene_node("hazard", 5000.0f);
    scene.members[REGION_SCENE_STATION] = region_scene_node("station part", REGION_SCENE_STATION_RADIUS);
    for (int k = 0; k < where.item_count; ++k) {
        const region_item& item = where.items[k];
        // Item k is object first_item + k, cut to 16 bits: with first_item 100, the third item
        // gets 102.
        scene.instances.push_back(region_scene_instance(static_cast<uint16_t>(where.first_item + k),
                                                        region_scene_member_of(item.type), item.pos, 1.0f));
    }
    return scene;
}
