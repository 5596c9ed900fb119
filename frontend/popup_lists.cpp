/*
 * Runs two kinds of modal list that share one layout, one set of drawing helpers and one life
 * cycle. The entry points filter out empty texts, measure the rest and fix a ListLayout; the
 * screen underneath is then saved, the list drawn, and a loop follows the cursor until something
 * is chosen or the cursor goes away. Closing puts the saved screen back. Inside, choices are
 * places among the listed texts, and they are turned into the caller's own indexes only on return.
 * A nested list is the same scrolling list called again from within its parent's loop.
 */
#include "frontend/popup_lists.h"

#include <algorithm>
#include <cstring>

#include "frontend/ui_event_loop.h"
#include "frontend/ui_host.h"
#include "frontend/ui_hotspots.h"
#include "frontend/ui_input.h"
#include "render/gfx.h"
#include "render/host_services.h"

ui_bitmap menu_corner_bitmaps[4] = {};
ui_bitmap arrow_bitmaps[6][2] = {};

// A null text becomes an empty one, which keeps its place in the vector but is not listed.
ui_list_entry::ui_list_entry(const char* text) : text(text != nullptr ? text : "") {}

namespace {

constexpr uint32_t list_text_colour = 0xFFAAAAAA;
constexpr uint32_t list_highlight_colour = 0xFFFFFF00;
constexpr uint32_t list_frame_colour = 0xFF55FF55;
constexpr uint32_t list_blank_colour = 0xFF000000;
constexpr int text_indent = 10;
constexpr int fitted_width_margin = 20;
constexpr int leave_margin = 10;
constexpr int nested_rows = 10;
constexpr int nested_gap = 10;
constexpr int anchor_left = 1;

enum Corner { top_left, top_right, bottom_left, bottom_right };

int corner_height()
{
    return menu_corner_bitmaps[top_left].height;
}

int text_width(const char* text)
{
    // Measuring needs a renderer, so both entry points return -1 without one before they get here.
    return renderer->textWidth(text, static_cast<int>(std::strlen(text)));
}

int row_height_of(const char* text)
{
    return renderer->textHeight(text, static_cast<int>(std::strlen(text))) + 2;
}

// Rows that fit between y and the bottom of the screen, at least one.
int fitted_rows(int wanted, int y, int row_height)
{
    // Two of the four corner heights are the list's own top and bottom; the other two stay free
    // below it.
    const int room = ui_screen_height - y - 4 * corner_height();
    if (wanted * row_height <= room)
        return wanted;
    // With room for 200 pixels and rows of 18, a wish for 15 rows (270) is cut to 11. The lower
    // bound of one keeps later divisions by the row count valid.
    return std::max(1, room / row_height);
}

// Columns of equal width side by side; each shows `rows` rows between the top and bottom corners.
struct ListLayout {
    int y;
    int x;
    int width;  // of a column
    int columns;
    int rows;
    int row_height;

