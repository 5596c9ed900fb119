#include "scene/debug_overlay.h"

void object_debug_overlay(dynamic* object, int y, const char* title) {}
