/*
 * Draws the missile lock display: a dial for the first lock record's weapon and a diamond reticle
 * for each record that has a target and a weapon slot. missile_lock_reticle_draw picks the
 * records, a single one unless the craft is a command craft, and passes them on by reference, so
 * the state, position and wander angles written by the helpers last into the next frame. Within
 * reticle_draw the state is settled first, as position, colour and warning all depend on it.
 */
#include <algorithm>
#include <cstdint>

#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "hud/cockpit_view.h"
#include "hud/crosshairs.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/missile_lock.h"
#include "hud/missile_status.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "world/command_state.h"
#include "world/item_models.h"
#include "world/relations.h"

namespace {

constexpr int reticle_searching = 0;
constexpr int reticle_tracking = 1;
constexpr int reticle_locked = 2;
constexpr int reticle_warning_colour = 4;
constexpr int reticle_further_colour = 95;
constexpr int reticle_blink_colour = 15;
constexpr float reticle_dial_range = 110000.0f;
constexpr int reticle_dial_smallest = 20;
constexpr int reticle_wander_a = 64;
constexpr int reticle_wander_b = 29;

int reticle_round(int32_t a, int32_t b)
{
    return fixed_round(a + b);
}

// The missile type that can lock the record's target with the slot's weapon, 0 when none.
int reticle_missile(int index, const lock_record& record)
{
    const int item = player_craft->selected_weapon_item(index);
    return weapon_class_matches(item_model_index(item), record.target);
}

// A range on the dial: an arrow pointing in at the angle the distance takes of a full turn.
void reticle_range_arrow(int cx, int cy, int r, float distance, int colour, bool filled)
{
    // 65536 is a full turn, clockwise from the top: 27500 gives 16384, a quarter turn, so the tip
    // is at (cx + r, cy). The full 110000 wraps round to the top, the same place as 0.
    const auto angle = static_cast<uint32_t>(static_cast<int32_t>(65536.0f * distance / reticle_dial_range));
    int32_t cs = 0;
    int32_t sn = 0;
    fixed_sin_cos(cs, sn, angle << 16);
    const int32_t tip = r * 65536;
    // The base lies further out than the tip, which touches the circle, so the arrow points
    // inward. All three lengths carry 16 fraction bits.
    const int32_t base = (r + hud_w(8)) * 65536;
    const int32_t width = hud_w(4) * 65536;
    const int x1 = cx + fixed_round(fixed_mul(tip, sn));
    const int y1 = cy - fixed_round(fixed_mul(tip, cs));
    const int x2 = cx + reticle_round(fixed_mul(base, sn), fixed_mul(width, cs));
    const int y2 = cy + reticle_round(-fixed_mul(base, cs), fixed_mul(width, sn));
    const int x3 = cx + reticle_round(fixed_mul(base, sn), -fixed_mul(width, cs));
    const int y3 = cy + reticle_round(-fixed_mul(base, cs), -fixed_mul(width, sn));
    hud_canvas& canvas = hud_target();
    if (filled) {
        canvas.triangle(hud_pen{.argb = base_palette_argb(colour)}, x1, y1, x2, y2, x3, y3);
        return;
    }
    const hud_pen pen{.argb = base_palette_argb(colour), .clip = true};
    canvas.line(pen, x1, y1, x2, y2);
    canvas.line(pen, x2, y2, x3, y3);
    canvas.line(pen, x3, y3, x1, y1);
}

// An arrow at the far end of the dial blinks.
void reticle_dial_arrow(int cx, int cy, int r, float distance, int colour, bool filled)
{
    // Full range and zero share the top of the dial; the blinking tells them apart.
    if (distance >= reticle_dial_range && blink_on != 0)
        return;
    reticle_range_arrow(cx, cy, r, distance, colour, filled);
}

// The dial of the selected missile: its reach and the target's distance on a full turn of
// 110000, red while the missile cannot lock the target.
void reticle_dial(int cx, int cy, int rmax, const lock_record& record)
{
    const int missile = reticle_missile(0, record);
    const int colour = missile != 0 ? hud_colour() : reticle_warning_colour;
    if (missile == 0 && blink_on != 0)
        return;
    const ::objdef& type = object_types[missile];
    // The radius grows with the missile's reach: rmax 100 and a max_range of 55000 give 50, while
    // 11000 gives 10, which is raised to 20. These are layout units until hud_w scales them. The
    // inner std::max keeps the upper bound from falling below the lower one, where std::clamp is
    // undefined.
    const int scaled = static_cast<int>(static_cast<float>(rmax) * type.max_range / reticle_dial_range);
    const int kept = std::clamp(scaled, reticle_dial_smallest, std::max(rmax, reticle_dial_smallest));
    const int r = hud_w(static_cast<float>(kept));
    hud_target().circle(cx, cy, r, colour, 255);
    reticle_dial_arrow(cx, cy, r, std::min(type.max_range, reticle_dial_range), colour, false);
    reticle_dial_arrow(cx, cy, r, type.min_range, colour, false);
    if (record.target == nullptr)
        return;
    vec3d offset;
    // Measures the gap between the two radii, not the centres: 300 apart with radii 200 and 150
    // gives -50, which the clamp below turns into 0.
    const float distance = vec3d_length(vec3d_sub(offset, record.target->pos, player_craft->pos)) -
                           record.target->radius - player_craft->radius;
    reticle_dial_arrow(cx, cy, r, std::clamp(distance, 0.0f, reticle_dial_range), colour, true);
}

bool reticle_in_view(const lock_record& record)
{
    return record.x >= hud_view_rect.left && record.x <= hud_view_rect.right && record.y >= hud_view_rect.top &&
           record.y <= hud_view_rect.bottom;
}

// While searching the reticle wanders around the aim on two slow circles.
void reticle_wander(lock_record& record, int cx, int cy)
{
    int32_t cos_a = 0;
    int32_t sin_a = 0;
    int32_t cos_b = 0;
    int32_t sin_b = 0;
    fixed_sin_cos(cos_a, sin_a, static_cast<uint32_t>(record.angle_a) << 16);
    fixed_sin_cos(cos_b, sin_b, static_cast<uint32_t>(record.angle_b) << 16);
    // With 1.0 as 2^30, the shift by 25 leaves -32 to 32, so the reticle stays within 128 pixels
    // of cx and 64 of cy. Both angles at 0 put it at (cx + 64, cy + 32).
    record.x = static_cast<int16_t>(cx + 2 * ((cos_a >> 25) - (sin_b >> 25)));
    record.y = static_cast<int16_t>(cy + (cos_b >> 25) - (sin_a >> 25));
    // A pause stops the angles but the reticle is still placed. At 64 and 29 units per ms, a turn
    // takes 1024 ms and about 2260 ms.
    if (pause_count == 0) {
        record.angle_a += reticle_wander_a * frame_ms;
        record.angle_b += reticle_wander_b * frame_ms;
    }
}

// The colour the reticle shows in this frame, or -1 while it blinks off.
int reticle_colour(const lock_record& record, int colour)
{
    // The two blinking states follow different flags in opposite senses: tracking shows while
    // blink_on is zero, a lock while hud_blink_phase is nonzero.
    switch (record.state) {
    case reticle_tracking:
        return blink_on != 0 ? -1 : reticle_blink_colour;
    case reticle_locked:
        return hud_blink_phase != 0 ? reticle_blink_colour : -1;
    default:
        return colour;
    }
}

void reticle_shape(int x, int y, int colour, bool friend_warning)
{
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = base_palette_argb(colour), .clip = true};
    if (friend_warning) {
        const int half = hud_w(8);
        canvas.line(pen, x - half, y - half, x + half, y + half);
        canvas.line(pen, x - half, y + half, x + half, y - half);
    }
    const int d = hud_w(6);
    canvas.line(pen, x, y - d, x - d, y);
    canvas.line(pen, x, y - d, x + d, y);
    canvas.line(pen, x + d, y, x - 1, y + d + 1);
    canvas.line(pen, x - d, y, x, y + d);
}

