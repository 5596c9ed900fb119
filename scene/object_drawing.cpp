#include "scene/object_drawing.h"

int draw_object_class = -128;

void draw_object_pass(region* r, frame3d camera, bool* first_view, int opaque)
{
    (void)r;
    (void)camera;
    (void)first_view;
    (void)opaque;
}

void draw_object(region* r, dynamic* object, const frame3d& frame, int lit, int draw_flag, int in_scene)
{
    (void)r;
    (void)object;
    (void)frame;
    (void)lit;
    (void)draw_flag;
    (void)in_scene;
}
