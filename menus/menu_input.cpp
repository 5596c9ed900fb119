/*
 * Turns pointer presses into scrolling, row picks and handler calls. menu_press walks down to the
 * deepest open child first, then tries the scroll bar and last the rows; a pick only stores
 * pending_value and front_menu. menu_mouse later acts on that stored value, and menu_armed limits
 * it to one handler call until the button is released. Scroll repeats are timed by repeat_timer,
 * counted down by frame_ms.
 */
#include <algorithm>

#include "core/frame_clock.h"
#include "menus/menu_metrics.h"
#include "menus/popup_menu.h"
#include "world/command_state.h"

namespace {

constexpr int input_left_button = 1;
constexpr int32_t input_first_repeat_ms = 500;
constexpr int32_t input_repeat_ms = 50;

bool input_inside(int x, int y, int x1, int y1, int x2, int y2)
{
    // All four edges count as inside.
    return x >= x1 && x <= x2 && y >= y1 && y <= y2;
}

bool input_on_menu(const Menu& menu, int x, int y)
{
    if (menu.collapsed != 0)
        return input_inside(x, y, menu.cx1, menu.cy1, menu.cx2, menu.cy2);
    return input_inside(x, y, menu.x1, menu.y1, menu.x2, menu.y2);
}

// The list follows the thumb: the pointer's travel over the track's free length, in rows.
void input_drag_thumb(Menu& menu, int y)
{
    const int free_track = (menu.down_y1 - menu.up_y2) - (menu.thumb_y2 - menu.thumb_y1);
    const int hidden = menu.scroll_rows - menu.visible_rows;
    if (free_track <= 0 || hidden <= 0)
        return;
    // With 80 free pixels and 20 hidden rows, 8 pixels of travel give 2 rows. 3 pixels give 0, and
    // drag_y is then left alone so that slow movement adds up until it makes a row.
    const int rows = (y - menu.drag_y) * hidden / free_track;
    if (rows == 0)
        return;
    menu_scroll_by_rows(menu, rows);
    menu.drag_y = y;
}

// Looks at y only, so the caller must already have found the point inside the bar.
int32_t input_bar_part(const Menu& menu, int y)
{
    if (y <= menu.up_y2)
        return menu_scroll_up;
    if (y >= menu.down_y1)
        return menu_scroll_down;
    if (y < menu.thumb_y1)
        return menu_scroll_page_up;
    return y > menu.thumb_y2 ? menu_scroll_page_down : menu_scroll_thumb;
}

void input_step_part(Menu& menu, int32_t part, int y, bool fresh)
{
    const int first = menu_first_shown_row(menu);
    switch (part) {
    case menu_scroll_up:
        menu_scroll_by_rows(menu, -1);
        break;
    case menu_scroll_page_up:
        // Near the top only the rows above remain to go back: with 3 hidden above and 8 visible,
        // the step is 3.
        menu_scroll_by_rows(menu, -std::min(menu.visible_rows, first));
        break;
    case menu_scroll_thumb:
        if (fresh)
            menu.drag_y = y;
        break;
    case menu_scroll_page_down:
        menu_scroll_by_rows(menu, menu.visible_rows);
        break;
    default:
        menu_scroll_by_rows(menu, 1);
        break;
    }
}

// The scroll bar's share of a press or a held button; true when it took the point.
bool input_scrollbar(Menu& menu, int x, int y, int buttons, bool fresh)
{
    if (menu.scrolling == 0)
        return false;
    const bool down = (buttons & input_left_button) != 0;
    // A thumb drag is handled before the box test, so it goes on when the pointer slips sideways
    // off the bar, as long as it stays on the menu.
    if (down && menu.scroll_part == menu_scroll_thumb && !fresh) {
        input_drag_thumb(menu, y);
        return true;
    }
    if (!input_inside(x, y, menu.bar_x1, menu.up_y1, menu.bar_x2, menu.down_y2)) {
        menu.scroll_part = menu_scroll_none;
        return false;
    }
    if (!down) {
        menu.scroll_part = menu_scroll_none;
        return true;
    }
    menu.scroll_part = input_bar_part(menu, y);
    input_step_part(menu, menu.scroll_part, y, fresh);
    menu_redraw = 1;
    return true;
}

// Rows scrolled out of view keep their boxes, shifted above or below the window, so a box hit
// alone does not prove the row is visible.
bool input_row_shows(const Menu& menu, int32_t index, int y)
{
    if (index < menu.header_rows)
        return true;
    return y >= menu_scroll_area_top(menu) && y <= menu.y2;
}

void input_pick_row(Menu& menu, int x, int y)
{
    for (int32_t i = 0; i < menu.count; ++i) {
        const MenuItem& item = menu.items[static_cast<size_t>(i)];
        // Neighbouring rows share an edge, since one row's y2 is the next one's y1; the upper row
        // wins there.
        if (!item.selectable() || !input_inside(x, y, item.x1, item.y1, item.x2, item.y2) ||
            !input_row_shows(menu, i, y))
            continue;
        menu.current = i;
        // A row numbered 0 can become current but never triggers the handler, because menu_mouse
        // takes 0 as nothing pending.
        if (item.number != 0)
            menu.pending_value = item.number;
        return;
    }
}

}  // namespace

