/*
 * Shows where an object lies as seen from the player craft's tow anchor and whether it can be
 * taken in tow. capture_reticle_draw projects the direction onto the craft's side and up axes,
 * puts an outline or a cross there and frames the panel's centre with brackets. The choice rests
 * on the object's tow state and on tow_chain_reaches. While the object is not yet in tow, blink_on
 * gates the mark and the range text; player_craft must be set before the call.
 */
#include "hud/capture_reticle.h"

#include <algorithm>
#include <cstdio>

#include "core/frame_clock.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

namespace {

constexpr int capture_colour = 11;
constexpr int capture_blocked_colour = 79;
constexpr int capture_frame_colour = 3;
constexpr float capture_range_step = 4000.0f;
// Longer chains than the world can build are taken as a loop.
constexpr int capture_chain_limit = 64;

struct capture_box {
    int x;
    int y;
    int half_w;
    int half_h;
};

void capture_line(int colour, bool clip, int x1, int y1, int x2, int y2)
{
    hud_target().line(hud_pen{.argb = base_palette_argb(colour), .clip = clip}, x1, y1, x2, y2);
}

void capture_outline(const capture_box& b)
{
    const int l = b.x - b.half_w;
    const int r = b.x + b.half_w;
    const int t = b.y - b.half_h;
    const int d = b.y + b.half_h;
    capture_line(capture_colour, true, l, t, r, t);
    capture_line(capture_colour, true, r, t, r, d);
    capture_line(capture_colour, true, r, d, l, d);
    capture_line(capture_colour, true, l, d, l, t);
}

// An X three pixels wide on each diagonal.
void capture_cross(int x, int y, int half)
{
    for (int offset = -1; offset <= 1; ++offset) {
        capture_line(capture_blocked_colour, true, x - half + offset, y - half, x + half + offset, y + half);
        capture_line(capture_blocked_colour, true, x - half + offset, y + half, x + half + offset, y - half);
    }
}

// Four corner brackets around the panel's centre, drawn whatever the clip.
void capture_brackets(const capture_box& b)
{
    const int leg = hud_w(3);
    for (const int sx : {-1, 1}) {
        for (const int sy : {-1, 1}) {
            const int x = b.x + sx * b.half_w;
            const int y = b.y + sy * b.half_h;
            capture_line(capture_frame_colour, false, x, y, x - sx * leg, y);
            capture_line(capture_frame_colour, false, x, y, x, y - sy * leg);
        }
    }
}

}  // namespace

bool tow_chain_reaches(const dynamic* from, const dynamic* target)
{
    int steps = 0;
    for (const dynamic* link = from; link != nullptr; link = link->towing) {
        // Starting on the target counts as reaching it. The step count ends the walk through a
        // chain that loops without meeting the target: the 65th link gives true, the answer that
        // keeps the reticle from offering a tow.
        if (link == target || ++steps > capture_chain_limit)
            return true;
    }
    return false;
}

void capture_reticle_draw(int left, int right, int top, int bottom, const dynamic& object)
{
    const int w = right - left;
    const int h = bottom - top;
    const int cx = (left + right) / 2;
    vec3d anchor;
    player_craft->tow_anchor(anchor);
    vec3d apart;
    vec3d_sub(apart, object.pos, anchor);
    const float distance = vec3d_length(apart);
    vec3d dir;
    vec3d_normalize(dir, apart);
    vec3d side;
    vec3d up;
    frame3d_get_column(side, player_craft->orient, 1);
    frame3d_get_column(up, player_craft->orient, 2);
    // The max calls keep the divisors from being zero; if hud_w(4) is 8, a panel 200 wide gives
    // half_w 25.
    capture_box box{cx, (top + bottom) / 2, w / std::max(hud_w(4), 1), h / std::max(hud_h(6), 1)};
    if (object.towed_by == player_craft) {
        hud_target().textPalette(text_lookup("HUD_CAPTURE"), cx, bottom - 1, 10, 0, capture_colour, true);
    } else if (blink_on == 0) {
        char text[64];
        format_range(text, sizeof text, text_lookup("HUD_CAPTURE_RNG"), distance);
        hud_target().textPalette(text, cx, bottom - 1, 10, 0, capture_colour, true);
        // Farther away the box opens up, up to its own width.
        const int grow = std::min(static_cast<int>(distance / capture_range_step), box.half_w) / 2;
        // Distance 20000 gives 5 and so a growth of 2; with half_w 25 the growth ends at 12. The
        // brackets use the same box, so they open in this blink phase and fall back in the other.
        box.half_w += grow;
        box.half_h += grow;
        // The forward part of the direction is not used, so objects dead ahead and dead behind
        // both land on the centre. In a panel 200 wide a side part of 0.5 moves the mark 50
        // pixels, and 1 puts it on the edge.
        const int x = cx + static_cast<int>(static_cast<float>(w) * vec3d_dot(dir, side) / 2.0f);
        const int y = box.y - static_cast<int>(static_cast<float>(h) * vec3d_dot(dir, up) / 2.0f);
        if (object.towed_by == nullptr && object.is_towable() && !tow_chain_reaches(&object, player_craft))
            capture_outline({x, y, box.half_w, box.half_h});
        else
            capture_cross(x, y, box.half_h);
    }
    capture_brackets(box);
}
