/*
 * Shows the items that fit a craft's or the ship's mounts, with the number in stock and the number
 * loaded, and moves them between cargo and mounts. Opening the page stores the kind, index and
 * item range, which the row drawing and the click callbacks then share. A click hands the item to
 * the loading rules, reports a refusal, and redraws the rows concerned and the panel. The range
 * lives in item_list_first and item_list_last, so the page must be opened before its rows are
 * drawn.
 */
#include "computers/tactical_mounts.h"

#include <cstdio>

#include "computers/craft_systems.h"
#include "computers/item_categories.h"
#include "computers/page_frame.h"
#include "computers/tactical_cargo_rules.h"
#include "computers/tactical_panels.h"
#include "computers/tradcom.h"
#include "core/item_defs.h"
#include "core/text_table.h"
#include "frontend/popup_lists.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/gamer.h"

namespace {

constexpr int mounts_rows = 20;
constexpr int mounts_row_top = 160;
constexpr int mounts_row_height = 24;
constexpr uint32_t mounts_dim_colour = 0xFF5A5F64;

int mounts_kind = 0;
int mounts_index = 0;
// The first item of the whole range. item_list_first moves with scrolling, and the up arrow shows
// only while it is past this.
int mounts_range_start = 0;
// The item whose row changed last; -1 after a range change.
int mount_last_changed = -1;

struct MountRange {
    int first;
    int last;
};

// Both ends are included. For kind 0 the index picks a sub-kind, with ranges of its own for 1 and
// 2.
MountRange mount_range(int kind, int index)
{
    if (kind == 0 && index == 1)
        return {196, 198};
    if (kind == 0 && index == 2)
        return {287, 289};
    switch (kind) {
    case 1: return {257, 277};
    case 3: return {283, 283};
    default: return {257, 282};
    }
}

// The mounts holding the item, of the shown craft or the ship's sub-kind.
int loaded_count(int item)
{
    int count = 0;
    const int16_t* mounts = nullptr;
    int total = 0;
    switch (mounts_kind) {
    case 1: mounts = gamer->fighters[mounts_index].loadout; total = craft_loadout_size; break;
    case 3: mounts = gamer->vehicles[mounts_index].loadout; total = craft_loadout_size; break;
    default:
        // Each array goes with its own length: index 0 reads the weapon mounts, 1 and 2 the
        // launchers.
        mounts = mounts_index == 1 ? gamer->probeLoad : mounts_index == 2 ? gamer->mineLoad : gamer->weaponLoad;
        total = mounts_index == 0 ? gamer_weapon_mounts : gamer_launchers;
        break;
    }
    for (int m = 0; m < total; ++m)
        count += mounts[m] == item ? 1 : 0;
    return count;
}

int mounts_load_clicked(const ui_hotspot* spot);
int mounts_unload_clicked(const ui_hotspot* spot);
int mounts_scroll_clicked(const ui_hotspot* spot);

// Draws one item's line and, where allowed, its load and unload arrows. The row is relative to
// item_list_first, and the arrows carry it as their command, so the callbacks add item_list_first
// back.
void mount_row(int row)
{
    const int item = item_list_first + row;
    const int y = mounts_row_top + mounts_row_height * row;
    blit_background_region(y - 2, 64, 26, 481);
    const int stock = gamer->itemCount(item);
    const int loaded = loaded_count(item);
    // An item loaded but out of stock stays lit, so that it can still be unloaded.
    const bool lit = stock != 0 || loaded != 0;
    ui_set_font(nullptr);
    set_text_color(lit ? ui_value_colour : mounts_dim_colour);
    char text[16];
    std::snprintf(text, sizeof text, " %d", stock);
    ui_text_left(y, 64, text);
    ui_text_left(y, 176, item_defs != nullptr ? item_defs[item].name : "");
    std::snprintf(text, sizeof text, " %d", loaded);
    ui_text_right(y, 544, text);
    if (lit && craft_operational(mounts_kind, mounts_index)) {
        ui_button(&arrow_bitmaps[0][1], y - 1, 547, 5, row, mounts_load_clicked);
        ui_button(&arrow_bitmaps[1][1], y - 1, 564, 5, row, mounts_unload_clicked);
    }
}

// The header form also clears the area and draws the headings; scrolling passes false and leaves
// them standing.
void mount_rows(bool header)
{
    if (header) {
        blit_background_region(75, 64, 613, 577);
        ui_set_font(nullptr);
        set_text_color(ui_value_colour);
        const char* const kinds[] = {"WEAPONS", "PROBES", "MINES"};
        ui_text_left(75, 64, text_lookup("TACTICAL_INSTOCK"));
        // Only kind 0 has three sub-kinds, and its index must be 0 to 2 here; the other kinds are
        // headed as weapons.
        ui_text_left(75, 176, kinds[mounts_kind == 0 ? mounts_index : 0]);
        ui_text_right(75, 544, text_lookup("TACTICAL_LOADED"));
        if (renderer != nullptr) {
            renderer->drawScreenLine(64, 89, 544, 89, ui_value_colour);
            renderer->drawScreenLine(64, 91, 544, 91, ui_value_colour);
        }
    }
    ui_hotspots_reset(4, 1);
    for (int row = 0; row < mounts_rows && item_list_first + row <= item_list_last; ++row)
        mount_row(row);
    if (item_list_first > mounts_range_start)
        ui_button(&arrow_bitmaps[0][1], 160, 616, 4, -1, mounts_scroll_clicked);
    else
        ui_blit(arrow_bitmaps[0][0], 160, 616, 1);
    // Needs an item beyond this page: for 257 to 282, 282 >= 277 gives the arrow, and after one
    // scroll 282 >= 297 does not.
    if (item_list_last >= item_list_first + mounts_rows)
        ui_button(&arrow_bitmaps[1][1], 192, 616, 4, 1, mounts_scroll_clicked);
    else
        ui_blit(arrow_bitmaps[1][0], 192, 616, 1);
}

// The row changed before and this one, then the panel's free mounts.
void redraw_after_change(int row)
{
    // Negative when nothing has changed since the page opened or when that item lies before the
    // page now shown, and then only the clicked row is redrawn.
    const int before = mount_last_changed - item_list_first;
    if (before >= 0 && before < mounts_rows && before != row && mount_last_changed <= item_list_last)
        mount_row(before);
    mount_row(row);
    mount_last_changed = item_list_first + row;
    tactical_mounts_panel(false, mounts_kind, mounts_index);
}

int mounts_load_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // The rules return a text key when they refuse and null when the mount was loaded. The rows
    // are redrawn in both cases.
    if (const char* const refusal = load_mount(mounts_kind, mounts_index, item_list_first + spot->command))
        tradcom_message(text_lookup(refusal));
    redraw_after_change(spot->command);
    return 0;
}

