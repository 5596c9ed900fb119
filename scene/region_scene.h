// The three-dimensional contents of a region for the current camera: the local star's light, the
// bodies with their point lights, the region's other items, its objects and its phenomena.
#pragma once

#include "platform/gpu/device.h"

struct frame3d;
struct region;

// The material of bodies and of the pictures drawn on them.
extern const platform::gpu::Material default_material;

// Bodies drawn in detail this frame, at most four.
extern int detailed_body_count;

// Draws the region from the camera; the caller has begun the 3-D frame and drawn the sky.
void draw_region_scene(region* r);
// The opaque and fading object passes, then the phenomena; switches the star's light off.
// While *first_view is set, the first step that draws sets view 0 from its range and clears it.
void draw_region_objects(region* r, frame3d camera, bool* first_view);
// Prepares the object view while *first_view is set (the object passes' one view set-up).
void prepare_object_view(bool* first_view);
// The planet drawing's level of detail for a body at that distance: the largest i of 1..7 whose
// 2^i radii it is beyond, else 0.
int body_detail_level(double distance, float radius);
