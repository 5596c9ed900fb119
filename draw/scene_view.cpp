#include "draw/scene_view.h"

dynamic* viewed_object = nullptr;
region* viewed_region = nullptr;

// TODO(stand-in): the scene (camera, sky, objects, effects, terrain, HUD) is not drawn yet.
void draw_all()
{
}
