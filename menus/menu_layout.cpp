/*
 * Computes the boxes of a menu, its rows and its scroll bar in screen pixels. menu_layout_vertical
 * sizes the columns, stacks the rows, adds the bar's width, moves the whole menu onto the screen
 * and only then measures the bar, since each step uses the results before it. Afterwards
 * menu_scroll_by_rows shifts the scrolled rows' boxes and measures again, so scroll_offset, the
 * boxes and the thumb stay in step. menu_cascade_right is shared by the whole chain of menus.
 */
#include "menus/menu_metrics.h"

#include <algorithm>
#include <cctype>

#include "core/fixed_math.h"
#include "hud/hud_canvas.h"
#include "menus/popup_menu.h"
#include "render/host_services.h"

namespace {

constexpr int layout_doubled_font = 3;
constexpr uint32_t layout_doubling_style = 3;
constexpr int layout_column_gap = 8;
// A header longer than this many rows short of max_rows would leave too little to scroll.
constexpr int layout_header_room = 4;

int layout_scaled_width(float a)
{
    return fmuldiv(a, static_cast<float>(screen_width), 640.0f);
}

void layout_upper(std::string& text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Column offsets from the widest text of each column.
void layout_columns(Menu& menu)
{
    menu.column_count = 0;
    for (int32_t i = 0; i < menu.count; ++i)
        menu.column_count = std::max(menu.column_count, menu.items[static_cast<size_t>(i)].column_count());
    // One entry more than there are columns: entry c is where column c starts, and the last entry
    // is the full width of the columned rows.
    menu.column_offsets.assign(static_cast<size_t>(menu.column_count) + 1, 0);
    menu.column_offsets[0] = menu_text_inset();
    const int check_room = screen_width * 18 / 640 - fmuldiv(4.0f, static_cast<float>(screen_height), 480.0f);
    for (int32_t c = 0; c < menu.column_count; ++c) {
        const size_t at = static_cast<size_t>(c);
        menu.column_offsets[at + 1] = menu.column_offsets[at];
        for (int32_t i = 0; i < menu.count; ++i) {
            MenuItem& item = menu.items[static_cast<size_t>(i)];
            if (c >= item.column_count())
                continue;
            std::string& text = item.columns[at];
            // The stored text itself is changed, and before measuring, because capitals have
            // different widths.
            if ((menu.style & menu_style_keeps_case) == 0)
                layout_upper(text);
            int width = hud_target().textWidth(item.font, text.c_str()) + layout_column_gap;
            // The check mark stands after a row's last text, so only that column grows, by 18 - 4
            // = 14 pixels at 640 x 480.
            if (c == item.column_count() - 1 && item.has_check())
                width += check_room;
            // With an inset of 6 and a widest text of 40, the next column starts at 6 + 40 + 8 =
            // 54.
            menu.column_offsets[at + 1] = std::max(menu.column_offsets[at + 1], menu.column_offsets[at] + width);
        }
    }
}

int layout_item_width(const Menu& menu, const MenuItem& item)
{
    // A row with fewer columns than the widest still claims the full table width.
    if (item.column_count() > 0)
        return menu.column_offsets[static_cast<size_t>(menu.column_count)];
    if (item.kind == menu_item_separator)
        return 0;
    return menu_item_text_width(item);
}

// Stacks the rows from the menu's top; returns the height of the rows that fit, lowering
// max_rows to the first row that does not.
int layout_rows(Menu& menu, int max_height)
{
    int height = 0;
    bool fitting = true;
    int y = menu.y1 + 1;
    for (int32_t i = 0; i < menu.count; ++i) {
        MenuItem& item = menu.items[static_cast<size_t>(i)];
        const int row = menu_row_height(menu, item);
        item.x1 = menu.x1 + 1;
        item.y1 = y;
        item.y2 = y + row;
        y += row;
        // Rows that no longer fit still get their boxes, since scrolling only shifts boxes and
        // never builds them.
        if (!fitting)
            continue;
        if (i >= menu.max_rows) {
            fitting = false;
        } else if (height + row < max_height) {
            height += row;
        } else {
            // A screen too small for even one row still shows the first, so that the scroll
            // measures never divide by an empty list.
            menu.max_rows = std::max(i, 1);
            menu.scrolling = 1;
            fitting = false;
            if (i == 0)
                height = row;
        }
    }
    return height;
}

// Puts the anchor at the lower corner on the side away from the cascade, then keeps the menu
// on the screen.
void layout_place(Menu& menu)
{
    const int width = menu.x2 - menu.x1;
    const int height = menu.y2 - menu.y1;
    // The menu's bottom lands on the anchor's y. Cascading left from x 300 with a width of 100, it
    // spans 199 to 299.
    menu_move(&menu, menu_cascade_right != 0 ? 1 : -(width + 1), -height);
    // The corrections run in turn and a later one can undo an earlier one: a menu too tall for the
    // screen keeps its bottom edge in view, not its top margin.
    if (menu.y1 < menu_top_margin())
        menu_move(&menu, 0, menu_top_margin() - menu.y1);
    if (menu.x1 < 0)
        menu_move(&menu, -menu.x1, 0);
    if (menu.x2 > screen_width - 9)
        menu_move(&menu, screen_width - 6 - menu.x2, 0);
    if (menu.y2 > screen_height - 9)
        menu_move(&menu, 0, screen_height - 6 - menu.y2);
}

int layout_header_rows(const Menu& menu)
{
    int separator = menu.count;
    for (int32_t i = 0; i < menu.count; ++i) {
        if (menu.items[static_cast<size_t>(i)].kind == menu_item_separator) {
            separator = i;
            break;
        }
    }
    if (separator == menu.count && menu.scrolling == 0)
        return menu.count;
    // With max_rows 10, a separator at index 6 keeps a header of 7 rows, while one at index 7
    // leaves only the first row fixed. A scrolling menu without a separator also ends up here.
    if (menu.scrolling != 0 && separator > menu.max_rows - layout_header_room)
        return std::min(1, static_cast<int>(menu.count));
    // The separator itself belongs to the header.
    return std::min(separator + 1, static_cast<int>(menu.count));
}

}  // namespace

int menu_base_row_height()
{
    // Integer arithmetic: 13 pixels on a screen 480 high, 19 + 1 = 20 on one 768 high.
    return screen_height * 12 / 480 + 1;
}

int menu_row_height(const Menu& menu, const MenuItem& item)
{
    const int row = menu_base_row_height();
    // The style is compared as a whole here, not tested as a bit mask as in layout_columns.
    return item.font == layout_doubled_font && menu.style == layout_doubling_style ? 2 * row : row;
}

int menu_scrollbar_width(const Menu& menu)
{
    return menu.scrolling != 0 ? screen_width * 14 / 640 : 0;
}

int menu_text_inset()
{
    return menu_cascade_right != 0 ? 6 : 12;
}

int menu_marker_size()
{
    return layout_scaled_width(4.0f);
}

int menu_top_margin()
{
    return 2 * (screen_width * 18 / 640);
}

int menu_item_text_width(const MenuItem& item)
{
    const int text = hud_target().textWidth(item.font, item.text.c_str());
    return text + layout_scaled_width(item.has_check() ? 24.0f : 12.0f);
}

void menu_layout_vertical(Menu* menu, int x, int y, int max_height)
{
    // Only the root menu picks the direction and its sub-menus follow it, so open_menus must
    // already point to the root when it is laid out.
    if (menu == open_menus)
        menu_cascade_right = x < screen_width / 2 ? 1 : 0;
    layout_columns(*menu);
    int width = 0;
    for (int32_t i = 0; i < menu->count; ++i)
        width = std::max(width, layout_item_width(*menu, menu->items[static_cast<size_t>(i)]));
    menu->x1 = x;
    menu->y1 = y;
    menu->x2 = x + width;
    // A first answer from the row count alone; layout_rows may still turn scrolling on when the
    // height runs out.
    menu->scrolling = menu->count > menu->max_rows ? 1 : 0;
    const int height = layout_rows(*menu, max_height);
    // The bar's width depends on scrolling, which is final only after layout_rows; the rows' right
    // edges wait for it too.
    menu->x2 += menu_scrollbar_width(*menu);
    for (int32_t i = 0; i < menu->count; ++i)
        menu->items[static_cast<size_t>(i)].x2 = menu->x2 - 1;
    menu->y2 = y + height + 2;
    menu->scroll_offset = 0;
    layout_place(*menu);
    menu_measure_scroll(*menu);
}

// Needs final menu and row boxes. When the menu does not scroll, the bar's fields keep their old
// values, so check scrolling before reading them.
void menu_measure_scroll(Menu& menu)
{
    menu.header_rows = layout_header_rows(menu);
    menu.scroll_rows = menu.count - menu.header_rows;
    menu.visible_rows = std::max(0, std::min(menu.max_rows, static_cast<int>(menu.count)) - menu.header_rows);
    if (menu.scrolling == 0)
        return;
    const int bar = screen_width * 14 / 640;
    menu.bar_x1 = menu.x2 - bar + 1;
    menu.bar_x2 = menu.x2 - 3;
    menu.up_y1 = menu_scroll_area_top(menu);
    menu.up_y2 = menu.up_y1 + bar;
    menu.down_y2 = menu.y2 - 3;
    menu.down_y1 = menu.down_y2 - bar;
    const int track = std::max(0, menu.down_y1 - menu.up_y2);
    // With 19 scrolled rows, 9 visible and a track of 190, the thumb is 90 long. Scrolled down by
    // 5 of the 10 hidden rows, it starts 100 * 5 / 10 = 50 below the up arrow.
    const int thumb = menu.scroll_rows > 0 ? track * menu.visible_rows / menu.scroll_rows : track;
    const int hidden = menu.scroll_rows - menu.visible_rows;
    const int travel = hidden > 0 ? (track - thumb) * menu_first_shown_row(menu) / hidden : 0;
    menu.thumb_y1 = menu.up_y2 + travel;
    menu.thumb_y2 = menu.thumb_y1 + thumb;
}

int menu_scroll_area_top(const Menu& menu)
{
    if (menu.header_rows <= 0)
        return menu.y1 + 1;
    return menu.items[static_cast<size_t>(menu.header_rows - 1)].y2 + 1;
}

int menu_first_shown_row(const Menu& menu)
{
    return menu.scroll_offset / menu_base_row_height();
}

void menu_scroll_by_rows(Menu& menu, int rows)
{
    const int row = menu_base_row_height();
    const int last = std::max(0, menu.scroll_rows - menu.visible_rows) * row;
    // Clamping comes before the shift, so boxes and offset move by the same amount: with 10 rows
    // hidden and 8 already passed, a step of 9 moves only 2.
    const int offset = std::clamp(menu.scroll_offset + rows * row, 0, last);
    const int delta = offset - menu.scroll_offset;
    menu.scroll_offset = offset;
    // Starts after the header, whose rows stay in place.
    for (int32_t i = menu.header_rows; i < menu.count; ++i) {
        MenuItem& item = menu.items[static_cast<size_t>(i)];
        item.y1 -= delta;
        item.y2 -= delta;
    }
    menu_measure_scroll(menu);
}
