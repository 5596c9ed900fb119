#include "shell/graphics_start.h"

// TODO(stand-in): the renderer is not built yet, so there is no device to start.
void init_graphics_kernel(platform::WindowHandle window)
{
    (void)window;
}