    int height() const { return rows * row_height + 2 * corner_height(); }
    // A column takes one pixel more than its width, for the frame line on its right. At x 50 and
    // width 100 that line is at 150 and the next column starts at 151.
    int total_width() const { return columns * (width + 1); }
    int column_left(int column) const { return x + (width + 1) * column; }
    int row_top(int row) const { return y + corner_height() + row * row_height; }
    bool contains(int cursor_y, int cursor_x, int margin) const
    {
        return point_in_rect(cursor_y, cursor_x, y - margin, x - margin, y + height() + margin,
            x + total_width() + margin);
    }
    // The row under the cursor in its column, -1 off the rows.
    int row_at(int cursor_y) const
    {
        // The sign is tested before the quotient is used, because integer division rounds towards
        // zero and would put a cursor just above the rows in row 0.
        const int below_top = cursor_y - row_top(0);
        return below_top >= 0 && below_top / row_height < rows ? below_top / row_height : -1;
    }
};

// The screen under the list and the blank image its columns are drawn on.
struct ListImages {
    ui_bitmap under = {0, 0, -1, 0};
    ui_bitmap blank = {0, 0, -1, 0};
};

ListImages open_list(const ListLayout& list)
{
    // The screen must be saved before the first column is drawn. The saved part spans the whole
    // list, while the blank image is the size of one column and serves them all.
    ListImages images;
    ui_subscreen_grab(&images.under, list.y, list.x, list.height(), list.total_width());
    ui_subscreen_copy(&images.blank, nullptr, list.height(), list.width);
    renderer->fillTexture(images.blank.texture, list_blank_colour);
    return images;
}

void close_list(const ListLayout& list, ListImages& images)
{
    // Waiting for the release keeps the click that chose here from reaching the page below. The
    // text is flushed before the saved screen goes back, so that none of it comes out on top.
    ui_wait_mouse_release();
    renderer->flushText();
    ui_blit(images.under, list.y, list.x, 0);
    ui_bitmap_free(&images.under);
    ui_bitmap_free(&images.blank);
}

void draw_column(const ListLayout& list, const ListImages& images, int column)
{
    const int left = list.column_left(column);
    const int right = left + list.width;
    const int bottom = list.y + list.height();
    // The blank covers the whole column, so texts have to be drawn again after this.
    ui_blit(images.blank, list.y, left, 0);
    const ui_bitmap* const corners = menu_corner_bitmaps;
    ui_blit(corners[top_left], list.y, left, 1);
    ui_blit(corners[top_right], list.y, right - corners[top_right].width, 1);
    ui_blit(corners[bottom_left], bottom - corners[bottom_left].height, left, 1);
    ui_blit(corners[bottom_right], bottom - corners[bottom_right].height, right - corners[bottom_right].width, 1);
    const auto l = static_cast<float>(left);
    const auto r = static_cast<float>(right);
    const auto t = static_cast<float>(list.y);
    const auto b = static_cast<float>(bottom);
    renderer->drawScreenLine(l, t, r, t, list_frame_colour);
    renderer->drawScreenLine(r, t, r, b, list_frame_colour);
    renderer->drawScreenLine(r, b, l, b, list_frame_colour);
    renderer->drawScreenLine(l, b, l, t, list_frame_colour);
}

// The text of a row over a blank strip, so that a highlight drawn before does not show through.
void draw_row_text(const ListLayout& list, const ListImages& images, int column, int row, const char* text,
    uint32_t colour)
{
    const int left = list.column_left(column);
    const int top = list.row_top(row);
    // The strip stops text_indent short of both sides, so the frame lines stay whole: in a column
    // 100 wide it covers 10 to 89.
    ui_blit_part(images.blank, 0, text_indent, list.row_height, list.width - 2 * text_indent, top,
        left + text_indent, 0);
    draw_text(text, left + text_indent, top, colour, ui_align_left, 0);
}

// The array indexes of the texts worth listing.
std::vector<int> listed_texts(const char* const* texts, int count)
{
    // The result maps a place in the list to an index in the array: with texts 1 and 3 empty out
    // of five, it holds 0, 2, 4.
    std::vector<int> listed;
    for (int i = 0; i < count; ++i) {
        if (texts[i] != nullptr && texts[i][0] != '\0')
            listed.push_back(i);
    }
    return listed;
}

std::vector<int> listed_entries(const std::vector<ui_list_entry>& entries)
{
    std::vector<int> listed;
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        if (!entries[i].text.empty())
            listed.push_back(i);
    }
    return listed;
}

// Width -1 asks for the widest listed text plus a margin, which equals the indent on both sides.
// Another width is taken as it is, even if texts are wider.
template <typename TextOf>
int fitted_width(int width, const std::vector<int>& listed, TextOf text_of)
{
    if (width != -1)
        return width;
    int widest = 0;
    for (const int i : listed)
        widest = std::max(widest, text_width(text_of(i)));
    return widest + fitted_width_margin;
}

// The columns of the texts: rows top to bottom, then the next column.
class TextColumns {
public:
    // The list of indexes and the layout are kept by reference and must outlive this object.
    TextColumns(const char* const* texts, const std::vector<int>& listed, const ListLayout& layout)
        : texts_(texts), listed_(listed), layout_(layout)
    {
    }

    void draw(const ListImages& images) const
    {
        for (int column = 0; column < layout_.columns; ++column)
            draw_column(layout_, images, column);
        for (int n = 0; n < static_cast<int>(listed_.size()); ++n)
            drawText(images, n, list_text_colour);
    }

    void drawText(const ListImages& images, int n, uint32_t colour) const
    {
        // Places run down a column first: with 8 rows, place 19 is row 3 of column 2.
        draw_row_text(layout_, images, n / layout_.rows, n % layout_.rows, texts_[listed_[n]], colour);
    }

