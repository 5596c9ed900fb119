// PERSCAN's list: section headers, rows flowing down columns of half the screen, the frames
// around each section's rows with its picture, and the bottom strip. The first drawing after
// opening measures the list without drawing and centres it when it fits one column.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "computers/perscan_screen.h"
#include "core/text_table.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_images.h"
#include "draw/g2d_shapes.h"
#include "draw/g2d_text.h"
#include "hud/hud_colour.h"
#include "render/host_services.h"

namespace {

constexpr int layout_top = 4;
constexpr int layout_column_step = 320;  // design units
constexpr int layout_title_inset = 4;    // design units
constexpr int layout_section_gap = 4;
constexpr int layout_centred_x = 160;    // design units
constexpr int layout_picture_side = 60;  // design units
constexpr int layout_smallest_picture = 16;
constexpr int layout_marker_size = 3;
constexpr int layout_marker_inset = 8;   // design units
constexpr int layout_picture_mode = 0;   // opaque
// One tint for each of the two boxes a section can keep; layout_pictures indexes this by box
// number.
constexpr uint32_t layout_picture_tints[2] = {0xFFFFFFFF, 0x00FFFFFF};
// Middle vertically, centred or from the left end horizontally.
constexpr int layout_align_centre = 1 | 2 << 2;
constexpr int layout_align_left = 1;
constexpr const char* layout_value_titles[] = {"LF", "FF", "AI", "HF"};

// The state of one pass down the list.
struct layout_pen {
    // When set, the pen moves and boxes are recorded but nothing is drawn.
    bool measuring = false;
    int colour = 0;
    int x = 0;
    int y = 0;
    int column = 0;
    // Set once a header lands in the third column or beyond; the bottom strip then gets its
    // right-hand box.
    bool heading = false;
    bool firstHeader = true;
    perscan_category* section = nullptr;  // whose rows are being framed
    bool boxPending = false;
    int boxLeft = 0;
    int boxTop = 0;
    // Null for the closing line, which is never continued.
    const char* pendingName = nullptr;  // the header a continued section repeats
};

int layout_strip_limit(int margin)
{
    // Margin 1 gives the strip's own top row and 2 the row just above it, so a box closed at
    // margin 3 leaves one row clear.
    return screen_height - perscan_y(perscan_header_height) - margin;
}

int layout_right(int x)
{
    return x + perscan_x(perscan_column_width);
}

void layout_open_box(layout_pen& pen)
{
    // Only the corner is noted; the frame is drawn on closing, when its bottom is known.
    pen.boxPending = true;
    pen.boxLeft = pen.x;
    pen.boxTop = pen.y;
}

// Frames the pending box down to bottom and keeps it as the section's next box.
void layout_close_box(layout_pen& pen, int bottom)
{
    // Closing twice is harmless, so callers need not know whether a column break has already
    // closed the box.
    if (!pen.boxPending)
        return;
    pen.boxPending = false;
    const perscan_rect box{pen.boxLeft, pen.boxTop, layout_right(pen.boxLeft), bottom};
    if (!pen.measuring)
        draw_rect(box.left, box.top, box.right, box.bottom, pen.colour, true);
    // Keeps the array within its two entries: a frame in a section's third column is drawn but not
    // recorded, and so gets no picture. The section is set before a box is opened, so it is not
    // null here.
    if (pen.section->boxCount < 2)
        pen.section->boxes[pen.section->boxCount++] = box;
}

void layout_title(const layout_pen& pen, const perscan_rect& header, const char* title)
{
    const int middle = (header.top + header.bottom) / 2;
    draw_rect(header.left, header.top, header.right, header.bottom, pen.colour, true);
    draw_text_palette(title, header.left + perscan_x(layout_title_inset), middle, layout_align_left, perscan_font,
        static_cast<uint32_t>(pen.colour), true);
}

perscan_rect layout_header_rect(const layout_pen& pen)
{
    return {pen.x, pen.y, layout_right(pen.x), pen.y + perscan_y(perscan_header_height)};
}

// The section goes on at the top of the next column under its name and " (MORE)".
void layout_continue(layout_pen& pen)
{
    // Only the drawing depends on the pass. The pen must move the same way in both, or the
    // measured layout would not match the drawn one.
    if (!pen.measuring) {
        char title[64];
        std::snprintf(title, sizeof title, "%s (MORE)", pen.pendingName);
        layout_title(pen, layout_header_rect(pen), title);
    }
    pen.y += perscan_y(perscan_header_height);
    layout_open_box(pen);
}

void layout_next_column(layout_pen& pen)
{
    ++pen.column;
    layout_close_box(pen, layout_strip_limit(3));
    // Later columns start at the fixed top, whatever start position the first one had.
    pen.y = layout_top;
    pen.x += perscan_x(layout_column_step);
}

// Moves down a step; a line that would leave too little room above the bottom strip starts the
// next column, continuing the section there when more rows follow.
void layout_new_line(layout_pen& pen, int step, bool more)
{
    const int old = pen.y;
    pen.y += step;
    // Looks one line ahead: with a limit of 440 and a step of 10, a line at 419 stays in the
    // column because 439 is below 440, while one at 420 moves on.
    if (old + 2 * step < layout_strip_limit(4))
        return;
    layout_next_column(pen);
    // Without a following row there is nothing to continue, and a repeated header would stand over
    // an empty box.
    if (more && pen.pendingName != nullptr)
        layout_continue(pen);
}

void layout_markers(const layout_pen& pen, const perscan_rect& header, const perscan_category& category)
{
    const int x = header.right - perscan_x(layout_marker_inset);
    // Up means rows hidden above, down rows hidden below: with 20 people, 8 visible and scroll 5,
    // both appear, since 5 > 0 and 13 < 20.
    if (category.scroll > 0)
        draw_marker_up(x, header.top + 2, 0, screen_width - 1, pen.colour, layout_marker_size);
    if (category.scroll + category.visibleRows < category.count)
        draw_marker_down(x - 2 * layout_marker_size - 2, header.bottom - 2, 0, screen_width - 1, pen.colour,
            layout_marker_size);
}

void layout_column_titles(const layout_pen& pen, const perscan_rect& header)
{
    const int middle = (header.top + header.bottom) / 2;
    const uint32_t colour = static_cast<uint32_t>(pen.colour);
    int x = header.left + perscan_x(perscan_values_at) + 2;
    for (const char* title : layout_value_titles) {
        draw_text_palette(title, x, middle, layout_align_left, perscan_font, colour, true);
        x += perscan_x(perscan_value_width);
    }
    // The loop has left x one value width past the last value title, which is where the location
    // column begins.
    draw_text_palette(text_lookup("PERSCAN_CREW_LOCATION"), x, middle, layout_align_left, perscan_font, colour, true);
    draw_text_palette(text_lookup("PERSCAN_CREW_ASSIGNMENT"), x + perscan_x(perscan_assignment_offset), middle,
        layout_align_left, perscan_font, colour, true);
}

void layout_header(layout_pen& pen, perscan_category& category, bool terminator)
{
    layout_close_box(pen, pen.y - 1);
    // A section header needs room for at least one row under it, or it would be stranded at the
    // foot of the column; the closing line needs only its own height.
    const int needed = perscan_y(perscan_header_height) + (terminator ? 0 : perscan_row_height) + 4;
    if (pen.y + needed >= layout_strip_limit(2))
        layout_next_column(pen);
    if (pen.column > 1)
        pen.heading = true;
    category.header = layout_header_rect(pen);
    if (!pen.measuring) {
        char title[64];
        if (terminator)
            std::snprintf(title, sizeof title, "%s", category.name);
        else
            std::snprintf(title, sizeof title, "%s (%d)", category.name, category.count);
        layout_title(pen, category.header, title);
        if (!terminator && category.visibleRows < category.count)
            layout_markers(pen, category.header, category);
        if (pen.firstHeader)
            layout_column_titles(pen, category.header);
    }
    pen.firstHeader = false;
    // Set before the pen moves on: a column break in the step below repeats pendingName, and boxes
    // closed from now on belong to this section.
    pen.section = &category;
    pen.pendingName = terminator ? nullptr : category.name;
    layout_new_line(pen, perscan_y(perscan_header_height), !terminator);
    if (!terminator)
        layout_open_box(pen);
}

// The next slot from `from` that has a row in the section; its end when none.
int layout_next_row(int index, int from)
{
    const perscan_category& category = perscan_categories[static_cast<size_t>(index)];
    int slot = from;
    // With its last argument false, perscan_draw_row serves only as a test, so slots without a row
    // take up no line.
    while (slot < category.end && !perscan_draw_row(index, slot, 0, 0, false))
        ++slot;
    return slot;
}

void layout_rows(layout_pen& pen, int index)
{
    perscan_category& category = perscan_categories[static_cast<size_t>(index)];
    // Measuring counts from the section's first slot; a leftover scroll would make the count too
    // small.
    if (pen.measuring)
        category.scroll = 0;
    int shown = 0;
    // The scroll is added to the slot number: first 77 with scroll 5 starts looking at slot 82.
    int slot = layout_next_row(index, category.first + category.scroll);
    // Measuring runs to the end of the section to learn its row count, while drawing stops at
    // visibleRows, however many slots remain.
    while (slot < category.end && (pen.measuring || shown < category.visibleRows)) {
        if (!pen.measuring) {
            // Clips the row to its own column so that long text cannot spill into the next one;
            // the full screen is restored for headers and frames.
            set_viewport(pen.x, 0, layout_right(pen.x), screen_height - 1);
            perscan_draw_row(index, slot, pen.x, pen.y, true);
            set_viewport(0, 0, screen_width - 1, screen_height - 1);
        }
        ++shown;
        // The next row is found before the pen moves, because layout_new_line must know whether
        // the section goes on.
        slot = layout_next_row(index, slot + 1);
        layout_new_line(pen, perscan_row_height, slot < category.end && (pen.measuring || shown < category.visibleRows));
    }
    // Drawing passes leave this alone, as it is the limit they work to.
    if (pen.measuring)
        category.visibleRows = shown;
}

// The section's picture in the left of each of its boxes, when there is room for it.
void layout_pictures(const perscan_category& category)
{
    if (category.expanded == 0 || category.count == 0 || category.picture == nullptr)
        return;
    Bitmap* const picture = bitmap_load(category.picture, BITMAP_TYPE_BMP, PIXELS_8888, 0);
    if (picture == nullptr)
        return;
    for (int b = 0; b < category.boxCount; ++b) {
        const perscan_rect& box = category.boxes[b];
        const int height = box.bottom - box.top + 1;
        // The picture is a square no taller than its box. With a full side of 60 and a box 40 high
        // it is 40 pixels, moved right by (60 - 40) / 2 = 10 to stay centred; a box of 16 or less
        // gets none.
        const int side = std::min(perscan_x(layout_picture_side), height);
        if (side <= layout_smallest_picture)
            continue;
        const int left = box.left + (perscan_x(layout_picture_side) - side) / 2;
        const int top = box.top + (height - side) / 2;
        texture_mode_on();
        draw_tiled_image(top, top + side, left, left + side, picture, layout_picture_mode, layout_picture_tints[b]);
        texture_mode_off();
    }
}

layout_pen layout_pass(bool measuring)
{
    layout_pen pen;
    pen.measuring = measuring;
    pen.colour = hud_colour();
    pen.x = perscan_screen.startX;
    pen.y = perscan_screen.startY;
    // Each pass starts afresh: old boxes would fill the two places, and a section skipped below
    // must keep a header that contains no point.
    for (perscan_category& category : perscan_categories) {
        category.header = perscan_rect{};
        category.boxCount = 0;
    }
    for (int i = 0; i < perscan_category_count; ++i) {
        perscan_category& category = perscan_categories[static_cast<size_t>(i)];
        const bool terminator = i == perscan_end_of_log;
        // An empty category leaves no trace in the list, but the closing line appears although its
        // count is 0.
        if (category.count == 0 && !terminator)
            continue;
        layout_header(pen, category, terminator);
        if (terminator)
            break;
        // A folded section skips its rows, yet its box still opens and closes, leaving a frame as
        // high as the section gap.
        if (category.expanded != 0)
            layout_rows(pen, i);
        // The gap may itself break the column and close the box, in which case the close below
        // does nothing. Pictures come after both, once the section's boxes are complete.
        layout_new_line(pen, layout_section_gap, false);
        layout_close_box(pen, pen.y - 1);
        if (!measuring)
            layout_pictures(category);
    }
    return pen;
}

void layout_strip_box(int left, int right, const char* text, int colour)
{
    const int top = perscan_strip_top();
    const int bottom = screen_height - 1;
    draw_rect(left, top, right, bottom, colour, true);
    draw_text_palette(text, (left + right) / 2, (top + bottom) / 2, layout_align_centre, perscan_font,
        static_cast<uint32_t>(colour), true);
}

void layout_bottom_strip(const layout_pen& pen)
{
    if (pen.heading)
        layout_strip_box(screen_width / 2, screen_width - 1, text_lookup("PERSCAN_HEADING"), pen.colour);
    layout_strip_box(4, perscan_x(perscan_exit_right), text_lookup("PERSCAN_EXIT"), pen.colour);
}

// A list that fits one column is centred between the top and the bottom strip.
void layout_measure()
{
    const layout_pen pen = layout_pass(true);
    // Still in column 0 means nothing wrapped. A longer list keeps the start position it was
    // measured with.
    if (pen.column == 0) {
        const int height = pen.y + perscan_row_height + 1 - perscan_screen.startY;
        perscan_screen.startX = perscan_x(layout_centred_x);
        // With a limit of 440 and a height of 200 the list starts at 120.
        perscan_screen.startY = (layout_strip_limit(2) - height) / 2;
    }
    // Cleared whether or not the list was centred, so measuring happens once until the flag is set
    // again.
    perscan_screen.layoutPending = false;
}

}  // namespace

void perscan_draw_list()
{
    // Must come first: drawing relies on the start position and row counts that measuring leaves
    // behind.
    if (perscan_screen.layoutPending)
        layout_measure();
    // The list is drawn before the strip, since its finished pen tells whether the heading box is
    // needed.
    layout_bottom_strip(layout_pass(false));
}
