/*
 * Leads the player's eye to a selected target outside the view, with a line from its projected
 * position towards the aim and a small box near the edge. target_pointer_draw turns the target
 * into a screen point, and pointer_draw_at stops if that point is already in the view, otherwise
 * clips and draws. The clip helpers work on the shared clip rectangle, which changes several times
 * on the way, so target_pointer_draw saves it first and restores it last.
 */
#include <cstdint>

#include "core/frame_clock.h"
#include "draw/camera_view.h"
#include "draw/g2d_batch.h"
#include "draw/view_projection.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/object_markers.h"
#include "hud/view_points.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"

namespace {

constexpr double pointer_nearest_depth = 0.01;
constexpr int pointer_size = 6;

struct pointer_point {
    int x;
    int y;
};

// Clips the line from the target's point towards the aim against the current clip rectangle;
// false when none of it is inside. out starts at the end nearer the target.
bool pointer_clip(pointer_point from, pointer_point to, ClipSegment& out)
{
    if (clip_line(from.x, from.y, to.x, to.y) != 0)
        return false;
    // clip_line leaves the clipped ends in the shared clip_rect, so they are copied out before
    // another clip can replace them.
    out = clip_rect;
    // The ends may come back exchanged. A target near the side of the view projects far off the
    // screen, so its squared distance does not fit an int.
    const auto far = [&from](int x, int y) {
        // An offset of 50000 in x alone squares to 2500000000, above the int limit of 2147483647.
        const int64_t dx = static_cast<int64_t>(x) - from.x;
        const int64_t dy = static_cast<int64_t>(y) - from.y;
        return dx * dx + dy * dy;
    };
    if (far(out.x2, out.y2) < far(out.x1, out.y1))
        out = {out.x2, out.y2, out.x1, out.y1};
    return true;
}

// A start point inside the rectangle comes back unmoved as the first end; one outside is cut to
// the border, so its coordinates differ.
bool pointer_inside(pointer_point from, pointer_point to)
{
    ClipSegment segment{};
    return pointer_clip(from, to, segment) && segment.x1 == from.x && segment.y1 == from.y;
}

void pointer_shape(int qx, int qy, uint32_t argb)
{
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = argb};
    if (blink_on == 0) {
        const int half = 2 * pointer_size;
        canvas.line(pen, qx - half, qy - half, qx + half, qy + half);
        canvas.line(pen, qx - half, qy + half, qx + half, qy - half);
    }
    // Two nested squares, with half sizes 6 and 5, thicken the outline.
    for (const int half : {pointer_size, pointer_size - 1}) {
        canvas.line(pen, qx - half, qy - half, qx + half, qy - half);
        canvas.line(pen, qx + half, qy - half, qx + half, qy + half);
        canvas.line(pen, qx + half, qy + half, qx - half, qy + half);
        canvas.line(pen, qx - half, qy + half, qx - half, qy - half);
    }
}

void pointer_draw_at(pointer_point target, int centre_y, uint32_t argb, const clip_record& box)
{
    const pointer_point centre{screen_width / 2, centre_y};
    // This test uses the rectangle view_clip_set installs, not box. The early return leaves it in
    // place and relies on the caller's restore.
    view_clip_set();
    if (pointer_inside(target, centre))
        return;
    clip_rect_restore(box);
    ClipSegment segment{};
    if (pointer_clip(target, centre, segment)) {
        hud_canvas& canvas = hud_target();
        canvas.line(hud_pen{.argb = argb}, segment.x1, segment.y1, segment.x2, segment.y2);
        const hud_pen cross{.argb = hud_colour_argb()};
        const int arm = hud_w(2);
        canvas.line(cross, segment.x2 - arm, segment.y2, segment.x2 + arm + 1, segment.y2);
        canvas.line(cross, segment.x2, segment.y2 - arm, segment.x2, segment.y2 + arm + 1);
    }
    const int inset = 2 * pointer_size;
    // The inset of 12 equals the reach of the diagonals in pointer_shape: a left edge of 100
    // becomes 112, so a shape seated there starts at 100. box is put back before drawing, or the
    // shape would be cut.
    clip_rect_restore({box.left + inset, box.right - inset, box.top + inset, box.bottom - inset});
    ClipSegment seat{};
    const bool seated = pointer_clip(target, {screen_width / 2, aim_center_y}, seat);
    clip_rect_restore(box);
    if (seated)
        pointer_shape(seat.x1, seat.y1, argb);
}

}  // namespace

void target_pointer_draw(int centre_y, const frame3d& frame, int left, int top, int right, int bottom)
{
    const craft_control* const control = player_craft != nullptr ? craft_control_of(player_craft) : nullptr;
    if (control == nullptr || control->target == nullptr || control->target == player_craft)
        return;
    const uint32_t argb = last_marker_colour != 0 ? base_palette_argb(last_marker_colour) : hud_colour_argb();
    // The marker colour serves one draw; unless it is set again, the next one falls back to the
    // HUD colour.
    last_marker_colour = 0;
    vec3d view;
    view_position(view, frame, control->target->pos);
    // A target behind shows blinking, mirrored through the eye.
    if (view.z < 0.0) {
        if (hud_blink_phase == 0)
            return;
        // Only z changes sign, so the target keeps its side in x and y.
        view.z = -view.z;
    }
    if (view.z < pointer_nearest_depth)
        return;
    pointer_point target{};
    project_point(view.x, view.y, view.z, target.x, target.y);
    clip_record saved;
    clip_rect_get(saved);
    // clip_record is filled as left, right, top, bottom, unlike this function's parameters.
    pointer_draw_at(target, centre_y, argb, {left, right, top, bottom});
    clip_rect_restore(saved);
}
