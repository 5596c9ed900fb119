/*
 * Outlines the three multi-function displays and draws the page tabs beside them. For an outline,
 * a path function fills sixteen layout points that depend on the craft's kind, and frame_path_draw
 * scales them to the screen and joins them into a closed loop. The tabs come from tables whose
 * rows must fit the strip that the matching outline leaves for them, so a change to one needs the
 * other. The craft's kind and the current pages are read from the player's control record on each
 * call, and nothing is kept between calls.
 */
#include "hud/display_frames.h"

#include <algorithm>
#include <cstdint>
#include <span>

#include "draw/bitmap_cache.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"

namespace {

struct frame_point {
    int x;
    int y;
};

// Each path must list exactly this many points. A shorter list would still compile, with the rest
// zero, and draw lines to the layout origin.
constexpr int frame_points = 16;
using frame_path = frame_point[frame_points];

// The third display's strip; it is shorter in a ground vehicle, whose display has no page 2.
void third_display_path(frame_path& path, bool ground_vehicle)
{
    // Row just above the first tab shown: 350 for the tab at 351, or 362 for the one at 363 when
    // the page 2 tab is left out.
    const int t = ground_vehicle ? 362 : 350;
    const frame_path points = {{219, 345}, {220, 344}, {418, 344}, {419, 345}, {419, 476}, {418, 477},
        {220, 477}, {219, 476}, {219, 405}, {218, 404}, {201, 404}, {200, 403}, {200, t + 1}, {201, t},
        {218, t}, {219, t - 1}};
    std::copy(std::begin(points), std::end(points), path);
}

// The second display's strip is longer in the command craft, which has a fourth page.
void second_display_path(frame_path& path, bool command_craft)
{
    // Row just below the last tab: 473 when the fourth tab ends at 472, otherwise 459 under the
    // third, which ends at 458.
    const int b = command_craft ? 473 : 459;
    const frame_path points = {{198, 345}, {197, 344}, {3, 344}, {2, 345}, {2, 476}, {3, 477}, {197, 477},
        {198, 476}, {198, b + 2}, {199, b + 1}, {217, b + 1}, {218, b}, {218, 417}, {217, 416}, {199, 416},
        {198, 415}};
    std::copy(std::begin(points), std::end(points), path);
}

// The first display has eight pages in the command craft and five elsewhere.
void first_display_path(frame_path& path, bool command_craft)
{
    // Unlike the other two strips, this one changes at both ends: eight tabs fill rows 352 to 464,
    // five fill 366 to 434.
    const int t = command_craft ? 351 : 365;
    const int b = command_craft ? 464 : 436;
    const frame_path points = {{441, 345}, {442, 344}, {636, 344}, {637, 345}, {637, 476}, {636, 477},
        {442, 477}, {441, 476}, {441, b + 2}, {440, b + 1}, {423, b + 1}, {422, b}, {422, t + 1}, {423, t},
        {440, t}, {441, t - 1}};
    std::copy(std::begin(points), std::end(points), path);
}

void frame_path_draw(const frame_path& path, int r, int g, int b)
{
    hud_pen pen;
    pen.argb = 0xFF000000u | static_cast<uint32_t>((r & 0xFF) << 16 | (g & 0xFF) << 8 | (b & 0xFF));
    for (int i = 0; i < frame_points; ++i) {
        const frame_point& from = path[i];
        // The modulo closes the loop: point 15 joins back to point 0.
        const frame_point& to = path[(i + 1) % frame_points];
        hud_target().line(pen, hud_w(static_cast<float>(from.x)), hud_h(static_cast<float>(from.y)),
            hud_w(static_cast<float>(to.x)), hud_h(static_cast<float>(to.y)));
    }
}

// A kind flag of the player's slot; a slot without a control record has none.
bool player_is(uint8_t craft_control::*kind)
{
    const craft_control* const control = craft_control_of(player_craft);
    return control != nullptr && control->*kind != 0;
}

// One page tab: the page it stands for, its place (layout y) and its cell of icons image 1.
struct page_tab {
    int page;
    int top;
    int bottom;
    int u0;
    int u1;
    int v0;
    int v1;
};

// Page 2 comes first so that display_tabs_draw can drop it with subspan(1); the entries follow the
// order down the strip, not the page numbers.
constexpr page_tab third_display_tabs[] = {{2, 351, 361, 98, 125, 136, 148}, {0, 363, 375, 162, 189, 136, 148},
    {1, 377, 389, 130, 157, 136, 148}, {3, 391, 403, 194, 221, 136, 148}};
// The command craft's extra page must stay last, since other craft take the first three entries.
constexpr page_tab second_display_tabs[] = {{0, 418, 430, 226, 253, 104, 116}, {1, 432, 444, 2, 29, 136, 148},
    {2, 446, 458, 66, 93, 136, 148}, {3, 460, 472, 34, 61, 136, 148}};
constexpr page_tab first_display_command_tabs[] = {{0, 352, 364, 162, 189, 168, 180},
    {1, 366, 378, 226, 253, 136, 148}, {2, 380, 392, 130, 157, 168, 180}, {3, 394, 406, 34, 61, 116, 128},
    {4, 408, 420, 34, 61, 168, 180}, {5, 422, 434, 66, 93, 168, 180}, {6, 436, 448, 98, 125, 117, 128},
    {7, 450, 464, 98, 125, 168, 180}};
// Pages 3 to 5 are left out, but the others keep their numbers and icons from the command craft's
// table, so mfd1_page means the same in both.
constexpr page_tab first_display_tabs[] = {{0, 366, 378, 162, 189, 168, 180}, {1, 380, 392, 226, 253, 136, 148},
    {2, 394, 406, 130, 157, 168, 180}, {6, 408, 420, 98, 125, 117, 128}, {7, 422, 434, 98, 125, 168, 180}};

constexpr int tab_icon_sheet = 1;
constexpr int tab_blend_mode = 3;
constexpr uint32_t tab_current = 0xFFFFFF3F;
constexpr uint32_t tab_other = 0xFF3F3FFF;

float tab_w(int v)
{
    return static_cast<float>(hud_w(static_cast<float>(v)));
}

float tab_h(int v)
{
    return static_cast<float>(hud_h(static_cast<float>(v)));
}

// A page with no tab in the span, such as page 4 outside the command craft, leaves every tab in
// the other colour.
void tabs_draw(std::span<const page_tab> tabs, int left, int right, int page)
{
    Bitmap* const icons = icon_bitmap(tab_icon_sheet);
    for (const page_tab& tab : tabs) {
        hud_target().bitmap(tab_h(tab.top), tab_h(tab.bottom), tab_w(left), tab_w(right), icons,
            static_cast<float>(tab.v0), static_cast<float>(tab.v1), static_cast<float>(tab.u0),
            static_cast<float>(tab.u1), tab_blend_mode, tab.page == page ? tab_current : tab_other);
    }
}

}  // namespace

