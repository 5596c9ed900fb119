/*
 * Draws two cockpit read-outs from the player's craft control: the weapon and lock status, and the
 * list of radar filter rows. missile_status_draw scales the places, chooses between the tracking
 * read-out and the no-weapons text, and adds the mode word for some craft types.
 * rtm_filter_page_draw picks one of two row tables and colours each row by the filter bits. Both
 * draw nothing when the craft has no control.
 */
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/frame_clock.h"
#include "core/item_defs.h"
#include "core/object_types.h"
#include "core/text_table.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/mfd_pages.h"
#include "hud/missile_status.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "world/item_models.h"

namespace {

constexpr int status_align_bottom_left = 2;
constexpr int status_align_bottom_right = 6;
constexpr int status_warning_colour = 4;
constexpr int status_lock_colour = 79;
constexpr int status_filter_on = 111;
constexpr int status_filter_off = 68;
constexpr int status_class_code_length = 3;
constexpr int status_name_offset = 4;
constexpr int status_mode_rise = 30;
constexpr int32_t status_carrier_launched = 0x20;
constexpr int status_first_vehicle_slot = 33;
constexpr int status_text_size = 96;

// Indexed by the lock state of a tracking record: 0 searching, 1 tracking, 2 locked. Reordering
// the keys would show the wrong word for a state.
const char* const status_lock_keys[] = {"HUD_ML_SCAN", "HUD_ML_TRACK", "HUD_ML_LOCK", "HUD_ML_JAM"};

struct status_filter_row {
    const char* key;
    uint32_t bits;
};

// Each row pairs a text key with the filter bits that light it. The mask of HUD_RTM_ALL is the
// union of the seven single-class masks above it, so a new class bit has to be added there too.
constexpr status_filter_row status_class_rows[] = {
    {"HUD_RTM_COMMAND_CRAFT", 0x10000}, {"HUD_RTM_FIGHTERS", 0x20000}, {"HUD_RTM_SHUTTLES", 0x40000},
    {"HUD_RTM_OTHER_CRAFTS", 0x80000},  {"HUD_RTM_PROBES", 0x100000},  {"HUD_RTM_PERSONNEL2", 0x400000},
    {"HUD_RTM_MINING_DRONES", 0x200000}, {"HUD_RTM_ALL", 0x7F0000},    {"HUD_RTM_NONE", 0x7F0000},
};
constexpr status_filter_row status_kind_rows[] = {
    {"HUD_RTM_PERSONNEL", 0x4},   {"HUD_RTM_CRAFT", 0x20},      {"HUD_RTM_RADAR", 0x100},
    {"HUD_RTM_TACTICAL", 0x10},   {"HUD_RTM_STRATEGIC", 0x40},  {"HUD_RTM_FRIENDLY", 0x4000},
    {"HUD_RTM_ENEMY", 0x2000},    {"HUD_RTM_MISSILEMINE", 0x200}, {"HUD_RTM_NAVIGATION", 0x8},
    {"HUD_RTM_MISC", 0x1},
};

// Where the read-out's parts stand, in pixels.
struct status_places {
    int x;
    int y;
    int name_x;
    int name_y;
    int class_x;
    int class_y;
};

void status_text(const char* text, int x, int y, int align, int colour)
{
    hud_target().textPalette(text, x, y, align, 0, static_cast<uint32_t>(colour), false);
}

// How many of an ATV's ten loadout slots hold the item.
int status_atv_count(int item)
{
    // Vehicle slots start at 33, so slot 35 reads record 2. Slots below 33 or past the last record
    // give a count of 0.
    const int record = player_craft->slot - status_first_vehicle_slot;
    if (gamer == nullptr || record < 0 || record >= craft_records_per_kind)
        return 0;
    int count = 0;
    for (const int16_t held : gamer->vehicles[record].loadout)
        count += held == item ? 1 : 0;
    return count;
}

// The selected weapon's name, its class code in the colour telling whether it suits the
// target, and the lock state.
void status_tracking(const craft_control& control, const status_places& at)
{
    const int item = player_craft->selected_weapon_item(0);
    char text[status_text_size];
    if (control.is_atv != 0)
        std::snprintf(text, sizeof text, "%s X %d", weapon_item_name(item), status_atv_count(item));
    else
        std::snprintf(text, sizeof text, "%s", weapon_item_name(item));
    const int colour = hud_colour();
    // The item name starts with a three-character code and one separator, which the name part
    // skips: "ABC Name" gives the name "Name" and the code "ABC". A text of four characters or
    // fewer has no name part to draw.
    if (std::strlen(text) > status_name_offset)
        status_text(text + status_name_offset, at.name_x, at.name_y, status_align_bottom_right, colour);
    char code[status_class_code_length + 1];
    std::snprintf(code, sizeof code, "%.*s", status_class_code_length, text);
    // The colour follows the craft's current target, not the target held in the tracking record.
    // With no target nothing matches, so the code blinks in the warning colour.
    if (weapon_class_matches(item_model_index(item), control.target) != 0)
        status_text(code, at.class_x, at.class_y, status_align_bottom_right, colour);
    else if (hud_blink_phase != 0)
        status_text(code, at.class_x, at.class_y, status_align_bottom_right, status_warning_colour);
    // Reading mtd_states without a test relies on the caller having asked missile_tracking_active
    // first. A state without a text in the table draws nothing.
    const int state = control.mtd_states[0].state;
    if (state < 0 || state >= static_cast<int>(std::size(status_lock_keys)))
        return;
    if (state == 2) {
        if (hud_blink_phase != 0)
            status_text(text_lookup(status_lock_keys[state]), at.x, at.y, status_align_bottom_left, status_lock_colour);
    } else {
        status_text(text_lookup(status_lock_keys[state]), at.x, at.y, status_align_bottom_left, colour);
    }
}

}  // namespace

