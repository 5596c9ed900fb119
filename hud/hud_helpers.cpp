/*
 * Scales the HUD's 640 by 480 layout to the screen, writes distances as short texts, and saves,
 * restores and resets the viewport that clips 2-D drawing.
 */
#include "hud/hud_helpers.h"

#include <cstdio>
#include <cstring>

#include "core/fixed_math.h"
#include "draw/g2d_frame.h"
#include "render/host_services.h"

namespace {

// The single-precision factor the range text shows thousands with.
constexpr float range_thousands = 0.001f;

}  // namespace

int hud_w(float v)
{
    // On a screen 1280 pixels wide, 220 becomes 440.
    return fmuldiv(v, static_cast<float>(screen_width), 640.0f);
}

int hud_h(float v)
{
    return fmuldiv(v, static_cast<float>(screen_height), 480.0f);
}

void format_range(char* out, std::size_t size, const char* label, float distance)
{
    if (distance < 0.0f)
        distance = 0.0f;
    const char* shown_label = label != nullptr ? label : "";
    // Thousands are used from 1000 up, with one decimal fewer from 10000: 850 gives "850", 2340
    // gives "2.34" and 23400 gives "23.4".
    if (distance < 1000.0f)
        std::snprintf(out, size, "%s%.0f", shown_label, static_cast<double>(distance));
    else if (distance < 10000.0f)
        std::snprintf(out, size, "%s%.2f", shown_label, static_cast<double>(distance * range_thousands));
    else
        std::snprintf(out, size, "%s%.1f", shown_label, static_cast<double>(distance * range_thousands));
}

void clip_rect_get(clip_record& saved)
{
    // The record is filled as left, right, top, bottom, while set_viewport takes left, top, right,
    // bottom.
    saved = {viewport.left, viewport.right, viewport.top, viewport.bottom};
}

void clip_rect_restore(const clip_record& saved)
{
    set_viewport(saved.left, saved.top, saved.right, saved.bottom);
}

void clip_rect_full_screen()
{
    // The right and bottom edges are the last pixels themselves: 639 and 479 on a 640 by 480
    // screen.
    set_viewport(0, 0, screen_width - 1, screen_height - 1);
}