void mfd3_frame_draw(int r, int g, int b, int)
{
    frame_path path;
    third_display_path(path, player_is(&craft_control::is_atv));
    frame_path_draw(path, r, g, b);
}

void mfd2_frame_draw(int r, int g, int b, int)
{
    frame_path path;
    second_display_path(path, player_is(&craft_control::is_command_craft));
    frame_path_draw(path, r, g, b);
}

void mfd1_frame_draw(int r, int g, int b, int)
{
    frame_path path;
    first_display_path(path, player_is(&craft_control::is_command_craft));
    frame_path_draw(path, r, g, b);
}

// The focus value counts the displays backwards: 0 is the third, 1 the second, 2 the first, and
// other values draw nothing. The alpha of argb is dropped, as the outline is opaque.
void display_frame_draw(int, int, int, int, int focus_value, uint32_t argb)
{
    const int r = static_cast<int>(argb >> 16 & 0xFF);
    const int g = static_cast<int>(argb >> 8 & 0xFF);
    const int b = static_cast<int>(argb & 0xFF);
    switch (focus_value) {
    case 0: mfd3_frame_draw(r, g, b, 0); break;
    case 1: mfd2_frame_draw(r, g, b, 0); break;
    case 2: mfd1_frame_draw(r, g, b, 0); break;
    default: break;
    }
}

void display_tabs_draw()
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const bool command_craft = control->is_command_craft != 0;
    if (control->mfd_toggle_a != 0) {
        // A ground vehicle's target display has no page 2, the first tab.
        const std::span<const page_tab> tabs(third_display_tabs);
        tabs_draw(control->is_atv != 0 ? tabs.subspan(1) : tabs, 201, 220, control->target_display_mode);
    }
    if (control->mfd2_on != 0) {
        const std::span<const page_tab> tabs(second_display_tabs);
        tabs_draw(command_craft ? tabs : tabs.first(3), 197, 216, control->mfd2_page);
    }
    if (control->mfd_toggle_b != 0) {
        if (command_craft)
            tabs_draw(first_display_command_tabs, 423, 442, control->mfd1_page);
        else
            tabs_draw(first_display_tabs, 423, 442, control->mfd1_page);
    }
}
