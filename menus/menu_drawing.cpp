/*
 * Draws a chain of open menus, starting from the one passed in and following the child links. A
 * menu with an open sub-menu shrinks to a one-row box showing its current item, and the last menu
 * of the chain is drawn in full with its rows, scroll bar and markers. The boxes stack upwards
 * from the first menu's bottom edge and share one width, and the sub-menu hangs beside or above
 * the newest box. Drawing also does layout: it writes the box coordinates and the collapsed flag,
 * and moves the sub-menu before drawing it.
 */
#include <algorithm>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "draw/g2d_frame.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "menus/menu_metrics.h"
#include "menus/popup_menu.h"
#include "render/host_services.h"

namespace {

constexpr int drawing_row_fill = 20;
// The row is filled twice, at about 63% and then 55% opacity. With ordinary alpha blending the two
// together hide about 83% of what lies behind.
constexpr uint32_t drawing_row_alpha_first = 0xA0;
constexpr uint32_t drawing_row_alpha_second = 0x8C;
constexpr uint32_t drawing_row_outline = 0xFF00FF00;
constexpr int drawing_title_colour = 15;
constexpr int drawing_text_colour = 10;
constexpr int drawing_marker_colour = 2;
constexpr int drawing_arrow_colour = 0;
constexpr int drawing_arrow_pressed_colour = 7;
constexpr uint32_t drawing_trough_fill = 0xFF007F00;
constexpr uint32_t drawing_dark_border = 0xFF003F00;
constexpr uint32_t drawing_bright_border = 0xFF00FF00;
constexpr int drawing_align_left_middle = 1;
constexpr int drawing_breadcrumb_pad = 24;

enum class drawing_side { left, right, up, down };

struct drawing_rect {
    int x1;
    int y1;
    int x2;
    int y2;
};

drawing_rect drawing_row_rect(const MenuItem& item)
{
    return {item.x1, item.y1, item.x2, item.y2};
}

uint32_t drawing_palette_argb(int index, uint32_t alpha)
{
    // The palette's own alpha is masked off and the given one takes the top byte, so 0xA0 gives
    // 0xA0RRGGBB. Alpha must fit in 8 bits, as higher bits are lost in the shift.
    return (base_palette_argb(index) & 0x00FFFFFF) | alpha << 24;
}

void drawing_outline(int x1, int y1, int x2, int y2, uint32_t argb)
{
    hud_pen pen;
    pen.argb = argb;
    pen.alpha_blend = true;
    hud_canvas& canvas = hud_target();
    // Each side starts at the corner where the last one ended, which closes the frame.
    canvas.line(pen, x1, y1, x2, y1);
    canvas.line(pen, x2, y1, x2, y2);
    canvas.line(pen, x2, y2, x1, y2);
    canvas.line(pen, x1, y2, x1, y1);
}

void drawing_box(int x1, int y1, int x2, int y2, uint32_t fill, uint32_t border)
{
    // Filled first, so that the border is drawn over the edge of the fill.
    hud_target().fillRect(x1, y1, x2, y2, fill, false);
    drawing_outline(x1, y1, x2, y2, border);
}

// A triangle of the marker size with its tip at (x, y), pointing to the side.
void drawing_triangle(drawing_side side, int x, int y, int index)
{
    // The size is both the depth and half the width of the base: with size 5, a right-pointing tip
    // at (100, 50) has its other corners at (95, 45) and (95, 55).
    const int s = menu_marker_size();
    hud_pen pen;
    pen.argb = base_palette_argb(index);
    pen.alpha_blend = true;
    switch (side) {
    case drawing_side::right:
        hud_target().triangle(pen, x, y, x - s, y - s, x - s, y + s);
        break;
    case drawing_side::left:
        hud_target().triangle(pen, x, y, x + s, y - s, x + s, y + s);
        break;
    case drawing_side::up:
        hud_target().triangle(pen, x, y, x - s, y + s, x + s, y + s);
        break;
    case drawing_side::down:
        hud_target().triangle(pen, x, y, x - s, y - s, x + s, y - s);
        break;
    }
}

void drawing_check_box(const MenuItem& item, const drawing_rect& at, int scroll_width)
{
    // The box is a square at the row's right end, clear of the scroll bar. Its margin d grows with
    // the screen height, from 2 at 480 lines. A row from y 100 to 120 ending at x 300, with no
    // scroll bar and d = 2, gives a box from (280, 102) to (296, 118).
    const int r = at.x2 - 2 - scroll_width;
    const int d = fmuldiv(2.0f, static_cast<float>(screen_height), 480.0f);
    const int left = r - (at.y2 - at.y1) + d;
    const int top = at.y1 + d;
    const int right = r - d;
    const int bottom = at.y2 - d;
    hud_target().rect(left, top, right, bottom, drawing_text_colour, false);
    if (item.checked == 0)
        return;
    hud_pen pen;
    pen.argb = base_palette_argb(drawing_text_colour);
    hud_target().line(pen, left, top, right, bottom);
    hud_target().line(pen, left, bottom, right, top);
}

void drawing_item_text(const Menu& menu, const MenuItem& item, const drawing_rect& at, bool first_column_only)
{
    // A title keeps the title colour even when the item has a colour of its own.
    const int colour = item.kind == menu_item_title ? drawing_title_colour
                       : item.own_colour()           ? item.colour
                                                     : drawing_text_colour;
    const int y = (at.y1 + at.y2) / 2 + 1;
    hud_canvas& canvas = hud_target();
    if (item.column_count() == 0) {
        canvas.textPalette(item.text.c_str(), at.x1 + menu_text_inset(), y, drawing_align_left_middle, item.font,
            static_cast<uint32_t>(colour), true);
        return;
    }
    const int columns = first_column_only ? 1 : item.column_count();
    for (int c = 0; c < columns; ++c) {
        // In a collapsed box the first column starts at the plain text inset, since the menu's
        // column offsets belong to the full layout.
        const int x = first_column_only ? menu_text_inset() : menu.column_offsets[static_cast<size_t>(c)];
        canvas.textPalette(item.columns[static_cast<size_t>(c)].c_str(), at.x1 + x, y, drawing_align_left_middle,
            item.font, static_cast<uint32_t>(colour), true);
    }
}

// One row at its place (or in a collapsed box): its translucent box, its text, and its sub-menu
// arrow or check box.
void drawing_item(const Menu& menu, const MenuItem& item, const drawing_rect& at, bool in_box)
{
    hud_canvas& canvas = hud_target();
    canvas.fillRect(at.x1, at.y1, at.x2, at.y2, drawing_palette_argb(drawing_row_fill, drawing_row_alpha_first), false);
    drawing_outline(at.x1, at.y1, at.x2, at.y2, drawing_row_outline);
    canvas.fillRect(at.x1, at.y1, at.x2, at.y2, drawing_palette_argb(drawing_row_fill, drawing_row_alpha_second), false);
    // A separator is an empty box: it gets the fills and the outline but no text, arrow or check
    // box.
    if (item.kind == menu_item_separator)
        return;
    drawing_item_text(menu, item, at, in_box);
    const int scroll_width = menu_scrollbar_width(menu);
    if (item.submenu != 0 && !in_box) {
        // The arrow's height follows the screen width, not the row: 6 below the row's top at width
        // 640 and 15 below at 1280.
        const int y = at.y1 - 3 + (screen_width * 18 / 640) / 2;
        if (menu_cascade_right != 0)
            drawing_triangle(drawing_side::right, at.x2 - 2 - scroll_width, y, drawing_text_colour);
        else
            drawing_triangle(drawing_side::left, at.x1 + 2, y, drawing_text_colour);
    }
    if (item.has_check() && !in_box)
        drawing_check_box(item, at, scroll_width);
}

void drawing_scroll_arrow(const Menu& menu, int y1, int y2, bool pressed, drawing_side side)
{
    drawing_box(menu.bar_x1, y1, menu.bar_x2, y2, drawing_trough_fill, pressed ? drawing_dark_border : drawing_bright_border);
    const int x = (menu.bar_x1 + menu.bar_x2) / 2;
    const int colour = pressed ? drawing_arrow_pressed_colour : drawing_arrow_colour;
    // The tip sits a quarter of the button's height in from the edge it points to: for a button
    // from 100 to 120, up has its tip at 105 and down at 115.
    const int quarter = (y2 - y1) / 4;
    drawing_triangle(side, x, side == drawing_side::up ? y1 + quarter : y2 - quarter, colour);
}

void drawing_scrollbar(const Menu& menu)
{
    // The whole trough is painted first and the parts go on top of it, so the order of these calls
    // decides what stays visible. The part being pressed gets the dark border.
    drawing_box(menu.bar_x1, menu.up_y1, menu.bar_x2, menu.down_y2, drawing_trough_fill, drawing_dark_border);
    if (menu.scroll_part == menu_scroll_page_up)
        drawing_box(menu.bar_x1, menu.up_y2, menu.bar_x2, menu.thumb_y1, drawing_trough_fill, drawing_dark_border);
    if (menu.scroll_part == menu_scroll_page_down)
        drawing_box(menu.bar_x1, menu.thumb_y2, menu.bar_x2, menu.down_y1, drawing_trough_fill, drawing_dark_border);
    drawing_scroll_arrow(menu, menu.up_y1, menu.up_y2, menu.scroll_part == menu_scroll_up, drawing_side::up);
    drawing_scroll_arrow(menu, menu.down_y1, menu.down_y2, menu.scroll_part == menu_scroll_down, drawing_side::down);
    drawing_box(menu.bar_x1, menu.thumb_y1, menu.bar_x2, menu.thumb_y2, drawing_trough_fill,
        menu.scroll_part == menu_scroll_thumb ? drawing_dark_border : drawing_bright_border);
}

// The scrolled rows that show, cut at the header and the menu's bottom.
void drawing_scrolled_rows(const Menu& menu)
{
    // The viewport is shared drawing state, so it is saved here and put back after the loop;
    // otherwise whatever is drawn next would be cut to this menu.
    const Viewport2D kept = viewport;
    const int top = menu_scroll_area_top(menu);
    set_viewport(menu.x1, top, menu.x2, menu.y2);
    for (int32_t i = menu.header_rows + menu_first_shown_row(menu); i < menu.count; ++i) {
        const MenuItem& item = menu.items[static_cast<size_t>(i)];
        // Rows lie in order down the menu, so the first one starting at or below the bottom ends
        // the loop. The break still reaches the viewport restore.
        if (item.y1 >= menu.y2)
            break;
        drawing_item(menu, item, drawing_row_rect(item), false);
    }
    set_viewport(kept.left, kept.top, kept.right, kept.bottom);
}

void drawing_side_marker(const Menu& menu)
{
    // A scrolling menu counts its header plus its visible rows, no more than it has: with 30 rows,
    // 2 header rows and 10 visible, the marker uses items[11].
    const int last = menu.scrolling != 0 ? std::min(menu.count, menu.header_rows + menu.visible_rows) : menu.count;
    if (last <= 0)
        return;
    const MenuItem& row = menu.items[static_cast<size_t>(last - 1)];
    // Held at the menu's bottom edge when the middle of the row lies below it.
    const int y = std::min((row.y1 + row.y2) / 2, menu.y2);
    if (menu_cascade_right != 0)
        drawing_triangle(drawing_side::right, menu.x1 - 2, y, drawing_marker_colour);
    else
        drawing_triangle(drawing_side::left, menu.x2 + 2, y, drawing_marker_colour);
}

void drawing_full_menu(Menu& menu)
{
    // Measured first, because the rows, the clipping and the scroll bar below all depend on the
    // menu's scroll state.
    menu_measure_scroll(menu);
    for (int32_t i = 0; i < std::min(menu.header_rows, menu.count); ++i)
        drawing_item(menu, menu.items[static_cast<size_t>(i)], drawing_row_rect(menu.items[static_cast<size_t>(i)]), false);
    if (menu.header_rows < menu.count)
        drawing_scrolled_rows(menu);
    if (menu.scrolling != 0)
        drawing_scrollbar(menu);
    // Only the menu at the head of open_menus carries the marker.
    if (&menu == open_menus && menu.side_marker != 0)
        drawing_side_marker(menu);
}

const MenuItem* drawing_current(const Menu& menu)
{
    // An index outside the rows means no current item; callers then use default sizes or draw
    // nothing.
    if (menu.current < 0 || menu.current >= menu.count)
        return nullptr;
    return &menu.items[static_cast<size_t>(menu.current)];
}

int drawing_current_width(const Menu& menu)
{
    const MenuItem* const item = drawing_current(menu);
    if (item == nullptr)
        return drawing_breadcrumb_pad;
    // Measures the first column only, matching what drawing_item shows in a box.
    const std::string& text = item->column_count() > 0 ? item->columns[0] : item->text;
    return hud_target().textWidth(item->font, text.c_str()) + drawing_breadcrumb_pad;
}

// Gives the box its width, keeping the edge on the side the chain cascades from.
void drawing_set_box_width(Menu& menu, int width)
{
    if (menu_cascade_right != 0)
        menu.cx2 = menu.cx1 + width;
    else
        menu.cx1 = menu.cx2 - width;
}

// The first draw of a menu whose sub-menu has opened: it becomes its one-row box.
void drawing_collapse(Menu& menu)
{
    front_menu = &menu;
    int width = drawing_current_width(menu);
    // The new box is at least as wide as the boxes before it. The last loop then widens those to
    // the same width, so the whole stack lines up.
    for (const Menu* m = menu.parent; m != nullptr; m = m->parent)
        width = std::max(width, m->cx2 - m->cx1);
    const MenuItem* const item = drawing_current(menu);
    const int row = item != nullptr ? menu_row_height(menu, *item) : menu_base_row_height();
    if (menu.parent == nullptr) {
        // The first box sits on the menu's own bottom edge: with y2 = 300 and a row height of 18
        // it spans 280 to 300.
        menu.cy1 = menu.y2 - 2 - row;
        menu.cy2 = menu.y2;
        menu.cx1 = menu_cascade_right != 0 ? menu.x1 : menu.x2 - width;
        menu.cx2 = menu.cx1 + width;
    } else {
        const Menu& parent = *menu.parent;
        const int first = menu.count > 0 ? menu_row_height(menu, menu.items[0]) : menu_base_row_height();
        // Later boxes go above their parent with a gap of 5: with the parent's top at 200 and a
        // first row of 18, this one spans 176 to 195. The parent must have collapsed already, or
        // its box coordinates mean nothing.
        menu.cy2 = parent.cy1 - 5;
        menu.cy1 = menu.cy2 - (first + 1);
        menu.cx1 = parent.cx1;
        menu.cx2 = parent.cx2;
        drawing_set_box_width(menu, width);
    }
    for (Menu* m = menu.parent; m != nullptr; m = m->parent)
        drawing_set_box_width(*m, width);
    // Makes later draws take the box branch, so the box is laid out once and not on each draw.
    menu.collapsed = 1;
}

void drawing_box_row(const Menu& menu)
{
    const MenuItem* const current = drawing_current(menu);
    if (current == nullptr)
        return;
    drawing_item(menu, *current, {menu.cx1, menu.cy1, menu.cx2, menu.cy2}, true);
    if (menu.parent == nullptr) {
        const int y = (menu.cy1 + menu.cy2) / 2;
        if (menu_cascade_right != 0)
            drawing_triangle(drawing_side::right, menu.cx1 - 2, y, drawing_marker_colour);
        else
            drawing_triangle(drawing_side::left, menu.cx2 + 2, y, drawing_marker_colour);
    } else {
        // Points up from the parent's box to this one, filling the gap between them.
        drawing_triangle(drawing_side::up, (menu.cx1 + menu.cx2) / 2, menu.cy2 - 1, drawing_marker_colour);
    }
}

// Hangs the sub-menu beside the box, or above it where the side has no room.
void drawing_place_child(const Menu& menu, Menu& child)
{
    // Each move is an offset, the wanted edge minus the present one. This lines up the two
    // bottoms; a sub-menu that would then stick out at the top is pushed down to 0.
    menu_move(&child, 0, menu.cy2 - child.y2);
    if (child.y1 < 0)
        menu_move(&child, 0, -child.y1);
    const int lift = -(menu_base_row_height() + 7);
    bool lifted = false;
    if (menu_cascade_right == 0) {
        menu_move(&child, menu.cx1 - 8 - child.x2, 0);
        if (child.x1 < 3) {
            lifted = true;
            // Lines up the right edges unless that would put the left edge under 4. For a box from
            // 100 to 200 and a sub-menu 150 wide, x1 is -58 and x2 is 92, so the move is max(108,
            // 62) = 108 and it ends at 50 to 200.
            menu_move(&child, std::max(menu.cx2 - child.x2, 4 - child.x1), lift);
            drawing_triangle(drawing_side::up, (menu.cx1 + menu.cx2) / 2, menu.cy1 - 6, drawing_marker_colour);
        } else {
            drawing_triangle(drawing_side::left, menu.cx1 - 6, (menu.cy1 + menu.cy2) / 2, drawing_marker_colour);
        }
    } else {
        menu_move(&child, menu.cx2 + 8 - child.x1, 0);
        if (child.x2 > screen_width - 4) {
            lifted = true;
            // The mirrored case: the left edge goes just outside the box's, or further left if the
            // right edge would pass screen_width - 5. At width 640, a box from 400 to 500 and a
            // sub-menu 150 wide move by min(-109, -23), which leaves it at 399 to 549.
            menu_move(&child, std::min(menu.cx1 - 1 - child.x1, screen_width - 5 - child.x2), lift);
            drawing_triangle(drawing_side::up, (menu.cx1 + menu.cx2) / 2, menu.cy1 - 6, drawing_marker_colour);
        } else {
            drawing_triangle(drawing_side::right, menu.cx2 + 6, (menu.cy1 + menu.cy2) / 2, drawing_marker_colour);
        }
    }
    if (lifted && child.y1 < 1) {
        // Too tall above the box: it scrolls within the room left.
        const int bottom = child.y2;
        const int edge = menu_cascade_right != 0 ? child.x1 - 1 : child.x2 + 1;
        menu_layout_vertical(&child, edge, bottom, bottom);
        // The new layout may end at another height, so the bottom is put back where it was.
        menu_move(&child, 0, bottom - child.y2);
    }
}

void drawing_breadcrumb(Menu& menu)
{
    // Collapsing comes first because placing the sub-menu reads the box coordinates it sets. The
    // draw that collapses a menu does not paint its box; the next one does.
    if (menu.collapsed == 0)
        drawing_collapse(menu);
    else
        drawing_box_row(menu);
    Menu& child = *menu.child;
    // A collapsed child has already taken its place from this box in drawing_collapse, so only a
    // full one is moved.
    if (child.collapsed == 0)
        drawing_place_child(menu, child);
    menu_draw(&child);
}

}  // namespace

void menu_draw(Menu* menu)
{
    if (menu == nullptr)
        return;
    // Menus stay readable while the diagnostic switch hides the 2-D texts.
    const uint8_t kept = diagnostic_flags[diag_disable_font_display];
    // Sub-menus are drawn by a nested call, which saves and restores the 0 set here; the outermost
    // call brings back the real setting.
    diagnostic_flags[diag_disable_font_display] = 0;
    if (menu->child != nullptr)
        drawing_breadcrumb(*menu);
    else
        drawing_full_menu(*menu);
    diagnostic_flags[diag_disable_font_display] = kept;
}
