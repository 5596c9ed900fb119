// Starting the graphics kernel on the game window.
#pragma once

#include "platform/window/window.h"

void init_graphics_kernel(platform::WindowHandle window);
