// The viewed object's debug overlay while the debug log is open.
#pragma once

struct dynamic;

// TODO(stand-in): the object debug overlay is not built yet; nothing is drawn.
void object_debug_overlay(dynamic* object, int y, const char* title);
