/*
 * Draws the free room of the ship's bays and of one craft as lines of label, number and level bar.
 * Both panels first clear the bay area unless told not to, then take each bay's size from
 * ship_bay_capacity and its free amount from gamer, and hand the pair to one line drawer. The
 * craft's own line comes last, at a fixed height below the bays. The two bar pictures are shared
 * state that has to be loaded before a panel is drawn.
 */
#include "computers/tactical_panels.h"

#include <cstdio>

#include "computers/craft_entries.h"
#include "computers/craft_systems.h"
#include "computers/logistix.h"
#include "computers/page_frame.h"
#include "computers/tactical_cargo_rules.h"
#include "core/asset_manager.h"
#include "core/text_table.h"
#include "frontend/ui_event_loop.h"
#include "ship/gamer.h"

// The width stays 0 until load_subpage_art fills the frame, and the bar's left edge is computed
// from that width.
ui_bitmap tactical_bar_frame = {0, 0, -1, 0};
ui_bitmap tactical_bar_fill = {0, 0, -1, 0};

namespace {

constexpr int bays_panel_top = 296;
constexpr int bays_panel_left = 710;
constexpr int bays_panel_right = 955;
constexpr int bays_panel_step = 30;
constexpr int bays_panel_craft_y = 560;
constexpr int bays_panel_number_left = 895;
constexpr const char* bays_panel_labels[4] = {"CARGO BAY 1:", "CARGO BAY 2:", "WEAPON BAY 1:", "WEAPON BAY 2:"};

// Integer division drops the remainder: 500 over 3 bays gives 166 each. A bay number at or past
// the count gets 0, which the panels read as a missing bay.
int bays_panel_share(int capacity, int bays, int bay)
{
    return bays > 0 && bay < bays ? capacity / bays : 0;
}

// A label, its free amount in the level's colour and the bar below.
void bays_panel_line(int y, const char* label, int free, int capacity)
{
    set_text_color(ui_value_colour);
    ui_text_left(y, bays_panel_left, label);
    // Wipes the old number first, so that a shorter one leaves no digits behind when the panel is
    // redrawn without clearing.
    blit_background_region(y, bays_panel_number_left, 16, 61);
    char number[16];
    std::snprintf(number, sizeof number, "%d", free);
    set_text_color(logistix_level_colour(free, capacity));
    ui_text_right(y, bays_panel_right, number);
    // 45 free of 200 gives 22 percent; a capacity of 0 gives an empty bar instead of a division by
    // zero.
    const int percent = capacity > 0 ? free * 100 / capacity : 0;
    logistix_draw_bar(tactical_bar_frame, tactical_bar_fill, y + 13,
        int_midpoint(bays_panel_left, bays_panel_right) - tactical_bar_frame.width / 2, percent);
}

void bays_panel_clear(bool no_clear)
{
    if (!no_clear)
        blit_background_region(bays_panel_top, bays_panel_left, 154, bays_panel_right - bays_panel_left);
    // The lines set a colour but no font, so the font chosen here holds for the whole panel.
    ui_set_font(nullptr);
}

}  // namespace

int ship_bay_capacity(int bay)
{
    const AssetClass* const asset = gamer != nullptr ? gamer->getAssetClass() : nullptr;
    if (asset == nullptr || bay < 0 || bay > 3)
        return 0;
    if (bay < 2)
        return bays_panel_share(asset->cargo_capacity, asset->cargo_bay_count, bay);
    // Bays 2 and 3 become 0 and 1 within the weapon bays.
    return bays_panel_share(asset->weapon_capacity, asset->weapon_bay_count, bay - 2);
}

void tactical_mounts_panel(bool no_clear, int kind, int index)
{
    bays_panel_clear(no_clear);
    int y = bays_panel_top;
    for (int bay = 2; bay < 4; ++bay) {
        const int capacity = ship_bay_capacity(bay);
        if (capacity <= 0)
            continue;
        bays_panel_line(y, bays_panel_labels[bay], gamer->bayFree(bay), capacity);
        // Moves down only after a drawn bay, so a missing one leaves no gap.
        y += bays_panel_step;
    }
    char label[48];
    // The full scale of the bar: 20 for the ship's weapons, 10 for its probes and mines and for a
    // craft.
    int capacity = 10;
    if (kind == 0) {
        constexpr const char* kinds[] = {"WEAPON", "PROBE", "MINE"};
        std::snprintf(label, sizeof label, "CC %s SLOTS", kinds[index >= 0 && index < 3 ? index : 0]);
        capacity = index == 0 ? 20 : 10;
    } else {
        std::snprintf(label, sizeof label, "%s %s", craft_slot_label(kind, index), text_lookup("TACTICAL_WEAPONSLOT"));
    }
    bays_panel_line(bays_panel_craft_y, label, count_free_mounts(kind, index), capacity);
}

void tactical_cargo_panel(bool no_clear, int kind, int index)
{
    bays_panel_clear(no_clear);
    for (int bay = 0; bay < 4; ++bay) {
        const int capacity = ship_bay_capacity(bay);
        if (capacity <= 0)
            break;
        bays_panel_line(bays_panel_top + bays_panel_step * bay, bays_panel_labels[bay], gamer->bayFree(bay), capacity);
    }
    int capacity = transporter_stage_capacity;
    int free = gamer->transporterFreeSpace();
    // A shuttle or vehicle replaces the transporter's figures set above; without a class the
    // capacity is 0 and the bar stays empty.
    if (kind == 2 || kind == 3) {
        const AssetClass* const craft = craft_class_of(kind, index);
        capacity = craft != nullptr ? craft->cargo_capacity : 0;
        free = kind == 2 ? gamer->shuttleFreeLoad(index) : gamer->vehicleFreeLoad(index);
    }
    char label[48];
    std::snprintf(label, sizeof label, "%s %s", craft_slot_label(kind, index), text_lookup("TACTICAL_CARGOBAY"));
    bays_panel_line(bays_panel_craft_y, label, free, capacity);
}