int mounts_unload_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    if (const char* const refusal = unload_mount(mounts_kind, mounts_index, item_list_first + spot->command))
        tradcom_message(text_lookup(refusal));
    redraw_after_change(spot->command);
    return 0;
}

int mounts_scroll_clicked(const ui_hotspot* spot)
{
    if (ui_mouse_buttons == 0)
        return 0;
    // Moves by a full page of 20 items, the command being -1 or 1. The arrows are offered only
    // where items remain in that direction.
    item_list_first = static_cast<int16_t>(item_list_first + mounts_rows * spot->command);
    mount_rows(false);
    return 0;
}

}  // namespace

// Opens the page for a craft or a ship sub-kind. The shared values are all set before mount_rows,
// which reads them for the counts, the arrows and the heading.
void tactical_mounts_page(int kind, int index)
{
    if (gamer == nullptr)
        return;
    mounts_kind = kind;
    mounts_index = index;
    const MountRange range = mount_range(kind, index);
    mounts_range_start = range.first;
    item_list_first = static_cast<int16_t>(range.first);
    item_list_last = static_cast<int16_t>(range.last);
    // Forgets the row of the page shown before, whose item number may mean nothing in the new
    // range.
    mount_last_changed = -1;
    mount_rows(true);
    tactical_mounts_panel(false, kind, index);
}