// Returns false only for a fresh press that misses this menu and its children. A child that
// refuses such a press is destroyed, and the press is then tried on the parent.
bool menu_press(Menu* menu, int x, int y, int buttons, int previous_buttons)
{
    if (menu->child != nullptr) {
        if (menu_press(menu->child, x, y, buttons, previous_buttons))
            return true;
        Menu* const child = menu->child;
        menu_destroy(child);
        delete child;
    }
    const bool fresh = (buttons & input_left_button) != 0 && buttons != previous_buttons;
    if (!input_on_menu(*menu, x, y))
        return !fresh;
    if (!fresh) {
        // Hovering and thumb drags are served on every call. A held arrow or track first waits 500
        // ms after the press, then repeats every 50 ms.
        if ((buttons & input_left_button) == 0 || menu->scroll_part == menu_scroll_thumb)
            menu->repeat_timer = 0;
        else
            menu->repeat_timer -= frame_ms;
        if (menu->repeat_timer < 1) {
            menu->repeat_timer = input_repeat_ms;
            if (menu->collapsed == 0)
                input_scrollbar(*menu, x, y, buttons, false);
        }
        return true;
    }
    menu->repeat_timer = input_first_repeat_ms;
    if (menu->collapsed == 0 && input_scrollbar(*menu, x, y, buttons, true))
        return true;
    front_menu = menu;
    // A press on a collapsed menu only opens it; no row is picked by the same press.
    if (menu->collapsed != 0) {
        menu->collapsed = 0;
        return true;
    }
    input_pick_row(*menu, x, y);
    return true;
}

void menu_mouse(Menu* menu, int buttons)
{
    if ((buttons & input_left_button) == 0) {
        menu_armed = 1;
        menu->pending_value = 0;
        return;
    }
    if (menu_armed == 0 || menu->pending_value == 0)
        return;
    const int ordinal = menu_find_number(menu, menu->pending_value);
    if (ordinal < 0)
        return;
    // A menu opened by the handler is placed from this anchor, so it must be set before the call:
    // 5 pixels beyond the edge the chain grows towards, level with this menu's bottom.
    menu_anchor_x = menu_cascade_right != 0 ? menu->x2 + 5 : menu->x1 - 5;
    menu_anchor_y = menu->y2;
    menu_armed = 0;
    if (menu->selection_memory != nullptr)
        *menu->selection_memory = ordinal;
    // In a sorted menu the position says nothing about the entry, so the handler gets the row's
    // number instead of its ordinal.
    if (menu->handler != nullptr)
        menu->handler(menu, menu->sorted != 0 ? menu->pending_value : ordinal);
}
