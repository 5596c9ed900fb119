/*
 * Moves the outside camera by keys and aims either an ATV's turret or the gun sight.
 * manual_camera_keys changes pitch and distance and keeps a least distance. manual_aim chooses
 * between turret, sight and no aiming, and these share aim_yaw and aim_pitch, which hold
 * degrees-like values for a turret and large fixed-point angles for the sight. The sight reads the
 * steering words, so those have to be written before manual_aim runs.
 */
#include <cstdint>

#include "core/fixed_math.h"
#include "core/input_devices.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/flight_modes.h"
#include "objects/weapon_records.h"
#include "render/host_services.h"
#include "shell/controller_input.h"
#include "shell/key_input.h"
#include "shell/manual_control.h"
#include "shell/manual_control_steps.h"
#include "shell/window_proc.h"

namespace {

constexpr float view_least_distance = 0.5f;
constexpr float view_least_person_distance = 1.1f;
constexpr float view_aim_limit = 536870912.0f;  // 2^29
constexpr int view_stick_shift = 20;
constexpr float view_stick_per_aim = 2097152.0f;  // 2^21
constexpr uint32_t view_sight_tilt = 0x2800000;
constexpr float view_turret_yaw = -180.0f;
constexpr float view_turret_pitch = 45.0f;
constexpr float view_throttle_pitch = -60.0f;

// Moves the camera distance by a held key and drops the crash camera.
void view_distance_key(int scan, float change)
{
    if (!key_down(scan))
        return;
    external_view_distance += change;
    crash_camera_state = 0;
}

void view_pitch_key(int scan, uint32_t change)
{
    if (!key_down(scan))
        return;
    view_pitch += change;
    crash_camera_state = 0;
}

// Screen offset of the mouse from the centre as a share of half the screen, times the scale.
float view_mouse_share(int position, int size, float scale)
{
    const int half = size / 2;
    // On a 1024 wide screen, x = 768 with scale -180 gives 256 * -180 / 512 = -90. The division is
    // in whole numbers, and a size below 2 yields 0 instead of dividing by zero.
    return half > 0 ? static_cast<float>((position - half) * static_cast<int>(scale) / half) : 0.0f;
}

float view_throttle_tilt(const craft_control& control)
{
    return static_cast<float>(control.control_word_d) * view_throttle_pitch * 0.01f;
}

void view_turret_aim_angles(const manual_frame& frame)
{
    if (iod_on != 0) {
        aim_yaw = view_mouse_share(mouse_x, screen_width, view_turret_yaw);
        aim_pitch = view_mouse_share(mouse_y, screen_height, view_turret_pitch);
    } else if (iod_mode != 0) {
        const int turn = has_twist_axis() ? frame.axis_r : frame.axis_x;
        // The factor 0.002 makes an axis value of 500 give the full angle, -180 in yaw and -45 in
        // pitch; a throttle at 100 adds -60.
        aim_yaw = static_cast<float>(turn) * view_turret_yaw * 0.002f;
        aim_pitch = static_cast<float>(input_axis(1)) * -view_turret_pitch * 0.002f;
        if (has_joystick_throttle())
            aim_pitch += view_throttle_tilt(frame.control);
    } else {
        // Outside both iod modes the stick itself steers, so only the twist axis and the throttle
        // lever aim. Without a usable lever aim_pitch keeps its last value, while aim_yaw returns
        // to 0.
        const bool joystick = frame.controller == controller_joystick;
        aim_yaw = joystick && has_twist_axis() ? static_cast<float>(frame.axis_r) * view_turret_yaw * 0.002f : 0.0f;
        if (joystick && frame.control.control_word_d > 0 && has_joystick_throttle())
            aim_pitch = view_throttle_tilt(frame.control);
    }
}

// The selected mount turns toward the aim, every other turret back to rest.
void view_turret_aim(manual_frame& frame)
{
    view_turret_aim_angles(frame);
    dynamic& craft = frame.craft;
    const float seconds = static_cast<float>(frame.frame_ms) * 0.001f;
    for (int group = 0; group < 3; ++group) {
        for (int index = 0; index < 4; ++index) {
            // Slots without a mount or without a turret node are skipped, since there is nothing
            // to turn.
            if (!craft.has_mount(group, index) || craft.mounts[group][index].turret_node == nullptr)
                continue;
            weapon_mount& mount = craft.mounts[group][index];
            if (group == craft.weapon_group && index == craft.weapon_mount_index)
                mount.aim(mouse_invert_y != 0 ? aim_pitch : -aim_pitch, aim_yaw, seconds);
            else
                mount.aim(0.0f, 0.0f, seconds);
        }
    }
}

// The aim closes on the stick over half a second, within the sight's reach.
float view_follow_stick(float aim, int16_t stick, int frame_ms)
{
    // Stick 500 asks for 500 * 2^20 = 524288000, just inside the 2^29 limit. Each frame covers
    // frame_ms / 500 of the remaining gap, a tenth at 50 ms, so the motion slows as it closes.
    const int32_t wanted = static_cast<int32_t>(stick) << view_stick_shift;
    float next = aim + static_cast<float>(muldiv(wanted - static_cast<int32_t>(aim), frame_ms, 500));
    if (next > view_aim_limit)
        next = view_aim_limit;
    if (next < -view_aim_limit)
        next = -view_aim_limit;
    return next;
}

void view_gun_sight(manual_frame& frame)
{
    craft_control& control = frame.control;
    aim_pitch = view_follow_stick(aim_pitch, control.control_word_a, frame.frame_ms);
    aim_yaw = view_follow_stick(aim_yaw, control.control_word_c, frame.frame_ms);
    // The view frame is rebuilt from identity each time, because the aim is absolute and rotating
    // last frame's result would pile up.
    frame3d_identity(control.view_frame);
    gun_sight_on = 1;
    frame3d_rotate_y(control.view_frame, view_sight_tilt);
    if (aim_pitch != 0.0f)
        frame3d_rotate_y(control.view_frame, manual_angle(aim_pitch));
    if (aim_yaw != 0.0f)
        frame3d_rotate_z(control.view_frame, manual_angle(aim_yaw));
    // Dividing by 2^21 gives half the stick scale, so an aim settled at stick 500 hands over 250.
    // This overwrites the words the aim was read from, so it has to come last.
    if (!frame.atv) {
        // The craft follows the sight.
        control.control_word_a = static_cast<int16_t>(aim_pitch / view_stick_per_aim);
        control.control_word_c = static_cast<int16_t>(aim_yaw / view_stick_per_aim);
    }
}

}  // namespace

