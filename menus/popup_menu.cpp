#include "menus/popup_menu.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "render/host_services.h"

// TODO(stand-in): popup menus are not built yet: menus are kept as item lists in a small pool
// and measured with a fixed character width, never drawn, and take no keys.
Menu* open_menus = nullptr;

namespace {

constexpr int popup_menu_pool_size = 4;
constexpr int popup_menu_row_height = 16;

Menu popup_menu_pool[popup_menu_pool_size];
bool popup_menu_used[popup_menu_pool_size] = {};

// Style 2 is the narrow font.
int popup_menu_char_width(int style)
{
    return style == 2 ? 6 : 8;
}

}  // namespace

Menu* menu_create(int type)
{
    for (int i = 0; i < popup_menu_pool_size; ++i) {
        if (!popup_menu_used[i]) {
            popup_menu_used[i] = true;
            Menu& menu = popup_menu_pool[i];
            menu = {};
            menu.type = type;
            return &menu;
        }
    }
    return nullptr;
}

int menu_add_item(Menu* menu, int kind, const char* text)
{
    if (menu->item_count >= menu_item_capacity)
        return -1;
    MenuItem& item = menu->items[menu->item_count];
    item.kind = kind;
    item.style = 0;
    item.colour = menu_item_default_colour;
    std::strncpy(item.text, text != nullptr ? text : "", menu_item_text_size - 1);
    item.text[menu_item_text_size - 1] = '\0';
    return menu->item_count++;
}

void menu_layout_vertical(Menu* menu, int x, int y, int bottom)
{
    menu->x = x;
    menu->y = y;
    menu->width = 0;
    for (int i = 0; i < menu->item_count; ++i) {
        const MenuItem& item = menu->items[i];
        const int width = static_cast<int>(std::strlen(item.text)) * popup_menu_char_width(item.style);
        menu->width = std::max(menu->width, width);
    }
    menu->height = std::min(menu->item_count * popup_menu_row_height, std::max(0, bottom - y));
}

void menu_center(Menu* menu, bool keep_x, bool keep_y)
{
    if (!keep_x)
        menu->x = (screen_width - menu->width) / 2;
    if (!keep_y)
        menu->y = (screen_height - menu->height) / 2;
}

void menu_draw(Menu* menu)
{
    (void)menu;
}

void menu_close_all()
{
    std::fill(std::begin(popup_menu_used), std::end(popup_menu_used), false);
    open_menus = nullptr;
}

bool menu_key(Menu* menu, int code)
{
    (void)menu;
    (void)code;
    return false;
}
