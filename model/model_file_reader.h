// The node records and the tag chunk of a model file, read into a tree. Every count and length
// is checked against the bytes left; a false return means the file is refused.
#pragma once

#include "core/table_codec.h"

class dvModel;

// Children of one node, and levels of nodes (the renderer's world stack holds 30 matrices).
inline constexpr int model_child_limit = 100;
inline constexpr int model_level_limit = 30;
// No model reaches this far from its node's origin: a coordinate, normal or matrix element past it
// (or no number) is a damaged file, whose size would overflow the motion and collision arithmetic.
inline constexpr float model_coordinate_limit = 1.0e6f;

// True when every value lies within the coordinate limit.
template <typename Values>
bool model_values_in_reach(const Values& values)
{
    for (const float value : values) {
        if (!(value >= -model_coordinate_limit && value <= model_coordinate_limit))
            return false;
    }
    return true;
}

struct ModelFileReader {
    const char* fileName;
    const char* textureOverride;

    // One node record with its mesh and, recursively, its children; `level` is 1 at the root.
    bool readNode(dvModel& node, table_cursor& in, int level) const;
    // The tag chunk of the node and its children. A missing chunk or one naming another mesh
    // leaves the subtree without tags; only a chunk cut short gives false.
    bool readTags(dvModel& node, table_cursor& in) const;
};
