/*
 * Draws the two aiming overlays of the on-foot view, each combining a mirrored full-width mask
 * with boxed read-outs in the HUD colour. weapon_zoom_draw puts person markers, circles and texts
 * down first and the mask last, over them. weapon_scope_draw works the other way round: the mask
 * goes first, then either the three displays or the person markers, then the texts. Both carry on
 * without the mask if it does not load, and both accept a missing player craft.
 */
#include "hud/cockpit_overlays.h"

#include <cstdio>

#include "ai/item_manager.h"
#include "core/fixed_math.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_images.h"
#include "hud/cockpit_zoom.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/object_markers.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "platform/gpu/device_types.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"

namespace {

constexpr int overlays_font = 0;
constexpr int overlays_text_box = 0x100;
constexpr int overlays_text_above = 0x102;
constexpr uint32_t overlays_mask_colour = 0xFF000000;
constexpr uint32_t overlays_infrared_colour = 0xFF80F000;
constexpr int overlays_alpha_blend = 2;
constexpr int overlays_first_magazine_kind = 5;
constexpr int overlays_last_magazine_kind = 9;
constexpr int overlays_vision_displays = 1;
constexpr int overlays_vision_enhanced = 2;
constexpr int overlays_vision_infrared = 3;

// Foreground palette 0 on a box of the HUD colour.
uint32_t overlays_boxed_colours()
{
    // The background index sits in the upper 16 bits: HUD colour 11 gives 0x000B0000.
    return static_cast<uint32_t>(hud_colour()) << 16;
}

// The mask is drawn whole: the alpha test goes off on the device itself, behind the state cache.
void overlays_alpha_test_off()
{
    // The cast below is valid only for a Direct3D renderer, so other renderers, or none, leave the
    // state untouched.
    if (renderer == nullptr || !renderer->isDirect3D())
        return;
    if (platform::gpu::Device* const device = static_cast<GfxD3D*>(renderer)->device)
        device->set_render_state(platform::gpu::rs_alphatestenable, 0);
}

Bitmap* overlays_load_mask(const char* name)
{
    return bitmap_load(name, BITMAP_TYPE_TGA, PIXELS_8888, BITMAP_PURGEABLE);
}

// The mask's corner at the centre of the screen, mirrored into the four quadrants of a square of
// side screen_width.
void overlays_mask(Bitmap* mask, uint32_t argb)
{
    const int cx = screen_width / 2;
    const int cy = screen_height / 2;
    // The height is taken from the screen's width to keep the mask square, so on a wide screen it
    // hangs over above and below: 1600 by 900 gives top -350 and bottom 1250. The swapped edges in
    // the calls below do the mirroring.
    const int top = cy - screen_width / 2;
    const int bottom = cy + screen_width / 2;
    draw_tiled_image(top, cy, 0, cx, mask, overlays_alpha_blend, argb);
    draw_tiled_image(top, cy, screen_width, cx, mask, overlays_alpha_blend, argb);
    draw_tiled_image(bottom, cy, 0, cx, mask, overlays_alpha_blend, argb);
    draw_tiled_image(bottom, cy, screen_width, cx, mask, overlays_alpha_blend, argb);
}

void overlays_zoom_text(int x, int y, int align)
{
    char text[32];
    std::snprintf(text, sizeof text, " X%3.2f ", static_cast<double>(view_zoom));
    hud_target().textPalette(text, x, y, align, overlays_font, overlays_boxed_colours(), false);
}

// " ", the ammunition type for magazine weapons, then rounds loaded and spare magazines.
void overlays_ammunition_text(const dvItemMgr& items, int x, int y)
{
    char text[48];
    int used = std::snprintf(text, sizeof text, " ");
    const int kind = items.getWeapon();
    const int ammo = items.currentMode();
    // The type is shown counting from 1. Mode 1 of a kind from 5 to 9 with 30 rounds and 4
    // magazines reads " 2:30/4 "; other kinds leave out the "2:".
    if (kind >= overlays_first_magazine_kind && kind <= overlays_last_magazine_kind)
        used += std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%d:", ammo + 1);
    std::snprintf(text + used, sizeof text - static_cast<size_t>(used), "%d/%d ", items.loadedShots(kind, ammo),
                  items.shotsAvailable(kind, ammo));
    hud_target().textPalette(text, x, y, overlays_text_box, overlays_font, overlays_boxed_colours(), false);
}

// Ticks from the outer circle towards the centre, stopping short of it.
void overlays_ticks(int cx, int cy, int r)
{
    const hud_pen pen{base_palette_argb(hud_colour())};
    // Separate horizontal and vertical gaps keep the centre free of lines under either screen
    // scale.
    const int gap_x = hud_w(8);
    const int gap_y = hud_h(8);
    hud_canvas& canvas = hud_target();
    canvas.line(pen, cx, cy - r, cx, cy - gap_y);
    canvas.line(pen, cx, cy + r, cx, cy + gap_y);
    canvas.line(pen, cx + r, cy, cx + gap_x, cy);
    canvas.line(pen, cx - r, cy, cx - gap_x, cy);
}

void overlays_scope_displays(int a, int b, int c, int y0, int y1, const frame3d& camera)
{
    craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // Switched on at each draw, before the display calls below, whatever the player had set;
    // nothing here restores the earlier values.
    control->mfd_toggle_b = 1;  // first display
    control->mfd2_on = 1;
    control->mfd_toggle_a = 1;  // third display
    // Middle, left and right display, with two pixels between neighbours. At a screen width of
    // 1200, a is 100, b 1100 and c 332, so they span 432 to 768, 100 to 430 and 770 to 1100.
    target_display_draw(a + c, b - c, y0, y1, camera);
    mfd2_draw(a, a + c - 2, y0, y1, camera);
    mfd1_draw(b - c + 2, b, y0, y1);
}

}  // namespace

