// Collision services the object code calls: swept paths against object models and the height of
// the surface under a point.
#pragma once

#include "core/vec3d.h"

struct dynamic;
struct dynamic_motion;
struct region;

// Set by surface_height_at when the probe found the given object's model; cleared by every call.
extern int surface_contact;
// The name the object code reads the flag by.
inline int& support_surface_hit = surface_contact;

// Does the mover's path of this frame (sweep_from to prev_pos) meet the target's model, placed at
// `reference` (callers pass the target's sweep_from). Not exact: the path is first lengthened by
// the mover's size, and a target with a radius below 1 is met at once. Box mode and inflate go to
// model_segment_hit. On true the collision record holds the world hit point and the face.
bool object_sweep_hit(const dynamic& target, const dynamic_motion& mover, const vec3d& reference, bool exact = false,
                      bool box_mode = false, float inflate = 0.0f);

// Height of the surface the segment from -> to meets, tried both ways: on the object's model when
// one is given and the segment meets it (surface_contact, terrain_hit, ground_normal and the
// collision record are set), else of the terrain under `from`.
float surface_height_at(region* where, const vec3d& from, const vec3d& to, const dynamic* object);

// The model files carry no contact rectangle, so an object has a contact box only when a script
// (the tests) gives one.
using contact_box_fn = bool (*)(const dynamic& object, vec3d& corner_a, vec3d& corner_b);
extern contact_box_fn contact_box_script;
