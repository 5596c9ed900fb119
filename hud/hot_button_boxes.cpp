/*
 * Draws the frames, connectors and labels of the hot-button read-outs. Box and connector
 * coordinates are layout units, scaled to pixels at the moment of drawing, whereas label places
 * are already in pixels.
 */
#include "hud/hot_button_boxes.h"

#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "menus/hotbar.h"
#include "render/host_services.h"

namespace {

constexpr int boxes_fill_colour = 20;
constexpr uint32_t boxes_fill_alpha = 0x64;
constexpr uint32_t boxes_grey = 0xFF606060;
constexpr int boxes_align_centre = 9;
constexpr int boxes_label_font = 2;

int boxes_w(int v)
{
    return hud_w(static_cast<float>(v));
}

int boxes_h(int v)
{
    return hud_h(static_cast<float>(v));
}

void boxes_fill(int x1, int y1, int x2, int y2)
{
    // Replaces the palette colour's alpha with 0x64, 100 of 255, so what lies behind the box shows
    // through.
    const uint32_t argb = (base_palette_argb(boxes_fill_colour) & 0x00FFFFFFu) | boxes_fill_alpha << 24;
    hud_target().fillRect(boxes_w(x1), boxes_h(y1), boxes_w(x2), boxes_h(y2), argb, false);
}

void boxes_line(const hud_pen& pen, int x1, int y1, int x2, int y2)
{
    hud_target().line(pen, boxes_w(x1), boxes_h(y1), boxes_w(x2), boxes_h(y2));
}

}  // namespace

int hot_button_readout_font()
{
    if (screen_width >= 1024)
        return 0;
    return screen_width >= 800 ? 1 : 2;
}

hot_button_place hot_button_place_of(const hotbar_button& row, bool status_button)
{
    hot_button_place place{};
    // The status button's shift is taken off after scaling, so it is one pixel at every screen
    // size.
    place.label_x = boxes_w((row.x1 + row.x2) / 2) - (status_button ? 1 : 0);
    place.label_y = boxes_h((2 * row.y1 + row.height) / 2) + 1;
    // Stays unscaled because hot_button_connector scales its own arguments; a pixel value would be
    // scaled twice. For y1 = 325 and height 13 it is 331.
    place.mid_y = row.y1 + row.height / 2;
    return place;
}

void hot_button_box(int x1, int y1, int x2, int height, bool unavailable)
{
    const int y2 = y1 + height;
    boxes_fill(x1, y1, x2, y2);
    const hud_pen pen{.argb = unavailable ? boxes_grey : hud_colour_argb()};
    boxes_line(pen, x1 - 1, y1, x2, y1);
    boxes_line(pen, x2, y1, x2, y2);
    boxes_line(pen, x1, y2, x2, y2);
    boxes_line(pen, x1, y1, x1, y2);
    // The second fill also covers the inner part of the outline, so it has to follow the lines.
    boxes_fill(x1, y1, x2, y2);
}

void hot_button_connector(int x1, int x2, int y)
{
    boxes_line(hud_pen{.argb = hud_colour_argb()}, x1, y, x2, y);
}

void hot_button_label(const hot_button_place& place, const char* label, bool unavailable)
{
    // The label takes a palette index, unlike the outline's ARGB value, so grey is defined
    // separately for each.
    hud_target().textPalette(label, place.label_x, place.label_y, boxes_align_centre, boxes_label_font,
        static_cast<uint32_t>(unavailable ? hot_button_grey_label : hud_colour()), false);
}