    // The listed text under the cursor, -1 none.
    int at(int cursor_y, int cursor_x) const
    {
        const int row = layout_.row_at(cursor_y);
        const int column = (cursor_x - layout_.x) / (layout_.width + 1);
        // The left edge needs its own test, since a small negative distance also divides to column
        // 0.
        if (row < 0 || cursor_x < layout_.x || column >= layout_.columns)
            return -1;
        const int n = column * layout_.rows + row;
        // The last column may be partly filled, and its empty rows count as no text.
        return n < static_cast<int>(listed_.size()) ? n : -1;
    }

private:
    const char* const* texts_;
    const std::vector<int>& listed_;
    const ListLayout& layout_;
};

// Highlights the listed text under the cursor until a click chooses it (its place in the list)
// or the cursor leaves the list (-1).
int choose_text(const TextColumns& columns, const ListLayout& layout, const ListImages& images)
{
    int highlighted = -1;
    for (;;) {
        ui_idle();
        int x = 0;
        int y = 0;
        ui_mouse_position(&x, &y);
        if (!layout.contains(y, x, 0))
            return -1;
        const int n = columns.at(y, x);
        const bool changed = n != highlighted;
        // Only the two rows concerned are redrawn when the cursor moves to another text, the old
        // one first in the plain colour.
        if (changed) {
            if (highlighted >= 0)
                columns.drawText(images, highlighted, list_text_colour);
            if (n >= 0) {
                ui_play_sound("fe01.wav");
                columns.drawText(images, n, list_highlight_colour);
            }
            highlighted = n;
        }
        if (n >= 0 && ui_read_mouse_buttons() != 0)
            return n;
        host_services.present_frame();
        // A pass that changed the highlight goes on at once; the others sleep, so that waiting
        // does not keep the processor busy.
        if (!changed)
            ui_host.sleep_ms(ui_pass_sleep_ms);
    }
}

// The scrolling list: an up-arrow row, the entries shown from `first`, a down-arrow row.
class ScrollingList {
public:
    // Two of the layout's rows are the arrows. At least as many entries as the remaining rows must
    // be listed, because draw does not check for the end of the list.
    ScrollingList(std::vector<ui_list_entry>& entries, const std::vector<int>& listed, const ListLayout& layout)
        : entries_(entries), listed_(listed), layout_(layout), shown_(layout.rows - 2)
    {
    }

    void draw(const ListImages& images, int highlighted) const
    {
        draw_column(layout_, images, 0);
        drawArrow(arrow_bitmaps[0][1], 0);
        drawArrow(arrow_bitmaps[1][1], shown_ + 1);
        for (int n = first_; n < first_ + shown_; ++n)
            drawEntry(images, n, n == highlighted ? list_highlight_colour : list_text_colour);
    }

    void drawEntry(const ListImages& images, int n, uint32_t colour) const
    {
        // Places outside the window are ignored, so callers may pass -1 or an entry that has
        // scrolled away.
        if (n >= first_ && n < first_ + shown_)
            draw_row_text(layout_, images, 0, n - first_ + 1, text(n), colour);
    }

    // One entry up on the up-arrow row, one down on the down-arrow row; true when it moved.
    bool scroll(int row)
    {
        if (row == 0 && first_ > 0) {
            --first_;
            return true;
        }
        // The window stops at the last entry: with 12 listed and 5 shown, first_ goes no higher
        // than 7.
        if (row == shown_ + 1 && first_ + shown_ < static_cast<int>(listed_.size())) {
            ++first_;
            return true;
        }
        return false;
    }

    // The listed entry on the row, -1 for the arrows and off the rows.
    int at(int row) const { return row >= 1 && row <= shown_ ? first_ + row - 1 : -1; }
    int rowTop(int n) const { return layout_.row_top(n - first_ + 1); }
    ui_list_entry& entry(int n) const { return entries_[listed_[n]]; }

private:
    const char* text(int n) const { return entry(n).text.c_str(); }

    void drawArrow(const ui_bitmap& arrow, int row) const
    {
        ui_blit(arrow, layout_.row_top(row) + (layout_.row_height - arrow.height) / 2,
            layout_.x + (layout_.width - arrow.width) / 2, 1);
    }

    std::vector<ui_list_entry>& entries_;
    const std::vector<int>& listed_;
    const ListLayout& layout_;
    const int shown_;
    int first_ = 0;
};

