// Objects carried on or attached to another object, in the carrier's attached list.
#pragma once

#include "core/vec3d.h"

struct dynamic;

// A node of `dynamic.attached`: the attached object and its offset in the carrier's frame.
struct attach_node {
    attach_node* next = nullptr;
    dynamic* object = nullptr;
    vec3d offset{};
};

// Clears the node's offset; the caller sets the link and the object.
void attach_node_init(attach_node& node);
