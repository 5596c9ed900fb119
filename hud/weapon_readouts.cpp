// What the player's craft can fire: the weapon-slot and mine grids, the aim marks of a fighter's
// or ground vehicle's guns and the naval view's gun-charge gauge.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "core/diagnostics.h"
#include "core/fixed_math.h"
#include "core/item_defs.h"
#include "draw/camera_view.h"
#include "draw/view_projection.h"
#include "hud/bar_gauges.h"
#include "hud/crosshairs.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/object_names.h"
#include "objects/player_mounts.h"
#include "objects/weapon_guidance.h"
#include "objects/weapon_records.h"
#include "render/host_services.h"

namespace {

constexpr int grid_empty_colour = 4;
constexpr int grid_loaded_colour = 10;
constexpr int grid_locked_colour = 11;
constexpr int grid_tracked_colour = 14;
constexpr int grid_guided_colour = 9;
constexpr int grid_mine_colour = 7;
// Alpha runs to 0xFF, so weapon cells are about a quarter opaque and mine cells about three
// quarters.
constexpr uint32_t grid_slot_alpha = 0x40;
constexpr uint32_t grid_mine_alpha = 0xC0;
constexpr uint8_t grid_shown = 0x10;
constexpr int grid_first_mine_slot = 20;
constexpr int grid_mine_slots = 10;
constexpr int grid_columns = 10;
constexpr int grid_rows = 8;
constexpr int grid_lock_records = 8;
constexpr int32_t aim_distance = 10000;
// This is 2 to the power -21, the same limit as points_nearest_depth in hud/view_points.cpp.
constexpr double aim_nearest_depth = 4.76837158203125e-07;
constexpr int aim_mark_size = 12;
constexpr int aim_name_colour = 4;
constexpr int aim_muzzles = 4;
constexpr int naval_full_charge = 30000;

// Replaces the palette colour's alpha byte; alpha must fit in 8 bits, since higher bits are lost
// in the shift.
uint32_t grid_argb(int index, uint32_t alpha)
{
    return (base_palette_argb(index) & 0x00FFFFFFu) | alpha << 24;
}

// One cell at (x, y) in layout units, numbered.
void grid_cell(int x, int y, int size, uint32_t argb, int number)
{
    hud_canvas& canvas = hud_target();
    const auto w = [](int v) { return hud_w(static_cast<float>(v)); };
    const auto h = [](int v) { return hud_h(static_cast<float>(v)); };
    // The square is a fifth of size, while the callers step a third across and a quarter down.
    // With size 60 that is 12 wide on steps of 20 and 15, which leaves gaps of 8 and 3.
    canvas.fillRect(w(x), h(y), w(x + size / 5), h(y + size / 5), argb, false);
    char text[8];
    std::snprintf(text, sizeof text, "%d", number);
    canvas.textPalette(text, w(x + 4), h(y + 4) + 1, 9, 2, 0, false);
}

// Null records count as no match. The slot byte is read as signed, so 0xFF becomes -1 and matches
// none of the slots, which start at 0.
bool grid_slot_in(const lock_record* records, int count, int slot)
{
    for (int i = 0; i < count && records != nullptr; ++i) {
        if (static_cast<int8_t>(records[i].weapon_slot) == slot)
            return true;
    }
    return false;
}

// The order of the tests sets the priority: an empty slot wins over everything, and on a command
// craft a mount or guided weapon replaces the locked colour. Other craft check only record 0, the
// one hud_select_weapon_item writes, while a command craft checks eight.
int grid_slot_colour(const dynamic& craft, const craft_control& control, int slot)
{
    if (craft.weapon_item_or_none(slot) == no_item)
        return grid_empty_colour;
    const bool command_craft = control.is_command_craft != 0;
    int colour = grid_slot_in(control.mtd_states, command_craft ? grid_lock_records : 1, slot) ? grid_locked_colour
                                                                                            : grid_loaded_colour;
    if (command_craft) {
        if (player_has_mount(slot))
            colour = grid_tracked_colour;
        else if (weapon_slot_is_guided(slot))
            colour = grid_guided_colour;
    }
    return colour;
}

int grid_slot_count(const craft_control& control)
{
    // Slots 0 to 19 only; the next ten belong to mine_grid_draw.
    if (control.is_command_craft != 0)
        return 20;
    return control.is_fighter != 0 || control.is_atv != 0 ? 10 : 0;
}

// The aim point of a muzzle 10000 units out along its barrel, in view space.
vec3d& aim_view_point(vec3d& out, const dynamic& craft, const vec3d& start, const vec3d& end, const frame3d& camera)
{
    // start and end are in the craft's own axes, so the start is added before the craft's rotation
    // and the craft's position after it. A barrel from (0, 0, 5) to (0, 0, 8) has direction (0, 0,
    // 1) and aims at (0, 0, 10005). The last three steps do the same as view_position.
    vec3d along;
    vec3d_sub(along, end, start);
    vec3d_normalize(along, along);
    vec3d local;
    vec3d_scale(local, along, static_cast<float>(aim_distance));
    vec3d_add(local, local, start);
    vec3d world;
    frame3d_rotate(world, craft.orient, local);
    vec3d_add(world, world, craft.pos);
    vec3d relative;
    vec3d_sub(relative, world, view_origin);
    frame3d_rotate(out, camera, relative);
    return vec3d_add(out, out, camera.origin);
}

void aim_mark(dynamic& craft, int muzzle, const vec3d& view)
{
    // Drops points behind or almost at the eye before they are projected, and keeps 0 from being
    // the divisor below.
    if (view.z < aim_nearest_depth || view_center_x == 0)
        return;
    const int32_t height = muldiv(static_cast<int32_t>(view.y), view_center_y, view_center_x);
    if (std::abs(static_cast<double>(height)) >= view.z)
        return;
    int sx = 0;
    int sy = 0;
    project_point(view.x, view.y, view.z, sx, sy);
    // The name of the object in the gun's line is drawn only while debug_log is set.
    if (debug_log != nullptr) {
        if (const dynamic* in_line = craft.gun_line_target(muzzle))
            hud_target().textPalette(object_display_name(in_line), sx, sy + hud_h(26), 8, 0, aim_name_colour, true);
    }
    // A nonzero iod_charge_cost gives the mark the current HUD colour instead of the fixed one.
    const int colour = craft.iod_charge_cost() != 0 ? hud_colour() : aim_name_colour;
    crosshair_draw(hud_pen{.argb = base_palette_argb(colour)}, sx, sy, aim_mark_size);
}

}  // namespace

