/*
 * Holds the camera state as plain globals, with the two operations that change part of it:
 * choosing the external camera mode and starting the full-screen flash.
 */
#include "draw/camera_view.h"

#include <iterator>

int view_mode = -1;
int external_view_on = 0;
int external_view_mode = external_locked;
float external_view_distance = 0.0f;
uint32_t view_yaw = 0;
uint32_t view_pitch = 0;
uint32_t view_roll = 0;
float camera_far_distance = 10000.0f;
vec3d impact_point;
int aim_center_y = 0;
float view_fov = 60.0f;
vec3d view_origin;
frame3d camera = {{{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}}, {}, 0};
vec3d camera_base;
vec3d eye_position;
vec3d external_view_offset;
vec3d static_view_target;
vec3d offset_add;
vec3d lgvo;
int screen_flash_ms = 0;
uint32_t screen_flash_colour = 0;
int crash_camera_state = 0;

namespace {

// The mode after `mode` in the cycle locked -> tactical -> floating -> inverse tactical.
int next_external_mode(int mode)
{
    // Locked (1) goes to 5, then 2, then 6, and back to 1; static and spectator are outside the
    // cycle and lead to locked.
    switch (mode) {
        case external_locked: return external_tactical;
        case external_floating: return external_itactical;
        case external_tactical: return external_floating;
        default: return external_locked;
    }
}

bool in_cycle(int mode)
{
    return mode == external_locked || mode == external_floating || mode == external_tactical ||
           mode == external_itactical;
}

}  // namespace

void set_external_view_mode(int mode)
{
    if (mode != external_cycle) {
        external_view_mode = mode;
        return;
    }
    // Outside the external view the cycle's modes stay: entering it keeps the frame loop's one.
    if (view_mode != view_mode_external && in_cycle(external_view_mode))
        return;
    // Reached in the external view, or outside it when the stored mode is not one of the cycle's,
    // which then becomes locked.
    external_view_mode = next_external_mode(external_view_mode);
}

void screen_flash(int kind)
{
    static constexpr uint32_t colours[] = {0xFF0000FFu, 0xFFFFFFFFu, 0x00FFFFFFu, 0xA65338FFu};
    // An unknown kind leaves a running flash as it is; a known one restarts it at the full 500 ms.
    if (kind < 0 || kind >= static_cast<int>(std::size(colours)))
        return;
    screen_flash_ms = 500;
    screen_flash_colour = colours[kind];
}