void reticle_draw(int index, lock_record& record, const craft_control& control, int cx, int cy)
{
    // Only the first record falls back to searching when it leaves the view, and not on a craft
    // with is_atv set. This comes before the wander so that the off-screen position is replaced in
    // the same call.
    if (index == 0 && record.state != reticle_searching && !reticle_in_view(record) && control.is_atv == 0)
        record.state = reticle_searching;
    if (record.state == reticle_searching)
        reticle_wander(record, cx, cy);
    const int colour = reticle_colour(record, index == 0 ? hud_colour() : reticle_further_colour);
    const bool warn = record.state != reticle_searching && hud_blink_phase != 0 &&
                      !is_hostile(player_craft, record.target, false);
    if (colour >= 0)
        reticle_shape(record.x, record.y, colour, warn);
}

}  // namespace

void missile_lock_reticle_draw(int cx, int cy, int rmax)
{
    if (!missile_tracking_active())
        return;
    const craft_control& control = *craft_control_of(player_craft);
    const int records = control.is_command_craft != 0 ? mtd_states_command_craft : 1;
    // The signed cast makes a slot byte of 0xFF read as -1, no weapon. The dial needs no target;
    // without one it leaves out the filled distance arrow.
    if (static_cast<int8_t>(control.mtd_states[0].weapon_slot) >= 0)
        reticle_dial(cx, cy, rmax, control.mtd_states[0]);
    for (int k = 0; k < records; ++k) {
        lock_record& record = control.mtd_states[k];
        if (record.target != nullptr && static_cast<int8_t>(record.weapon_slot) >= 0)
            reticle_draw(k, record, control, cx, cy);
    }
}
