#include "draw/camera_view.h"

#include <iterator>

// TODO(stand-in): the camera is not built yet; selecting a view only records it (the view key
// as the view code, external presets without placing a camera).
int view_mode = 1;
int external_view_on = 0;
int external_view_mode = 0;
float external_view_distance = 0.0f;
uint32_t view_yaw = 0;
uint32_t view_pitch = 0;
uint32_t view_roll = 0;
float camera_far_distance = 10000.0f;
vec3d impact_point;
int aim_center_y = 0;
vec3d view_origin;
frame3d camera = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {}, 0};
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

void screen_flash(int kind)
{
    static constexpr uint32_t colours[] = {0xFF0000FFu, 0xFFFFFFFFu, 0x00FFFFFFu, 0xA65338FFu};
    if (kind < 0 || kind >= static_cast<int>(std::size(colours)))
        return;
    screen_flash_ms = 500;
    screen_flash_colour = colours[kind];
}