void weapon_zoom_draw(const frame3d& camera)
{
    person_markers_draw(camera);
    const int cx = screen_width / 2;
    const int cy = screen_height / 2;
    // The outer radius is 29 % of the width, 348 pixels at 1200; the read-outs start 4 pixels
    // inside its left edge.
    const int r = muldiv(screen_width, 29, 100);
    hud_canvas& canvas = hud_target();
    canvas.circle(cx, cy, r, hud_colour(), 255);
    canvas.circle(cx, cy, r / 2, hud_colour(), 255);
    overlays_ticks(cx, cy, r);
    overlays_zoom_text(cx - r + 4, cy - hud_h(2), overlays_text_above);
    if (player_craft != nullptr && player_craft->items != nullptr)
        overlays_ammunition_text(*player_craft->items, cx - r + 4, cy + hud_h(2));
    if (Bitmap* const mask = overlays_load_mask("mask01.tga"))
        overlays_mask(mask, overlays_mask_colour);
}

void weapon_scope_draw(const frame3d& camera)
{
    const int a = screen_width / 12;
    const int b = screen_width - a;
    const int c = (b - a - 4) / 3;
    // The displays are as tall as c, about their own width, and centred: 284 to 616 for c = 332 on
    // a screen 900 high.
    const int y0 = (screen_height - c) / 2;
    const int y1 = (screen_height + c) / 2;
    // Without a player craft the mode is 0, which takes the same label and mask as mode 1 but
    // draws person markers in place of the displays.
    const int mode = player_craft != nullptr ? player_craft->fp_vision_mode : 0;
    const char* label = " TVM ";
    const char* mask = "mask03.tga";
    if (mode == overlays_vision_enhanced) {
        label = " EVM ";
    } else if (mode == overlays_vision_infrared) {
        label = " IVM ";
        mask = "mask04.tga";
    }
    // Has to come before the mask is drawn, since it changes the device state that draw runs
    // under.
    overlays_alpha_test_off();
    if (Bitmap* const image = overlays_load_mask(mask)) {
        if (renderer != nullptr)
            renderer->setTextureStageState(0, 3, 0);  // second colour argument: the diffuse colour
        overlays_mask(image, mode == overlays_vision_infrared ? overlays_infrared_colour : overlays_mask_colour);
    }
    // Mode 1 gives up the person markers even if the craft has no control record and the displays
    // are skipped.
    if (mode == overlays_vision_displays)
        overlays_scope_displays(a, b, c, y0, y1, camera);
    else
        person_markers_draw(camera);
    hud_target().textPalette(label, a, screen_height / 2 - hud_h(120), overlays_text_box, overlays_font,
                             overlays_boxed_colours(), false);
    overlays_zoom_text(a, screen_height / 2 + hud_h(120), overlays_text_above);
}
