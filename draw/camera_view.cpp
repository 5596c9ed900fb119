#include "draw/camera_view.h"

// TODO(stand-in): the camera is not built yet; selecting a view only records it (the view key
// as the view code, external presets without placing a camera).
int view_mode = 1;
int external_view_on = 0;
int external_view_mode = 0;
float external_view_distance = 0.0f;
int aim_center_y = 0;
vec3d view_origin;
// TODO(stand-in): the screen flash that sets these is not built yet.
int screen_flash_ms = 0;
uint32_t screen_flash_colour = 0;
int crash_camera_state = 0;

void select_view(int n)
{
    view_mode = n;
    external_view_on = 0;
}

void set_external_view(int preset, int flag, float distance)
{
    (void)flag;
    external_view_on = 1;
    external_view_mode = preset;
    external_view_distance = distance;
}