// Opens the entry's children beside it once the buttons are up; true when one was chosen there.
bool choose_child(const ScrollingList& list, const ListLayout& layout, int n)
{
    ui_list_entry& entry = list.entry(n);
    ui_wait_mouse_release();
    // The nested list opens level with the entry, to the right of this list, at a width fitted to
    // its texts. It may open further lists in the same way.
    const int child = ui_listbox_vector(entry.children, nested_rows, list.rowTop(n),
        layout.x + layout.width + nested_gap, -1, -1);
    // Leaving the nested list keeps whatever child was chosen before.
    if (child < 0)
        return false;
    entry.chosen = child;
    return true;
}

int choose_entry(ScrollingList& list, const ListLayout& layout, const ListImages& images)
{
    int highlighted = -1;
    bool skip_arrows = false;
    for (;;) {
        ui_idle();
        int x = 0;
        int y = 0;
        ui_mouse_position(&x, &y);
        // The margin lets the cursor slip a little way out without closing the list.
        if (!layout.contains(y, x, leave_margin))
            return -1;
        const int row = layout.row_at(y);
        // After a pass that scrolled, the next one does not, so resting on an arrow moves the list
        // every second pass.
        const bool scrolled = !skip_arrows && list.scroll(row);
        skip_arrows = scrolled;
        if (scrolled)
            list.draw(images, highlighted);
        const int n = list.at(row);
        // An arrow row gives -1, so moving onto one also clears the highlight.
        if (n != highlighted) {
            list.drawEntry(images, highlighted, list_text_colour);
            if (n >= 0) {
                ui_play_sound("fe01.wav");
                list.drawEntry(images, n, list_highlight_colour);
            }
            highlighted = n;
            // Children open on hovering, without a click, and only when the highlight arrives at
            // the entry. Once the nested list is left, the cursor has to go elsewhere and come
            // back to open it again. A child's choice returns the parent's place; the child itself
            // is in the entry's chosen field.
            if (n >= 0 && list.entry(n).has_children != 0 && choose_child(list, layout, n))
                return n;
        }
        const int buttons = ui_read_mouse_buttons();
        // A click on an entry with children also chooses it, leaving its chosen field as it was.
        if (n >= 0 && buttons != 0)
            return n;
        host_services.present_frame();
        if (buttons == 0)
            ui_host.sleep_ms(ui_pass_sleep_ms);
    }
}

}  // namespace

int ui_listbox(const char* const* texts, int count, int y, int x, int anchor, int width)
{
    const std::vector<int> listed = listed_texts(texts, count);
    if (listed.empty() || renderer == nullptr)
        return -1;
    const int total = static_cast<int>(listed.size());
    const int column_width = fitted_width(width, listed, [texts](int i) { return texts[i]; });
    const int row_height = row_height_of(texts[listed[0]]);
    const int rows = fitted_rows(total, y, row_height);
    // Rounded up, so that a part column counts: 20 texts in 8 rows need 3 columns.
    const int columns = (total + rows - 1) / rows;
    if (anchor == anchor_left)
        x -= (column_width + 2) * columns;
    const ListLayout layout = {y, x, column_width, columns, rows, row_height};
    const TextColumns list(texts, listed, layout);
    ListImages images = open_list(layout);
    list.draw(images);
    // The press that opened the list must be over before the loop starts, or it would choose the
    // text under the cursor at once.
    ui_wait_mouse_release();
    const int chosen = choose_text(list, layout, images);
    close_list(layout, images);
    return chosen >= 0 ? listed[chosen] : -1;
}

int ui_listbox_vector(std::vector<ui_list_entry>& entries, int rows, int y, int x, int anchor, int width)
{
    if (renderer == nullptr)
        return -1;
    renderer->flushText();
    const std::vector<int> listed = listed_entries(entries);
    if (listed.empty())
        return -1;
    const int row_height = row_height_of(entries[listed[0]].text.c_str());
    const int column_width =
        fitted_width(width, listed, [&entries](int i) { return entries[i].text.c_str(); });
    // Never more than the listed entries, which ScrollingList relies on; the two arrow rows are
    // added in the layout.
    const int shown = std::min(fitted_rows(rows, y, row_height), static_cast<int>(listed.size()));
    if (anchor == anchor_left)
        x -= column_width + 2;
    const ListLayout layout = {y, x, column_width, 1, shown + 2, row_height};
    ScrollingList list(entries, listed, layout);
    ListImages images = open_list(layout);
    list.draw(images, -1);
    const int chosen = choose_entry(list, layout, images);
    close_list(layout, images);
    return chosen >= 0 ? listed[chosen] : -1;
}
