/*
 * Draws the symbols around the view centre of the player's craft. flight_hud_draw runs the steps
 * in order: the flight path marker, whose point becomes the pitch ladder's centre, then the
 * terrain cue, the gun marks and last the ladder. The cue reads hud_steer_value, which is cleared
 * once it has run. The cue and the aiming reticle change the clip rectangle, so flight_hud_draw
 * saves it first and restores it before the ladder. The two globals defined here carry the voice's
 * hold time and the last readiness value from frame to frame.
 */
#include "hud/flight_instruments.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/view_projection.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/pitch_ladder.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/terrain_warning.h"
#include "render/host_services.h"
#include "sound/frame_sound.h"
#include "world/relations.h"

int terrain_warning_repeat_ms = 0;
int iod_ready_last = 0;

namespace {

// Below this forward component the velocity counts as sideways: no marker.
constexpr double marker_forward_epsilon = 1.0 / (1 << 21);
constexpr int terrain_strip_half_width = 50;
constexpr int terrain_voice_hold_ms = 500;
constexpr int warning_palette_index = 4;
constexpr int reticle_icon_sheet = 2;
constexpr float aiming_reticle_reach = 1000000.0f;
// The view area of a vehicle's HUD, in layout rows.
constexpr float vehicle_view_top = 110.0f;
constexpr float vehicle_view_bottom = 325.0f;
constexpr int debug_gun_level = 2;

bool instrument_inside_viewport(int x, int y)
{
    return x >= viewport.left && x <= viewport.right && y >= viewport.top && y <= viewport.bottom;
}

// Draws the flight path marker and gives the point the pitch ladder is centred on.
screen_point flight_path_marker(const dynamic& craft)
{
    const screen_point view_centre{screen_half_width, aim_center_y};
    vec3d local{};
    frame3d_unrotate(local, craft.orient, craft.vel);
    // Normalising makes the test below one of direction, not of speed.
    vec3d_normalize(local, local);
    if (std::abs(local.x) <= marker_forward_epsilon)
        return view_centre;
    // Flying backwards the negated direction gives the same point: only the circle is left out.
    const bool backwards = local.x < 0.0;
    const double forward = backwards ? -local.x : local.x;
    const double right = backwards ? -local.y : local.y;
    const double up = backwards ? -local.z : local.z;
    const auto focal = static_cast<float>(view_center_x);
    // Perspective projection with view_center_x as the focal length: a velocity 45 degrees to the
    // right lands that many pixels right of the centre. Up is negated below because screen rows
    // grow downwards.
    const int x = screen_half_width + fmuldiv(focal, static_cast<float>(right), static_cast<float>(forward));
    const int y = aim_center_y + fmuldiv(focal, static_cast<float>(-up), static_cast<float>(forward));
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = hud_colour_argb()};
    if (!backwards)
        canvas.circle(x, y, hud_w(4), hud_colour(), 255);
    canvas.line(pen, x - hud_w(4), y, x - hud_w(10), y);
    canvas.line(pen, x + hud_w(4), y, x + hud_w(10), y);
    canvas.line(pen, x, y - hud_h(4), x, y - hud_h(8));
    // A marker outside the viewport would carry the ladder off with it, so the ladder then falls
    // back to the view centre.
    return instrument_inside_viewport(x, y) ? screen_point{x, y} : view_centre;
}

// Two mirrored arrowheads with their tips towards the centre, each made of three strokes one pixel
// apart. With gap 10 and size 9 the right one has its tips at cx + 10 to 12 and its ends at cx +
// 19 to 21, nine rows above and below.
void terrain_arrowheads(int gap, int size)
{
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = hud_colour_argb()};
    const int cx = screen_half_width;
    const int cy = aim_center_y;
    for (int i = gap; i < gap + 3; ++i)
        for (const int side : {1, -1}) {
            canvas.line(pen, cx + side * i, cy, cx + side * (size + i), cy + size);
            canvas.line(pen, cx + side * i, cy, cx + side * (size + i), cy - size);
        }
}

// Two arrowheads that close in on the centre as the path ahead dips below the safe height.
void terrain_cue()
{
    // Runs before the early return so that the voice's hold also expires while there is no
    // warning.
    terrain_warning_repeat_ms = std::max(0, terrain_warning_repeat_ms - frame_ms);
    if (hud_steer_value == 0.0f)
        return;
    clip_record saved{};
    clip_rect_get(saved);
    // The strip reaches 50 pixels to each side, so at a gap near 50 the arrowheads are almost
    // wholly cut off and seem to slide in from its edges.
    set_viewport(screen_half_width - terrain_strip_half_width, hud_h(vehicle_view_top),
        screen_half_width + terrain_strip_half_width, hud_h(vehicle_view_bottom));
    // A steer value of 40, of either sign, gives a gap of 30, and 100 gives 0. The cast truncates
    // towards zero, so 101 still gives 0 and only from 102 does the gap reach -1 and set off the
    // voice.
    int gap = static_cast<int>(50.0f - std::abs(hud_steer_value * 0.5f));
    int size = hud_w(9);
    if (gap <= -1) {
        if (terrain_warning_repeat_ms == 0) {
            play_sound("DVV15.WAV", nullptr, nullptr, 0.0f, 1.0f, 0.0f);
            terrain_warning_repeat_ms = terrain_voice_hold_ms;
        }
        size = hud_w(18);
        // Held at -1, the three strokes fall at -1, 0 and 1, so the arrowheads meet in a cross on
        // the centre however large the value grows.
        gap = -1;
    }
    if (gap > 0 || hud_blink_phase != 0)
        terrain_arrowheads(gap, size);
    clip_rect_restore(saved);
}

