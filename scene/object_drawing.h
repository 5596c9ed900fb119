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

// The choices of the passes, on their own.
// A live object whose model's draw effect is under way (strictly between start and end).
bool object_is_fading(dynamic& object);
// The draw flag a pass gives the object: 0 for the player's own object seen from inside it.
int own_object_draw_flag(const dynamic& object);
// Whether draw_object leaves the object out: the scene's rules (in_scene 1; none of them while
// the object's in_anomaly_value is nonzero) or the object view's (0).
bool object_hidden(const dynamic& object, int in_scene);
// The model detail factor: grenades stay drawn much farther.
float object_draw_detail(const dynamic& object);
