// PERSCAN's mouse: hovering shows a portrait and the names, a press on a header resizes the
// section above it, a press on a section scrolls it, and the exit box closes the screen.
#include <algorithm>
#include <cstddef>
#include <iterator>

#include "computers/perscan_screen.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "ship/speaker_names.h"

namespace {

constexpr int mouse_left_button = 1;
// The sections whose hovered row shows a portrait, with their showLabels at rest.
constexpr int mouse_portrait_sections[] = {perscan_officers, perscan_pilots, perscan_marines};
// Paired by position with mouse_portrait_sections: mouse_hover reads both with the same i, so a
// section added there needs its value here.
constexpr int mouse_resting_labels[] = {1, 1, 0};

perscan_category& mouse_category(int index)
{
    return perscan_categories[static_cast<size_t>(index)];
}

int mouse_box_rows(const perscan_rect& box)
{
    // The + 1 counts the bottom edge as part of the box: top 100 and bottom 126 make 27 pixels,
    // three rows of 9. A partial row is not counted.
    return (box.bottom - box.top + 1) / perscan_row_height;
}

// Active, in a room and with a status text: the officers and pilots the hover counts.
bool mouse_listed_in_room(int slot)
{
    if (!perscan_listed(slot) || gamer->crewMember(slot)->getLocation() == nullptr)
        return false;
    return gamer->personStatusText(slot)[0] != '\0';
}

// The index-th such person of the section; 0 when there are fewer.
int mouse_nth_listed(const perscan_category& category, int index)
{
    for (int slot = category.first; slot < category.end; ++slot) {
        // The && lowers index only for people who qualify. With index 2 and qualifying slots 5, 7
        // and 8, the countdown reaches 0 at slot 8.
        if (mouse_listed_in_room(slot) && index-- == 0)
            return slot;
    }
    return 0;
}

// The crew slot under the pointer, -1 when it is not over the section.
int mouse_hovered_slot(int index, int x, int y)
{
    const perscan_category& category = mouse_category(index);
    // Marines run on from one box to the next and keep a row even when vacant, so a row number
    // converts straight to a slot without asking who is listed.
    if (index == perscan_marines) {
        int rows_before = 0;
        for (int b = 0; b < category.boxCount; ++b) {
            const perscan_rect& box = category.boxes[b];
            if (box.contains(x, y)) {
                // The pixels left over below the last full row count as that row: in a box 30
                // pixels high, an offset of 28 gives 28 / 9 = 3, cut back to row 2.
                const int row = std::min((y - box.top) / perscan_row_height, mouse_box_rows(box) - 1);
                return category.first + row + category.scroll + rows_before;
            }
            rows_before += mouse_box_rows(box);
        }
        return -1;
    }
    const perscan_rect& box = category.boxes[0];
    const int height = box.bottom - box.top;
    if (category.boxCount == 0 || height <= 0 || !box.contains(x, y))
        return -1;
    // Multiplying before dividing keeps the fraction. With 5 visible rows over a height of 45, an
    // offset of 20 gives 100 / 45 = 2; with scroll 2 that asks for index 4, the fifth person
    // counted. The height test above also keeps this division from dividing by zero.
    return mouse_nth_listed(category, (y - box.top) * category.visibleRows / height + category.scroll);
}

void mouse_hover(int x, int y)
{
    // The reset comes before the gamer test, so a portrait from an earlier frame goes away even
    // without a player record.
    for (size_t i = 0; i < std::size(mouse_portrait_sections); ++i) {
        perscan_category& category = mouse_category(mouse_portrait_sections[i]);
        category.picture = nullptr;
        category.showLabels = mouse_resting_labels[i];
        category.hovered = 0;
    }
    if (gamer == nullptr)
        return;
    for (const int index : mouse_portrait_sections) {
        const int slot = mouse_hovered_slot(index, x, y);
        if (slot < 0)
            continue;
        perscan_category& category = mouse_category(index);
        category.hovered = slot;
        category.picture = crew_portrait_file(slot);
        // With showLabels at 0, row_label treats only the hovered slot as labelled, which makes
        // its name or post stand out from the other rows.
        category.showLabels = 0;
        return;
    }
}

bool mouse_on_exit(int x, int y)
{
    return x >= 0 && x <= perscan_x(perscan_exit_right) && y >= perscan_strip_top() && y < screen_height;
}

void mouse_press(int x, int y)
{
    perscan_screen_state& s = perscan_screen;
    // The press on the exit box is only noted here; perscan_mouse closes the screen when the
    // button comes up.
    if (mouse_on_exit(x, y)) {
        s.interaction = perscan_exit_pressed;
        return;
    }
    s.pressX = x;
    s.pressY = y;
    s.dragValue = 0;
    s.dragMoving = false;
    s.interaction = perscan_held;
    s.dragHeader = -1;
    s.dragBox = -1;
    for (int i = 0; i < perscan_category_count && s.dragHeader < 0; ++i) {
        if (mouse_category(i).header.contains(x, y))
            s.dragHeader = i;
    }
    // Runs only when no header was hit, so at most one of dragHeader and dragBox is set and a
    // header wins over a section box.
    for (int i = 0; i < perscan_category_count && s.dragHeader < 0 && s.dragBox < 0; ++i) {
        const perscan_category& category = mouse_category(i);
        for (int b = 0; b < category.boxCount; ++b) {
            if (category.boxes[b].contains(x, y))
                s.dragBox = i;
        }
    }
}

// Rows the pointer has moved up from the press.
int mouse_rows_up(int y)
{
    // Division truncates toward zero, so less than 9 pixels either way is no movement; 20 pixels
    // up gives 2 and 10 pixels down gives -1.
    return (perscan_screen.pressY - y) / perscan_row_height;
}

// Dragging a header moves the bottom of the nearest shown section above it.
void mouse_resize(int y, bool first_move)
{
    int above = perscan_screen.dragHeader - 1;
    while (above >= 0 && mouse_category(above).count == 0)
        --above;
    if (above < 0)
        return;
    perscan_category& category = mouse_category(above);
    // Keeps the number of hidden rows at the start, so later moves are measured from the press and
    // do not add up frame by frame.
    if (first_move)
        perscan_screen.dragValue = category.count - category.visibleRows;
    // With 20 people and 8 visible, dragValue is 12; moving up 18 pixels leaves 20 - 12 - 2 = 6
    // rows.
    category.visibleRows = std::max(0, category.count - perscan_screen.dragValue - mouse_rows_up(y));
    // A window reaching past the end gives up a row and a scroll step in turn: count 20, scroll 10
    // and 14 rows settle at scroll 8 and 12 rows.
    while (category.visibleRows > category.count - category.scroll && category.scroll > 0) {
        --category.visibleRows;
        --category.scroll;
    }
    category.visibleRows = std::min(category.visibleRows, category.count);
}

void mouse_scroll(int y, bool first_move)
{
    perscan_category& category = mouse_category(perscan_screen.dragBox);
    if (first_move)
        perscan_screen.dragValue = category.scroll;
    const int last = category.count - category.visibleRows;
    // Taking the maximum last keeps the scroll at 0 even if last is negative. For 20 people and 8
    // rows last is 12; from scroll 5, moving up 27 pixels gives 8.
    category.scroll = std::max(0, std::min(perscan_screen.dragValue + mouse_rows_up(y), last));
}

void mouse_drag(int x, int y)
{
    perscan_screen_state& s = perscan_screen;
    // True for one frame only, the first where the pointer has left the press point. That frame
    // stores the starting value in dragValue; until then a held button changes nothing.
    const bool first_move = !s.dragMoving && (x != s.pressX || y != s.pressY);
    s.dragMoving = s.dragMoving || first_move;
    if (!s.dragMoving)
        return;
    if (s.dragHeader >= 0)
        mouse_resize(y, first_move);
    else if (s.dragBox >= 0)
        mouse_scroll(y, first_move);
}

}  // namespace

bool perscan_mouse(int x, int y, int buttons)
{
    perscan_screen_state& s = perscan_screen;
    const bool down = (buttons & mouse_left_button) != 0;
    if (!down) {
        if (s.interaction == perscan_exit_pressed) {
            perscan_open = 0;
            s.interaction = perscan_idle;
            return false;
        }
        // Skipped while the button is down, so the portrait and labels stay as they were during a
        // drag.
        mouse_hover(x, y);
    }
    switch (s.interaction) {
    case perscan_idle:
        if (down)
            mouse_press(x, y);
        break;
    case perscan_held:
        if (down)
            mouse_drag(x, y);
        else
            s.interaction = perscan_released;
        break;
    // The release takes a frame of its own, which stores the pointer position before the next
    // press can be accepted.
    case perscan_released:
        s.pressX = x;
        s.pressY = y;
        s.interaction = perscan_idle;
        break;
    default:
        break;
    }
    return true;
}
