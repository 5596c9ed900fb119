// Writes group files: the binary scene of a region ("%s.3DC"), a tree of nodes whose instances are
// the leading bytes of object records and whose members are model files or nested nodes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/vec3d.h"

inline constexpr int32_t GROUP_FILE_MAGIC = 0x0B6AD3D5;
inline constexpr size_t GROUP_ROOT_HEADER_BYTES = 84;
inline constexpr size_t GROUP_NODE_HEADER_BYTES = 96;
inline constexpr size_t GROUP_ENTRY_BYTES = 24;
// An instance stores its object record up to and including the region slot.
inline constexpr size_t GROUP_INSTANCE_BYTES = 123;

// Offsets of the members of an instance image.
inline constexpr size_t GROUP_INSTANCE_FLAGS = 4;
inline constexpr size_t GROUP_INSTANCE_POS = 8;
inline constexpr size_t GROUP_INSTANCE_RADIUS = 32;
inline constexpr size_t GROUP_INSTANCE_MEMBER = 50;
inline constexpr size_t GROUP_INSTANCE_ORIENT = 54;
inline constexpr size_t GROUP_INSTANCE_OBJDEF = 115;
inline constexpr size_t GROUP_INSTANCE_STATUS = 117;
inline constexpr size_t GROUP_INSTANCE_HIT_POINTS = 118;

// Offsets of the header image of a node.
inline constexpr size_t GROUP_HEADER_OFFSET = 46;
inline constexpr size_t GROUP_HEADER_RADIUS = 70;
inline constexpr size_t GROUP_HEADER_FLAGS = 74;

inline constexpr uint32_t GROUP_INSTANCE_PLACED = 0x80000000u;

// One static object of a node: an object of the scene, or the object of a region item when
// objdef_index is the item's table-wide number.
struct group_instance_source {
    uint32_t flags = GROUP_INSTANCE_PLACED;
    int32_t member = 0;  // the node's member group it is drawn with
    uint16_t objdef_index = 0;
    frame3d orient{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {}, 0};  // its origin is the position
    float radius = 1.0f;
    uint8_t status = 0x80;
    uint8_t hit_points = 255;
};

// A node of the tree. As a member, a name containing ".3D" stands for that model file and the
// rest of the record is not written; any other name is a nested node.
struct group_node_source {
    std::string name;
    float radius = 0.0f;
    int16_t flags = 0;
    vec3d offset{};
    int16_t entry_count = 0;  // 24-byte entries, written as zeros
    std::vector<group_instance_source> instances;
    std::vector<group_node_source> members;
};

// The whole file of the root node, stored under the name.
std::vector<uint8_t> group_file_image(const group_node_source& root);