void missile_status_draw(int x, int y, int name_x, int name_y, int class_x, int class_y)
{
    // x is taken as it stands, while the other five coordinates are scaled to the screen here.
    const status_places at{x, hud_h(y), hud_w(name_x), hud_h(name_y), hud_w(class_x), hud_h(class_y)};
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    const char* mode = "NAV";
    if (control->weapons_armed != 0) {
        mode = "TAC";
        // The no-weapons text is considered only when no record is tracking, so the two never
        // overlap at the name position.
        if (missile_tracking_active())
            status_tracking(*control, at);
        else if (player_craft->weapons_empty(true, true))
            status_text(text_lookup("HUD_NO_WEAPONS"), at.name_x, at.name_y, status_align_bottom_right, hud_colour());
    }
    const ::objdef* const type = player_craft->type_record();
    // The rise is subtracted before scaling, so the gap above the lock state grows with the screen
    // height.
    if (type != nullptr && (type->flags & status_carrier_launched) != 0)
        status_text(mode, x, hud_h(y - status_mode_rise), status_align_bottom_left, hud_colour());
}

void rtm_filter_page_draw(int x, int y)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // Display mode 3 lists the craft classes; any other mode lists the object kinds.
    const bool classes = control->target_display_mode == 3;
    const status_filter_row* const first = classes ? std::begin(status_class_rows) : std::begin(status_kind_rows);
    const status_filter_row* const last = classes ? std::end(status_class_rows) : std::end(status_kind_rows);
    const uint32_t filter = static_cast<uint32_t>(control->rtm_filter);
    int row_y = y;
    for (const status_filter_row* row = first; row != last; ++row) {
        // One shared bit is enough to light a row: in the kinds table a filter of 0x24 lights
        // HUD_RTM_PERSONNEL (0x4) and HUD_RTM_CRAFT (0x20).
        const int colour = (filter & row->bits) != 0 ? status_filter_on : status_filter_off;
        hud_target().textPalette(text_lookup(row->key), x, row_y, 0, 0, static_cast<uint32_t>(colour), false);
        row_y += hud_h(12);
    }
}
