/*
 * Draws the speed read-out with its tape and the attack envelope box, both for the player's craft.
 * The speed tape puts the current speed at row y and places the ticks, the commanded-speed marker
 * and the label around it on one scale of 6 pixels per 100 units. The envelope box compares the
 * target's distance and the height difference with the limits of the target's type, and marks each
 * condition that is met on its own side of the box. blink_on drives the flashing in both, and the
 * clip rectangle that the speed tape narrows and then widens is restored at the end.
 */
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/vec3d.h"
#include "draw/g2d_frame.h"
#include "hud/flight_instruments.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "menus/flight_mode_label.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"

namespace {

constexpr long speed_limit = 99999;
constexpr int speed_px_per_100 = 6;
constexpr int tape_marker_size = 8;
constexpr int tapes_align_centred = 9;
constexpr int align_label_box = 0x105;
constexpr int align_left_middle = 1;
constexpr uint32_t live_object_flag = 0x20000000;
constexpr float envelope_max_distance = 250000.0f;
constexpr float envelope_min_distance = 500.0f;
constexpr int32_t objdef_flag_envelope = 0x8;
constexpr int full_radar_range = 2;
// Target type codes the attack envelope is shown for; 24 only when its type lacks flag 0x8.
constexpr int16_t envelope_types[] = {2, 3, 11, 13, 14, 17, 18, 25, 28, 32, 33};
constexpr int16_t envelope_type_unflagged = 24;

constexpr uint8_t tapes_hover = 1;
constexpr int tapes_full_engines = 100;

uint32_t tape_text_colour()
{
    return static_cast<uint32_t>(hud_colour());
}

// The value box of the tapes.
struct tape_box {
    int half_width;
    int half_height;
};

// One source for the box size: the drawn box, the spine beside it and the test that hides labels
// near it must agree.
tape_box tape_value_box()
{
    return {hud_w(24), hud_h(7)};
}

// First tick below the bottom value v of a tape, for ticks of `step` and a major count every ten.
struct tape_start {
    long major;
    int row;
};

tape_start speed_tape_start(long bottom_value, int bottom_row)
{
    // Division truncates towards zero, so negative values take one more off to get the major count
    // below. 2350 gives major 2 and 350, a start 21 pixels under the bottom row; -350 gives major
    // -1 and 649, 38 pixels under it.
    const long major = bottom_value >= 0 ? bottom_value / 1000 : bottom_value / 1000 - 1;
    const long within = bottom_value >= 0 ? (bottom_value + 1000000) % 1000 : 999 - (1000000 - bottom_value) % 1000;
    return {major, bottom_row + static_cast<int>(within * speed_px_per_100 / 100)};
}

void speed_ticks(int x, int y, int half, long speed, bool box_shown)
{
    hud_canvas& canvas = hud_target();
    const hud_pen pen{.argb = hud_colour_argb(), .clip = true};
    const tape_box box = tape_value_box();
    const int spine = x - (box.half_width + 4);
    // The bottom of the tape is half * 100 / 6 below the speed: with half 60 and speed 3350 it
    // stands for 2350. The first ticks may lie under the tape, where the caller's viewport cuts
    // them off.
    tape_start start = speed_tape_start(speed - half * 100 / speed_px_per_100, y + half);
    int i = 0;
    for (int row = start.row; row >= y - half; row -= speed_px_per_100) {
        const bool long_tick = i == 0 || i == 5;
        canvas.line(pen, spine, row, spine + (long_tick ? hud_w(3) : hud_w(1) + 1), row);
        if (i == 0) {
            char text[16];
            std::snprintf(text, sizeof text, "%ld", start.major);
            // Labels too near the value box would run into its number; while the box is blinked
            // off they may show.
            const bool over_box = box_shown && std::abs(row - y) <= box.half_height * 2;
            if (!over_box)
                canvas.textPalette(text, spine + 4, row, align_left_middle, 0, tape_text_colour(), true);
            ++start.major;
        }
        i = (i + 1) % 10;
    }
    canvas.line(pen, spine, y - half, spine, y + half);
}

// For a person the speed is the full length of the velocity and never negative. For a craft it is
// only the part along its nose, so sideways drift does not count and flying backwards gives a
// negative value.
double craft_speed(const dynamic& craft)
{
    if (craft.is_player_person())
        return vec3d_length(craft.vel);
    vec3d local{};
    frame3d_unrotate(local, craft.orient, craft.vel);
    return local.x;
}

bool envelope_target_type(const objdef& type)
{
    if (type.type == envelope_type_unflagged)
        return (type.flags & objdef_flag_envelope) == 0;
    return std::find(std::begin(envelope_types), std::end(envelope_types), type.type) != std::end(envelope_types);
}

// Damaged engines may hold a hovering craft below the speed that ends the hover, whatever the
// throttle says: their level stands under the hover's word, to tell the player why.
void hover_engine_note(hud_canvas& canvas, const craft_control& control, int x, int row)
{
    if (control.landing_state != tapes_hover)
        return;
    const int level = player_craft->engine_level();
    if (level <= 0 || level >= tapes_full_engines)
        return;
    char text[16];
    std::snprintf(text, sizeof text, " ENG %d%% ", level);
    canvas.textPalette(text, x, row + hud_h(10), align_label_box, 0, static_cast<uint32_t>(hud_colour()) << 16, false);
}

}  // namespace

