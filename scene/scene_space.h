// What the steps of the region scene share: positions relative to the eye, the region items that
// objects stand for, and the one view set-up each step makes per frame.
#pragma once

#include "core/dv_math.h"
#include "core/vec3d.h"

struct GfxView;
struct dynamic;
struct region;
struct region_item;

dvVector to_float(const vec3d& v);
// a + b and a - b by value, for building shapes corner by corner.
vec3d vec3d_plus(const vec3d& a, const vec3d& b);
vec3d vec3d_minus(const vec3d& a, const vec3d& b);
// The region point as the eye sees it; z is its depth.
vec3d eye_relative(const vec3d& point);
// The region item the object stands for (its type index counted from the region's first item),
// or null.
region_item* scene_item_of(const region& r, const dynamic& object);
// How far a body reaches: its radius, or the outer percentage of it when the item has a ring.
float item_visibility_radius(const region_item& item, const dynamic& object);
// While *first_view is set: view 0 from the range (near x 0.95, far x 1.05) through the step's
// own record, and the flag cleared.
void prepare_scene_view(GfxView& record, bool* first_view, float near, float far);
