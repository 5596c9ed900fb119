// The craft status page of the first display: the grid of system icons of the player's vehicle,
// failing with the vehicle's own display system.
#include <cstddef>
#include <span>

#include "core/random.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_images.h"
#include "hud/hud_canvas.h"
#include "hud/hud_helpers.h"
#include "hud/mfd_pages.h"
#include "hud/status_icons.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/craft_records.h"
#include "ship/gamer.h"
#include "ship/ship_systems.h"

namespace {

constexpr int status_icon_sheet = 2;
constexpr int status_noise_below = 90;

// One icon: its cell of the sheet and the systems it stands for.
struct status_icon {
    int cell;
    int count;
    int systems[4];
};

// A grid: rows of icons, each row ended by a cell of -1.
constexpr status_icon status_row_end = {-1, 0, {}};

constexpr status_icon command_craft_icons[] = {
    {0, 2, {51, 50}}, {20, 1, {2}}, {3, 1, {52}}, {8, 1, {14}}, {15, 1, {29}}, {10, 1, {20}}, status_row_end,
    {1, 1, {53}}, {17, 1, {3}}, {2, 1, {54}}, {9, 1, {5}}, {18, 1, {0}}, {12, 4, {24, 27, 61, 62}}, status_row_end,
    {19, 1, {12}}, {4, 1, {64}}, {11, 1, {13}}, {13, 1, {26}}, {6, 1, {56}}, status_row_end,
    {21, 1, {15}}, {5, 1, {63}}, {22, 1, {4}}, {14, 1, {30}}, {7, 1, {59}}, status_row_end,
};
constexpr status_icon fighter_icons[] = {
    {24, 1, {0}}, {0, 1, {6}}, {8, 1, {9}}, {20, 1, {12}}, {29, 1, {1}}, status_row_end,
    {22, 1, {4}}, {3, 1, {7}}, {17, 1, {10}}, {16, 1, {2}}, {11, 1, {5}}, status_row_end,
    {4, 1, {8}}, {12, 1, {11}}, {19, 1, {14}}, {5, 1, {15}}, status_row_end,
};
constexpr status_icon shuttle_icons[] = {
    {24, 1, {0}}, {22, 1, {2}}, {0, 1, {3}}, {3, 1, {4}}, {20, 1, {5}}, status_row_end,
    {19, 1, {7}}, {17, 1, {8}}, {8, 1, {9}}, {15, 1, {10}}, {5, 1, {11}}, status_row_end,
};
constexpr status_icon vehicle_icons[] = {
    {24, 1, {0}}, {22, 1, {3}}, {0, 1, {5}}, {3, 1, {6}}, {20, 1, {7}}, status_row_end,
    {19, 1, {10}}, {17, 1, {11}}, {8, 1, {12}}, {12, 1, {8}}, {5, 1, {13}}, status_row_end,
};

using status_icon_drawer = void (*)(int, int, int, int, int, const system_icon_list&);

// What the page shows for a vehicle kind: its grid, its icon routine and the health of the
// system that shows the page.
struct status_page_kind {
    std::span<const status_icon> icons;
    status_icon_drawer draw = nullptr;
    int health = 100;
};

// The health of a system of the slot's own record among the records of its kind; 100 without one.
template <typename Record, size_t N>
int record_health(const Record (&records)[N], int first_slot, int system)
{
    const int index = player_craft->slot - first_slot;
    if (index < 0 || index >= static_cast<int>(N))
        return 100;
    return ship_system_health(records[index].systems[system]);
}

status_page_kind status_page_of(const craft_control& control)
{
    if (gamer == nullptr)
        return {};
    if (control.is_command_craft != 0)
        return {command_craft_icons, system_icon_draw, ship_system_health(gamer->systems[15])};
    if (control.is_fighter != 0)
        return {fighter_icons, fighter_system_icon_draw, record_health(gamer->fighters, 1, 10)};
    if (control.is_shuttle != 0)
        return {shuttle_icons, shuttle_system_icon_draw, record_health(gamer->shuttles, 17, 8)};
    if (control.is_atv != 0)
        return {vehicle_icons, vehicle_system_icon_draw, record_health(gamer->vehicles, 33, 11)};
    return {};
}

void status_grid_draw(const status_page_kind& kind, int x0, int y0, int w, int c)
{
    int x = x0;
    int y = y0;
    for (const status_icon& icon : kind.icons) {
        if (icon.cell < 0) {
            x = x0;
            y += c + 2;
            continue;
        }
        kind.draw(x, y, w, c, icon.cell, system_icon_list{icon.count, icon.systems});
        x += w + 2;
    }
}

}  // namespace

void craft_status_page_draw(int left, int right, int top, int bottom)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    clip_record saved;
    clip_rect_get(saved);
    set_viewport(left, top, right, bottom);
    const int w = hud_w(24);
    const int c = hud_h(20);
    const int sx = w + 2;
    const int sy = c + 2;
    const int cx = (left + right) / 2;
    const int cy = (top + bottom) / 2;
    hud_target().textureMode(true);
    system_icon_sheet = icon_bitmap(status_icon_sheet);
    const status_page_kind kind = status_page_of(*control);
    // A failing display flickers below 25 % and is gone below 10 %.
    if (kind.health < 10 + game_rand() % 15) {
        hud_target().textureMode(false);
        clip_rect_restore(saved);
        return;
    }
    if (kind.draw != nullptr) {
        if (control->is_command_craft != 0)
            status_grid_draw(kind, cx - w - 2 * sx, cy - sy - c, w, c);
        else if (control->is_fighter != 0)
            status_grid_draw(kind, cx - 2 * sx - sx / 2, cy - c - c / 2, w, c);
        else
            status_grid_draw(kind, cx - 2 * sx - sx / 2, cy - c, w, c);
    }
    hud_target().textureMode(false);
    if (kind.health < status_noise_below)
        draw_static_noise(left, top, right, bottom);
    clip_rect_restore(saved);
}
