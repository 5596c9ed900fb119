#include "computers/screen_frame.h"

#include "frontend/ui_tooltip.h"
#include "ship/gamer.h"

ui_bitmap screen_bitmap = {0, 0, -1, 0};

int craft_class()
{
    if (gamer == nullptr || gamer->craftType < 1 || gamer->craftType > 4)
        return 0;
    return gamer->craftType;
}

// TODO(stand-in): the hover highlight box is not drawn yet; only the command value is given back.
int set_hover_region(const ui_hotspot* spot)
{
    return spot != nullptr ? spot->command : -1;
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