void manual_camera_keys(const manual_frame& frame)
{
    if (external_view_on == 0)
        return;
    const bool fine = frame.keys.left_alt;
    const uint32_t turn = static_cast<uint32_t>(frame.frame_ms * (fine ? 1 : 10)) * 65536u;
    // A 20 ms frame moves Page Up and Page Down by 0.4, or 0.04 with Left Alt; Home and End move a
    // twentieth of that.
    const float step = static_cast<float>(frame.frame_ms) * (fine ? 0.002f : 0.02f);
    view_pitch_key(manual_scan_down, turn);
    view_pitch_key(manual_scan_up, 0u - turn);
    view_distance_key(manual_scan_home, step * 0.05f);
    view_distance_key(manual_scan_end, -step * 0.05f);
    view_distance_key(manual_scan_page_up, step);
    view_distance_key(manual_scan_page_down, -step);
    const float least =
        viewed_object != nullptr && viewed_object->is_person() ? view_least_person_distance : view_least_distance;
    // Applied even with no key held, so switching the view to a person pushes a camera that is too
    // close back to 1.1.
    if (external_view_distance < least)
        external_view_distance = least;
}

void manual_aim(manual_frame& frame)
{
    craft_control& control = frame.control;
    dynamic& craft = frame.craft;
    if (!frame.atv && control.iod_switch == 0) {
        // The view frame is reset only in the frame that leaves the sight; after that, this branch
        // does not touch it.
        if (gun_sight_on != 0) {
            gun_sight_on = 0;
            frame3d_identity(control.view_frame);
        }
        aim_pitch = 0.0f;
        aim_yaw = 0.0f;
        return;
    }
    // An ATV whose selected slot has no mount falls back to the gun sight.
    if (frame.atv && craft.has_mount(craft.weapon_group, craft.weapon_mount_index))
        view_turret_aim(frame);
    else
        view_gun_sight(frame);
}
