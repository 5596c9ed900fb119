/*
 * Builds the text that names the current view and works out a compass heading from an orientation
 * frame. view_label sends the external view to labels_external, which appends its parts one by
 * one, and takes other modes through labels_look_key, where a null key means an empty label.
 * view_heading is independent of these and works in fixed-point numbers, with 65536 angle units to
 * a full turn.
 */
#include "hud/view_labels.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/fixed_math.h"
#include "core/text_table.h"
#include "core/vec3d.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"

namespace {

// The look offsets of a vehicle's views and the key of each; the ground vehicle's left view is
// view 30, not 20.
constexpr int labels_look_count = 6;
constexpr const char* labels_look_keys[labels_look_count] = {
    nullptr, "COCKPIT_REAR_VIEW", "COCKPIT_LEFT_VIEW", "COCKPIT_RIGHT_VIEW", "COCKPIT_UP_VIEW", "COCKPIT_DOWN_VIEW",
};
constexpr int labels_unused_view = 20;
constexpr int labels_ground_left_view = 30;
constexpr int labels_last_vehicle_view = 29;
constexpr int labels_external_view = 31;

constexpr const char* labels_external_keys[] = {
    "COCKPIT_VIEW_LOCKED",   "COCKPIT_VIEW_FLOATING",  "COCKPIT_VIEW_STATIC",       "COCKPIT_SPECTATOR_VIEW",
    "COCKPIT_VIEW_TACTICAL", "COCKPIT_VIEW_ITACTICAL", "COCKPIT_THIRD_PERSON_VIEW",
};
constexpr int labels_external_count = static_cast<int>(sizeof labels_external_keys / sizeof labels_external_keys[0]);

const char* labels_look_key(int mode)
{
    // Handled first because 30 is above the range below, and 30 % 6 = 0 would pick the null entry.
    if (mode == labels_ground_left_view)
        return labels_look_keys[2];
    if (mode < 0 || mode > labels_last_vehicle_view || mode == labels_unused_view)
        return nullptr;
    // The looks repeat every six views: 8 % 6 = 2 gives the left view, while 0, 6 and 12 give the
    // null forward entry.
    return labels_look_keys[mode % labels_look_count];
}

// Appends to the text already in out, cut at its size.
void labels_append(char* out, size_t size, size_t& used, const char* format, const char* a, const char* b)
{
    if (used + 1 >= size)
        return;
    // snprintf returns the full length even when it cuts the text, so used is capped. With size 16
    // and used 10, a 20-character text stores 5 and used becomes 15, which makes later calls
    // return at once.
    const int written = std::snprintf(out + used, size - used, format, a, b);
    if (written > 0)
        used = std::min(size - 1, used + static_cast<size_t>(written));
}

void labels_external(char* out, size_t size)
{
    size_t used = 0;
    // Modes count from 1 and the keys from 0, so mode 3 reads entry 2; an unknown mode adds no
    // text.
    const bool known = external_view_mode >= 1 && external_view_mode <= labels_external_count;
    labels_append(out, size, used, "%s%s", known ? text_lookup(labels_external_keys[external_view_mode - 1]) : "", "");
    if (viewed_object == nullptr)
        return;
    labels_append(out, size, used, " %s %s", text_lookup("COCKPIT_VIEW_OF"), object_display_name(viewed_object));
    if ((viewed_object->flags & DYN_FLAG_LIVE) == 0)
        return;
    const dynamic* const goal = viewed_object->get_goal();
    if (goal != nullptr && goal != viewed_object)
        labels_append(out, size, used, "(%s %s)", text_lookup("COCKPIT_VIEW_TARGET"), object_display_name(goal));
}

}  // namespace

void view_label(char* out, size_t size)
{
    if (size == 0)
        return;
    // Leaves a valid empty string for the paths that write nothing.
    out[0] = '\0';
    if (view_mode == labels_external_view) {
        labels_external(out, size);
        return;
    }
    if (const char* const key = labels_look_key(view_mode))
        std::snprintf(out, size, "%s: %s", text_lookup(key), object_display_name(player_craft));
}

int view_heading(const frame3d& orient)
{
    constexpr double fixed_one = 1073741824.0;  // 2^30
    constexpr int32_t x_limit = 0x3FFFFFFF;
    const auto fixed = [](float v) { return static_cast<int32_t>(std::clamp(v, -1.0f, 1.0f) * 2147483647.0); };
    const int32_t pitch = fixed_asin(fixed(orient.rotation[2][0]));
    int32_t cosine = 0;
    int32_t sine = 0;
    fixed_sin_cos(cosine, sine, static_cast<uint32_t>(pitch) << 16);
    // Straight up or down the heading is undefined: show north rather than divide by zero.
    if (cosine == 0)
        return 0;
    // Rounding can push the quotient past one; the limit also lets x * 2 fit, at most 0x7FFFFFFE.
    const int32_t x = std::clamp(fixed_div(static_cast<int32_t>(orient.rotation[1][0] * fixed_one), cosine),
                                 -x_limit, x_limit);
    const int32_t y = fixed_div(static_cast<int32_t>(orient.rotation[0][0] * fixed_one), cosine);
    int32_t h = fixed_asin(x * 2);
    // The arcsine covers only half a turn, so a negative y mirrors the angle: 0x2000 (45 degrees)
    // becomes 0x6000 (135).
    if (y < 0)
        h = 0x8000 - h;
    h += 91;
    // The mask wraps negative angles into one turn: -0x4000 becomes 0xC000, which gives 270.
    return static_cast<int>((static_cast<uint32_t>(h & 0xFFFF) * 360u) >> 16);
}
