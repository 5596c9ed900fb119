#include "draw/scene_view.h"

dynamic* viewed_object = nullptr;
region* viewed_region = nullptr;
