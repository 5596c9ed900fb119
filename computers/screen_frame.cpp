#include "computers/screen_frame.h"

#include <cstdint>

#include "computers/page_frame.h"
#include "draw/g2d_shapes.h"
#include "frontend/ui_toolkit.h"
#include "frontend/ui_tooltip.h"
#include "ship/gamer.h"

ui_bitmap screen_bitmap = {0, 0, -1, 0};

int craft_class()
{
    if (gamer == nullptr || gamer->craftType < 1 || gamer->craftType > 4)
        return 0;
    return gamer->craftType;
}

namespace {

// The button rectangle now highlighted, edges inclusive; command -1 when none.
struct HoverRegion {
    int top = 0;
    int left = 0;
    int bottom = 0;
    int right = 0;
    int command = -1;

    bool operator==(const HoverRegion&) const = default;
};

HoverRegion hover_region;

constexpr uint32_t hover_fill_colour = 0x7F007F3F;

// Lights the rectangle additively, or puts the page back over it and its one-pixel rim.
void draw_hover_box(const HoverRegion& region, bool on)
{
    const int width = region.right - region.left + 1;
    const int height = region.bottom - region.top + 1;
    if (region.left < 0 || region.left > ui_screen_width || region.top < 0 || region.top > ui_screen_height ||
        width < 0 || width > ui_screen_width || height < 0 || height > ui_screen_height)
        return;
    if (on)
        fill_chamfered_rect(region.left + 1, region.top + 1, region.right, region.bottom, 0, hover_fill_colour);
    else
        blit_background_region(region.top - 1, region.left - 1, region.bottom - region.top + 2, region.right - region.left + 2);
}

}  // namespace

int set_hover_region(const ui_hotspot* spot)
{
    if (spot == nullptr) {
        hover_region = {};
        return -1;
    }
    const HoverRegion next = {spot->top, spot->left, spot->bottom, spot->right, spot->command};
    if (next == hover_region)
        return next.command;
    if (hover_region.command != -1)
        draw_hover_box(hover_region, false);
    hover_region = next;
    if (hover_region.command != -1)
        draw_hover_box(hover_region, true);
    return next.command;
}

// TODO(stand-in): the player record has no condition yet; nothing is drawn.
void draw_condition_line(int y, int x)
{
    (void)y;
    (void)x;
}

void hide_tooltip_now()
{
    ui_tooltip_hide(0, 1);
}