// In debug runs: an X through the centre while a gun's line of fire meets a friend.
void friendly_fire_cross(dynamic& craft)
{
    if (debug_log == nullptr || debug_level <= debug_gun_level || hud_blink_phase == 0 || craft.objdef == nullptr)
        return;
    for (int n = 0; n < craft.objdef->gun_count; ++n) {
        const dynamic* in_line = craft.gun_line_target(n);
        if (in_line == nullptr || is_hostile(in_line, &craft, false))
            continue;
        const hud_pen pen{.argb = base_palette_argb(warning_palette_index)};
        const int half = hud_w(12);
        hud_target().line(pen, screen_half_width - half, aim_center_y - half, screen_half_width + half,
            aim_center_y + half);
        hud_target().line(pen, screen_half_width - half, aim_center_y + half, screen_half_width + half,
            aim_center_y - half);
        return;
    }
}

void gun_cross(uint32_t argb)
{
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = argb};
    const int cx = screen_half_width;
    const int cy = aim_center_y;
    const int near = hud_w(2);
    const int far = hud_w(3);
    canvas.line(pen, cx - near, cy, cx - far, cy);
    canvas.line(pen, cx + near, cy, cx + far, cy);
    canvas.line(pen, cx + 1, cy - near, cx + 1, cy - far);
    canvas.line(pen, cx + 1, cy + near, cx + 1, cy + far);
}

// The ion disruptor's reticle where the view aims: a point far along the aiming frame's axis,
// seen through the camera.
void aiming_reticle(const dynamic& craft, const craft_control& control)
{
    vec3d along;
    // Column 0 is the axis ahead. Only its direction is turned into the camera's frame and no
    // position is subtracted, so where the craft stands does not matter.
    frame3d_get_column(along, control.view_frame, 0);
    vec3d_scale_assign(along, aiming_reticle_reach);
    vec3d view;
    frame3d_rotate(view, camera, along);
    int x = 0;
    int y = 0;
    project_point(view.x, view.y, view.z, x, y);
    clip_rect_full_screen();
    const int half = hud_h(16);
    const float column = craft.iod_ready() ? 64.0f : 0.0f;
    hud_target().bitmap(static_cast<float>(y - half), static_cast<float>(y + half), static_cast<float>(x - half),
        static_cast<float>(x + half), icon_bitmap(reticle_icon_sheet), 192.0f, 255.0f, column, column + 63.0f, 1,
        0xFFFFFFFF);
}

void gun_aim_marks(dynamic& craft, const craft_control& control)
{
    const int ready = craft.iod_charge_cost();
    if (control.view_aiming == 0) {
        if (aim_center_y != 0) {
            friendly_fire_cross(craft);
            if (control.is_atv == 0)
                gun_cross(ready != 0 ? hud_colour_argb() : base_palette_argb(warning_palette_index));
        }
    } else {
        aiming_reticle(craft, control);
    }
    // Stored on each change, even when no beep is due, so turning to the aiming view later does
    // not sound a beep for a readiness that was already there.
    if (ready != iod_ready_last) {
        iod_ready_last = ready;
        if (ready != 0 && craft.is_command_craft() && control.view_aiming != 0)
            play_sound("BEEP09.WAV", nullptr, nullptr, 0.0f, 0.9f, 0.0f);
    }
}

bool pitch_ladder_shown(const dynamic& craft, const craft_control& control)
{
    if (craft.is_command_craft() || control.is_atv != 0)
        return false;
    // No region counts as space. There, arming the weapons hides the ladder; over a surface it
    // stays.
    const bool in_space = craft.region == nullptr || craft.region->surface_kind == 0;
    return !(in_space && control.weapons_armed != 0);
}

}  // namespace

void flight_hud_draw(int left, int top, int right, int bottom)
{
    craft_control* control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    dynamic& craft = *player_craft;
    clip_record saved{};
    clip_rect_get(saved);
    pitch_ladder_centre = {screen_half_width, aim_center_y};
    if (control->is_atv == 0) {
        pitch_ladder_centre = flight_path_marker(craft);
        terrain_cue();
    }
    // Cleared even when the cue was skipped, so a warning lasts only as long as the value is set
    // again before each call.
    hud_steer_value = 0.0f;
    gun_aim_marks(craft, *control);
    clip_rect_restore(saved);
    if (pitch_ladder_shown(craft, *control))
        pitch_ladder_draw(left, top, right, bottom);
}