void speed_tape_draw(int x, int y, int half_height, bool tape)
{
    craft_control* control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const dynamic& craft = *player_craft;
    clip_record saved{};
    clip_rect_get(saved);
    hud_canvas& canvas = hud_target();
    const long measured = static_cast<long>(craft_speed(craft));
    const long speed = std::clamp(measured, -speed_limit, speed_limit);
    // True when flying backwards or beyond the limit. The number is printed clamped and without
    // its sign, so the flashing is what tells these cases from a normal reading.
    const bool alarm = measured < 0 || measured != speed;
    const bool blinked_off = alarm && blink_on != 0;
    char text[24];
    std::snprintf(text, sizeof text, "%ld", std::labs(speed));
    if (!blinked_off)
        canvas.textPalette(text, x, y - 1, tapes_align_centred, 0, tape_text_colour(), false);
    int column = x - 20;
    if (tape) {
        const tape_box box = tape_value_box();
        if (!blinked_off)
            canvas.rect(x - box.half_width - 1, y - box.half_height, x + box.half_width + 1, y + box.half_height,
                hud_colour(), false);
        set_viewport(viewport.left, y - half_height, viewport.right, y + half_height);
        speed_ticks(x, y, half_height, speed, !blinked_off);
        clip_rect_restore(saved);
        column = x - (box.half_width + 4);
    }
    // The throttle is a percentage: a control_word_d of 4000 at 75 commands 3000, and at a speed
    // of 2500 the marker stands 30 pixels above y.
    const long commanded = static_cast<long>(control->control_word_d) * control->throttle / 100;
    const int marker_row = y - static_cast<int>((commanded - speed) * speed_px_per_100 / 100);
    if (control->control_word_d > 5 || blink_on == 0)
        canvas.marker(hud_marker_side::left, column - 1, marker_row, y - half_height, y + half_height, hud_colour(),
            tape_marker_size, false);
    clip_rect_full_screen();
    const char* label = craft.match_speed_target != nullptr ? " M" : flight_mode_label(craft);
    if (label != nullptr) {
        // Keeps the label at the end of the tape when the commanded speed is off the scale.
        const int label_row = std::clamp(marker_row, y - half_height, y + half_height);
        canvas.textPalette(label, column - 8, label_row, align_label_box, 0, static_cast<uint32_t>(hud_colour()) << 16,
            false);
        hover_engine_note(canvas, *control, column - 8, label_row);
    }
    canvas.flush();
    clip_rect_restore(saved);
}

void attack_envelope_draw(int x, int y, int half_size, int marker_size)
{
    const craft_control* control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const dynamic& craft = *player_craft;
    const dynamic* target = control->target;
    if (craft.region == nullptr || craft.region->surface_kind == 0 || craft.is_stranded() || target == nullptr ||
        (target->flags & live_object_flag) == 0 || target->objdef == nullptr || !envelope_target_type(*target->objdef))
        return;
    const objdef& type = *target->objdef;
    vec3d between{};
    vec3d_sub(between, craft.pos, target->pos);
    // Both radii are taken off, so this is the gap between the two objects; it goes negative when
    // they overlap, which fails the minimum.
    const float d = vec3d_length(between) - craft.radius - target->radius;
    const auto dz = static_cast<float>(craft.pos.z - target->pos.z);
    bool in_range = d <= envelope_max_distance;
    const bool outside_minimum = d >= envelope_min_distance;
    // The type's engagement band: ceiling above, min_altitude below.
    bool below_upper = type.ceiling != 0.0f;
    bool above_lower = dz >= 0.0f;
    float limit = type.min_range;
    if (craft.objdef != nullptr && (craft.objdef->flags & objdef_flag_envelope) != 0) {
        const float band = type.ceiling - type.min_altitude;
        // A band of no height has no envelope to show.
        if (band == 0.0f)
            return;
        below_upper = below_upper && dz <= type.ceiling;
        above_lower = above_lower && dz >= type.min_altitude;
        // The allowed distance runs in a straight line from min_range at min_altitude to max_range
        // at the ceiling. For altitudes 1000 to 5000 and ranges 2000 to 10000, a dz of 3000 allows
        // 6000. Outside the band the line can fall under zero, hence the floor of 0.
        limit = std::max(0.0f, type.min_range + (dz - type.min_altitude) * (type.max_range - type.min_range) / band);
    }
    // Outside the full radar range mode only a quarter of that distance counts, so 6000 becomes
    // 1500.
    if (control->radar_range_mode != full_radar_range)
        limit /= 4.0f;
    in_range = in_range && limit >= d;
    // With all four conditions met the box flashes; otherwise it stands steady with the marks that
    // apply.
    if (in_range && outside_minimum && below_upper && above_lower && blink_on != 0)
        return;
    hud_canvas& canvas = hud_target();
    const int colour = hud_colour();
    canvas.rect(x - half_size + 1, y - half_size + 1, x + half_size + 1, y + half_size + 1, 0, false);
    canvas.rect(x - half_size, y - half_size, x + half_size, y + half_size, colour, false);
    const int low = y - half_size;
    const int high = y + half_size;
    // The right mark stands for the minimum distance, the left for range, the bottom and top for
    // the lower and upper height tests. At a distance of 300 the right mark is missing.
    if (outside_minimum)
        canvas.marker(hud_marker_side::right, x + half_size - 1, y, low, high, colour, marker_size, false);
    if (in_range)
        canvas.marker(hud_marker_side::left, x - half_size + 1, y, low, high, colour, marker_size, false);
    if (above_lower)
        canvas.marker(hud_marker_side::down, x, y + half_size - 1, x - half_size, x + half_size, colour, marker_size,
            false);
    if (below_upper)
        canvas.marker(hud_marker_side::up, x, y - half_size + 1, x - half_size, x + half_size, colour, marker_size,
            false);
}
