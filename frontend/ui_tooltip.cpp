/*
 * Shows a short text over the screen and later puts back what it covered. The saved area's texture
 * doubles as the sign that a tooltip is showing.
 */
#include "frontend/ui_tooltip.h"

#include <cstring>

#include "frontend/ui_input.h"
#include "frontend/ui_toolkit.h"
#include "render/gfx.h"

namespace {

constexpr int tooltip_height = 14;
constexpr int tooltip_life_ticks = 90;

struct Tooltip {
    ui_bitmap under;  // the screen under it; no texture while none is shown
    int shown_at;
    int y;
    int x;
};
Tooltip tooltip = {{0, 0, -1, 0}, 0, 0, 0};

}  // namespace

void ui_tooltip(int y, int x, const char* text)
{
    // The old tooltip must go before the grab, or its text would be saved as background; freeing
    // its texture also lets the grab make one of the new width.
    ui_tooltip_hide(1, 1);
    if (text == nullptr || text[0] == '\0' || renderer == nullptr)
        return;
    const int width = renderer->textWidth(text, static_cast<int>(std::strlen(text)));
    ui_subscreen_grab(&tooltip.under, y, x, tooltip_height, width);
    ui_text_left(y, x, text);
    tooltip.shown_at = ui_ticks();
    tooltip.y = y;
    tooltip.x = x;
}

void ui_tooltip_hide(int force, int restore)
{
    if (tooltip.under.texture < 0)
        return;
    // 90 ticks of 32 ms are 2.88 seconds.
    if (force == 0 && ui_ticks() - tooltip.shown_at < tooltip_life_ticks)
        return;
    if (restore != 0)
        ui_blit(tooltip.under, tooltip.y, tooltip.x, 0);
    ui_bitmap_free(&tooltip.under);
    tooltip.shown_at = 0;
}
