/*
 * Puts the common frame around a display page: mfd_open fills the background, insets the caller's
 * rectangle and tests the power, and mfd_close lays noise over the finished page. The displays
 * draw their page and call mfd_close only after mfd_open returns true.
 */
#include "hud/mfd_frame.h"

#include <cstdint>

#include "core/text_table.h"
#include "draw/g2d_images.h"
#include "hud/hud_canvas.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

namespace {

// The same colour as the plain fill, with the alpha byte at 0x80 instead of 0x40.
constexpr uint32_t frame_focus_fill = 0x80181864;
constexpr uint32_t frame_fill = 0x40181864;
constexpr int frame_power_level = 5;
constexpr int frame_malfunction_font = 1;
constexpr uint32_t frame_malfunction_colour = 4;
constexpr int frame_centred = 9;

}  // namespace

bool mfd_open(mfd_rect& r, const craft_control& control, int focus_value, int inset_x, int power_entry)
{
    hud_target().fillRect(r.left, r.top, r.right, r.bottom,
        control.mfd_focus == focus_value ? frame_focus_fill : frame_fill, false);
    r.left += inset_x;
    r.right -= inset_x;
    r.top += 2;
    r.bottom -= 2;
    // Without a player craft the display counts as powered.
    if (player_craft == nullptr || player_craft->power_available(power_entry, frame_power_level))
        return true;
    hud_target().textPalette(text_lookup("MALFUNCTION"), (r.left + r.right) / 2, (r.top + r.bottom) / 2,
        frame_centred, frame_malfunction_font, frame_malfunction_colour, false);
    return false;
}

// The level bars that follow the noise in the frame draw nothing by design.
void mfd_close(const mfd_rect& r, const craft_control& control)
{
    // Without a player craft only the transit flag can bring the noise.
    const bool emd = player_craft != nullptr && player_craft->emd();
    if (emd || (control.transit_flags & transit_flag_interference) != 0)
        draw_static_noise(r.left, r.top, r.right, r.bottom);
}
