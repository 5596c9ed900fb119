// The three-dimensional contents of a region for the current camera: the local star's light, the
// bodies with their point lights, the region's other items, its objects and its phenomena.
#pragma once

struct frame3d;
struct region;

// Renderer point lights of up to four near bodies; -1 until made.
extern int body_lights[4];
// The depth range of the bodies in front of the eye this frame.
extern float body_depth_near;
extern float body_depth_far;
// Bodies drawn in detail this frame, at most four.
extern int detailed_body_count;

// Draws the region from the camera; the caller has begun the 3-D frame and drawn the sky.
void draw_region_scene(region* r);
// Measures this frame's body and object depth ranges; always 0.
int compute_scene_depth_ranges(region* r, const frame3d& camera);
// The opaque and fading object passes, then the phenomena; switches the star's light off.
// While *first_view is set, the first step that draws sets view 0 from its range and clears it.
void draw_region_objects(region* r, frame3d camera, bool* first_view);