void weapon_slot_grid_draw(int x, int y, int size)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || (control->hud_options & grid_shown) == 0)
        return;
    hud_target().textureMode(false);
    const int count = grid_slot_count(*control);
    // Centres one row and two rows on the same height. With size 80, a single row lands at y - 10
    // + 20 = y + 10, and two rows land at y and y + 20.
    y -= count == 10 ? size / 8 : size / 4;
    int slot = 0;
    for (int row = 1; row <= grid_rows; ++row) {
        int cell_x = x;
        for (int column = 0; column < grid_columns; ++column) {
            // The step comes before the draw, so the first cell sits a third of size to the right
            // of x.
            cell_x += size / 3;
            const int colour = grid_slot_colour(*player_craft, *control, slot);
            grid_cell(cell_x, y + muldiv(row, size, 4), size, grid_argb(colour, grid_slot_alpha), slot + 1);
            // The slot count ends the grid, not the loop limits: 20 slots stop after the second of
            // the eight possible rows.
            if (++slot >= count)
                return;
        }
    }
}

void mine_grid_draw(int x, int y, int size)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || control->show_mine_grid == 0 || control->is_command_craft == 0)
        return;
    int cell_x = x;
    for (int i = 0; i < grid_mine_slots; ++i) {
        cell_x += size / 3;
        const int slot = grid_first_mine_slot + i;
        const int colour = player_craft->weapon_item_or_none(slot) != no_item ? grid_mine_colour : grid_empty_colour;
        // Mines are numbered from 1 on their own: slot 20 shows 1 and slot 29 shows 10.
        grid_cell(cell_x, y + muldiv(1, size, 4), size, grid_argb(colour, grid_mine_alpha), slot - 19);
    }
}

void gun_aim_marks_draw(const frame3d& camera)
{
    dynamic* const craft = player_craft;
    if (craft == nullptr)
        return;
    const int group = craft->weapon_group;
    const int index = craft->weapon_mount_index;
    // The range tests must come first, because has_mount and the mounts table are both indexed
    // with these values; either can be out of range when no weapon is selected.
    if (group < 0 || group >= 3 || index < 0 || index >= 4 || !craft->has_mount(group, index))
        return;
    weapon_mount& mount = craft->mounts[group][index];
    for (int muzzle = 0; muzzle < aim_muzzles; ++muzzle) {
        vec3d start;
        vec3d end;
        // A muzzle that gives no line is passed over and the rest are still tried, so a mount gets
        // up to four marks.
        if (!weapon_mount_muzzle(mount, muzzle, start, end))
            continue;
        vec3d view;
        // aim_view_point fills view and returns a reference to it, so view has to outlive the
        // call.
        aim_mark(*craft, muzzle, aim_view_point(view, *craft, start, end, camera));
    }
}

void naval_gun_gauge_draw(int column_y)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr || player_craft->weapon_group != 0)
        return;
    // Multiplying before the integer division keeps the fraction: a charge of 15000 gives 1500000
    // / 30000 = 50, while dividing first would give 0.
    const int percent = control->weapon_charge * 100 / naval_full_charge;
    hud_bar_gauge(screen_width / 2, screen_height / 2, screen_width / 2 + 40, column_y + 10, percent, percent, 1,
                  false, true, nullptr, true);
}
