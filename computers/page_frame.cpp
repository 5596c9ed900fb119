#include "computers/page_frame.h"

#include "computers/screen_frame.h"
#include "frontend/ui_toolkit.h"
#include "frontend/ui_tooltip.h"
#include "render/gfx.h"
#include "ship/gamer.h"

int selected_craft_kind = 0;
int selected_craft_index = -1;

namespace {

int current_base_class = 0;
ui_bitmap screen_title_bitmap = {0, 0, -1, 0};

}  // namespace

void load_screen_bitmaps(const char* background, const char* title)
{
    ui_tooltip_hide(1, 0);
    ui_bitmap_free(&screen_bitmap);
    ui_bitmap_load(background, &screen_bitmap);
    ui_bitmap_free(&screen_title_bitmap);
    ui_bitmap_load(title, &screen_title_bitmap);
    if (renderer != nullptr)
        renderer->clear(1);
    ui_blit(screen_bitmap, 0, 0, 0);
    ui_blit(screen_title_bitmap, 0, 0, 1);
}

void blit_background_region(int top, int left, int height, int width)
{
    ui_blit_part(screen_bitmap, top, left, height, width, top, left, 0);
    ui_blit_part(screen_title_bitmap, top, left, height, width, top, left, 1);
}

int update_craft_class()
{
    selected_craft_kind = craft_class();
    selected_craft_index = selected_craft_kind != 0 ? gamer->craftIndex : -1;
    return selected_craft_kind;
}

// TODO(stand-in): the base classes of the navigation chart are not told apart yet; every
// position counts as headquarters, as without a player record.
int classify_current_base()
{
    return 1;
}

int get_current_base_class()
{
    return current_base_class;
}

void set_current_base_class(int value)
{
    current_base_class = value;
}
