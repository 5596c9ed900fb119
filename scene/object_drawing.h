// Drawing of a region's objects through their model trees.
#pragma once

struct dynamic;
struct frame3d;
struct region;

// The status of the object whose model is being drawn; -128 when none. Callers set it around
// each draw_object call.
extern int draw_object_class;

// One pass over the region's objects: opaque 1 draws those not fading, 0 the fading ones.
// While *first_view is set, the first object drawn sets view 0 from the object range.
void draw_object_pass(region* r, frame3d camera, bool* first_view, int opaque);
// Draws one object's model at the frame (its orientation, origin relative to view_origin).
// lit switches lighting, draw_flag goes to the model, in_scene 0 is the HUD's object view.
void draw_object(region* r, dynamic* object, const frame3d& frame, int lit, int draw_flag, int in_scene);
