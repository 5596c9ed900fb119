// The mouse look of the player's person: the body's heading and the vertical look, free look of
// the head, and the weapon view.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "ai/first_person_view.h"
#include "ai/fp_input.h"
#include "ai/fp_move_steps.h"
#include "ai/item_manager.h"
#include "core/fixed_math.h"
#include "draw/camera_view.h"
#include "objects/craft_control.h"
#include "objects/dynamic.h"
#include "objects/object_frames.h"
#include "render/host_services.h"

int fp_look_pitch = 0;
uint8_t fp_first_frame = 1;

namespace {

constexpr int look_input_clamp = 0x7000;
constexpr int look_pitch_clamp = 0x1f00;
constexpr double look_half_turn = 32768.0;  // 16-bit angle units in half a turn
// Turns the vertical look into a rise over a horizontal length of 1. The limit 0x1f00 is 7936, and
// 7936 / 4096 is about 1.94, a look some 63 degrees up or down.
constexpr double look_pitch_unit = 1.0 / 4096.0;  // 2^18 / 2^30
constexpr uint32_t look_head_scale = 1u << 16;
constexpr uint32_t look_weapon_scale = 1u << 14;
constexpr uint32_t look_device_scale = 1u << 15;
constexpr int look_designator = 32;

// Set once the mouse has aimed the body, so that leaving the on-foot view levels it one time and
// not every frame.
bool look_changed = false;

int look_heading(const dynamic& person)
{
    vec3d forward;
    frame3d_get_column(forward, person.orient, 0);
    return static_cast<int>(std::lround(std::atan2(forward.y, forward.x) * look_half_turn / std::numbers::pi));
}

// Builds the whole orientation from a direction alone, so earlier roll is not kept. The changed
// mark makes move_finish orthonormalize the frame later on.
void look_along(dynamic& person, int heading, double rise)
{
    const double a = heading * std::numbers::pi / look_half_turn;
    frame3d_from_direction(person.orient, vec3d{std::cos(a), std::sin(a), rise});
    person.orient.changed = 1;
}

// The cursor must follow the stored position, or the same offset would be read as a new movement
// next frame.
void look_recentre(bool vertical_too)
{
    *fp_input.mouse_x = screen_width / 2;
    if (vertical_too)
        *fp_input.mouse_y = screen_height / 2;
    fp_input.sync_cursor();
}

void look_weapon_view(const fp_move_frame& f, int dy)
{
    const int kind = f.person.items->getWeapon();
    if (kind == 0) {
        frame3d_identity(fp_camera);
        frame3d_rotate_y(fp_camera, static_cast<uint32_t>(dy) * look_weapon_scale);
    } else if (kind == look_designator || f.person.fp_byte_a != 0) {
        frame3d_rotate_y(f.control.view_frame, static_cast<uint32_t>(dy) * look_device_scale);
    }
}

// The mouse's offset from the screen centre as look inputs.
void look_inputs(int& dx, int& dy)
{
    // Left of the centre is positive: at the left edge half the width gives about 16384. The clamp
    // at 0x7000 acts only beyond seven eighths of the width from the centre.
    dx = muldiv(screen_width / 2 - *fp_input.mouse_x, 0x7fff, screen_width);
    dy = muldiv(screen_height / 2 - *fp_input.mouse_y, 0x5555, screen_height);
    if (*fp_input.invert_y != 0)
        dy = -dy;
    dx = std::clamp(dx, -look_input_clamp, look_input_clamp);
    dy = std::clamp(dy, -look_input_clamp, look_input_clamp);
}

void look_turn(fp_move_frame& f, int dx, int dy)
{
    dynamic& person = f.person;
    const int heading = look_heading(person);
    // Free look does not recentre the mouse, and fp_move resets view_frame each frame, so the
    // offset is the head's angle itself and not a change to it. The body is levelled, but
    // fp_look_pitch is kept for afterwards.
    if (f.keys.free_look && *fp_input.view_zoom == 1.0f) {
        look_along(person, heading, 0.0);
        *fp_input.free_look = 1;
        frame3d_rotate_z(f.control.view_frame, static_cast<uint32_t>(dx) * look_head_scale);
        frame3d_rotate_y(f.control.view_frame, static_cast<uint32_t>(dy) * look_head_scale);
        return;
    }
    // Here the offset is a change, scaled by 4/3: an input of 75 adds 100 to the look. Being
    // afloat sets the vertical look back to level.
    fp_look_pitch = person.is_afloat() ? 0 : fp_look_pitch + dy * 100 / 75;
    fp_look_pitch = std::clamp(fp_look_pitch, -look_pitch_clamp, look_pitch_clamp);
    look_along(person, heading - dx * 100 / 75, fp_look_pitch * look_pitch_unit);
    look_changed = true;
    look_recentre(true);
    *fp_input.free_look = 0;
}

}  // namespace

void fp_mouse_look(fp_move_frame& f)
{
    dynamic& person = f.person;
    if (view_mode != view_mode_on_foot || external_view_on != 0) {
        if (look_changed) {
            look_changed = false;
            if (person.on_ground != 0)
                look_along(person, look_heading(person), 0.0);
        }
        return;
    }
    int dx = 0;
    int dy = 0;
    // The offset left over from before is not read, so dx and dy stay 0 and the person does not
    // jerk round.
    if (fp_first_frame != 0) {
        look_recentre(false);
        fp_first_frame = 0;
    } else {
        look_inputs(dx, dy);
        look_turn(f, dx, dy);
    }
    look_weapon_view(f, dy);
}
