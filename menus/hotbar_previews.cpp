/*
 * Shows what a hot button would do while the pointer rests on it, by drawing over its row or by
 * switching a display of the player's craft for the time being. hotbar_hover_info calls
 * hotbar_hover_preview and then asks for a HUD panel or the row's information. A preview writes
 * straight into craft_control, so the value it displaces is first kept in one of three saved
 * globals. hotbar_restore_previews puts such values back, while hotbar_keep_previews forgets them
 * and so makes the previewed state the lasting one.
 */
#include "menus/hotbar_previews.h"

#include <algorithm>
#include <cstdint>

#include "core/asset_manager.h"
#include "core/fixed_math.h"
#include "core/frame_clock.h"
#include "core/region_table.h"
#include "hud/display_frames.h"
#include "hud/hud_canvas.h"
#include "menus/hotbar.h"
#include "menus/hotbar_info.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "render/host_services.h"
#include "ship/gamer.h"
#include "world/contact_list.h"

// In all three, -1 means that no preview is running for that display; a value of 0 or more is the
// setting to go back to.
int hotbar_saved_target_mode = -1;
int hotbar_saved_second_page = -1;
int hotbar_saved_first_page = -1;

namespace {

constexpr uint32_t previews_highlight_argb = 0xFF007F00;
constexpr uint32_t previews_cross_argb = 0xFFFF0000;
constexpr uint32_t previews_tracked_smd_flag = 0x20000000;
constexpr int previews_scanner_page = 2;

int previews_w(int x)
{
    return fmuldiv(static_cast<float>(x), static_cast<float>(screen_width), 640.0f);
}

int previews_h(int y)
{
    return fmuldiv(static_cast<float>(y), static_cast<float>(screen_height), 480.0f);
}

bool previews_on_planet()
{
    return player_craft != nullptr && player_craft->region != nullptr && player_craft->region->surface_kind != 0;
}

// The asset class lists the craft type of rows 35, 36 and 37.
bool previews_lists_group(int id)
{
    // Called only for ids 35 to 37, so the default case stands for 37. Without an asset class no
    // group counts as listed, and the row gets no highlight.
    const AssetClass* const asset = player_asset_class();
    if (asset == nullptr)
        return false;
    switch (id) {
    case 35: return asset->fighterClassCount() != 0;
    case 36: return asset->shuttleClassCount() != 0;
    default: return asset->vehicleClassCount() != 0;
    }
}

void previews_highlight(const hotbar_button& row)
{
    if (row.id == 34 || ((row.id >= 35 && row.id <= 37) && !previews_lists_group(row.id)))
        return;
    hud_target().fillRect(previews_w(row.x1), previews_h(row.y1), previews_w(row.x2), previews_h(row.y1 + row.height),
        previews_highlight_argb, false);
}

// A hidden HUD panel the row belongs to shows while the pointer is on it.
void previews_reveal(const hotbar_button& row)
{
    const craft_control* const control = craft_control_of(player_craft);
    if (control == nullptr)
        return;
    // Bit 0x4 is stored inverted, the lower two are not. A hud_mode_b of 0 thus gives 4, meaning
    // only the third panel is showing, and a row naming panel 1 then raises its alert.
    const uint32_t panels = static_cast<uint32_t>(control->hud_mode_b ^ 0x4) & 0x7;
    const uint32_t named = row.mask & 0x7;
    // Nothing is raised when the row names no panel, or when at least one it names is already
    // showing.
    if (named == 0 || (named & panels) != 0)
        return;
    hud_alert_bits |= static_cast<int>(named);
    // Masks 1 and 2 map to timers 0 and 1 by subtraction; mask 4 needs its own branch to reach
    // timer 2.
    if (named == 1 || named == 2)
        hud_alert_timers[named - 1] = 750;
    else if (named == 4)
        hud_alert_timers[2] = 750;
}

// The selector's value cannot be shown here: a red cross over the row, blinking.
void previews_cross(const hotbar_button& row)
{
    // Drawing only in the phase where blink_on is zero is what makes the cross blink.
    if (blink_on != 0)
        return;
    const int width = row.x2 - row.x1;
    // The cross is a square centred in the row. A row 40 wide and 23 high gives a side of 20,
    // starting 10 in from the left and 1 down from the top.
    const int side = std::min(row.height - 3, width);
    const int left = row.x1 + (width - side) / 2;
    const int top = row.y1 + (row.height - side) / 2;
    hud_pen pen;
    pen.argb = previews_cross_argb;
    // The offset is added after scaling, so each stroke is three screen pixels wide at any
    // resolution.
    for (int d = -1; d <= 1; ++d) {
        hud_target().line(pen, previews_w(left) + d, previews_h(top), previews_w(left + side) + d, previews_h(top + side));
        hud_target().line(pen, previews_w(left + side) + d, previews_h(top), previews_w(left) + d, previews_h(top + side));
    }
}

void previews_show_target_mode(craft_control& control, int mode)
{
    // Only the first preview saves. Moving on to a neighbouring selector must not replace the
    // player's own setting with a previewed one; the two page functions below follow the same
    // rule.
    if (hotbar_saved_target_mode < 0)
        hotbar_saved_target_mode = control.target_display_mode;
    hotbar_set_target_mode(control, mode);
}

void previews_show_second_page(craft_control& control, int page)
{
    if (hotbar_saved_second_page < 0)
        hotbar_saved_second_page = control.mfd2_page;
    control.mfd2_page = static_cast<uint8_t>(page);
}

void previews_show_first_page(craft_control& control, int page)
{
    if (hotbar_saved_first_page < 0)
        hotbar_saved_first_page = control.mfd1_page;
    control.mfd1_page = static_cast<uint8_t>(page);
}

// A target selector: space targets only in space, air and ground targets only on a planet.
void previews_target_selector(craft_control& control, const hotbar_button& row)
{
    const bool space = row.kind == 14;
    if (row.kind == 17) {
        previews_show_target_mode(control, 3);
    } else if (space != previews_on_planet()) {
        previews_show_target_mode(control, space ? 2 : row.kind - 15);
    } else {
        // The general restore leaves this group's own display alone, so a mode previewed by a
        // neighbouring row has to be undone here before the cross is drawn.
        hotbar_restore_previews(hotbar_restore_target_mode);
        previews_cross(row);
    }
}

// Names the displays to put back when the pointer is on a row of this kind: all except the one the
// row itself previews. Leaving that one out avoids switching the target mode back and forth, which
// would discard the contact list each time.
int previews_restore_bits_for(int kind)
{
    if (kind >= 14 && kind <= 17)
        return hotbar_restore_second_page | hotbar_restore_first_page;
    if (kind >= 18 && kind <= 21)
        return hotbar_restore_target_mode | hotbar_restore_first_page;
    if (kind >= 22 && kind <= 29)
        return hotbar_restore_second_page | hotbar_restore_target_mode;
    return hotbar_restore_all;
}

// The display under the pointer is outlined in white over its own frame.
void previews_panel_frame(int kind)
{
    constexpr int white = 255;
    switch (kind) {
    case hotbar_kind_navigation_panel: mfd2_frame_draw(white, white, white, 0); break;
    case hotbar_kind_target_panel: mfd3_frame_draw(white, white, white, 0); break;
    default: mfd1_frame_draw(white, white, white, 0); break;
    }
}

void previews_request(int index)
{
    hud_panel_requests[index] = 1;
}

}  // namespace

void hotbar_hover_preview(const hotbar_button& row)
{
    // Runs before any new preview and for every kind of row, so a plain row ends all previews left
    // by the rows before it.
    hotbar_restore_previews(previews_restore_bits_for(row.kind));
    craft_control* const control = craft_control_of(player_craft);
    // Highlights and panel frames come ahead of the null test because they can be drawn without a
    // craft control; the selectors after it write into one.
    if (row.kind == hotbar_kind_plain || (row.kind >= hotbar_kind_mount && row.kind <= hotbar_kind_probe_lamp)) {
        previews_highlight(row);
        previews_reveal(row);
    } else if (row.kind >= hotbar_kind_navigation_panel && row.kind <= hotbar_kind_video_panel) {
        previews_panel_frame(row.kind);
    } else if (control == nullptr) {
        return;
    } else if (row.kind >= 14 && row.kind <= 17) {
        previews_target_selector(*control, row);
    } else if (row.kind >= 18 && row.kind <= 21) {
        // The last two pages are swapped against the row order: kind 20 shows page 3 and kind 21
        // page 2.
        constexpr int pages[] = {0, 1, 3, 2};
        previews_show_second_page(*control, pages[row.kind - 18]);
    } else if (row.kind >= 22 && row.kind <= 29) {
        // Kind 24 is page 2, the only one of the eight with a condition: the tracked object must
        // carry the flag that hotbar_tracked_allows_smd tests. Otherwise the page goes back to the
        // saved one and the row is crossed out.
        if (row.kind - 22 != previews_scanner_page || hotbar_tracked_allows_smd()) {
            previews_show_first_page(*control, row.kind - 22);
        } else {
            hotbar_restore_previews(hotbar_restore_first_page);
            previews_cross(row);
        }
    }
}

void hotbar_hover_info(const hotbar_button& row)
{
    // The preview comes first for every row; the ids below then request one HUD panel each, and
    // the rest go to the information text.
    hotbar_hover_preview(row);
    switch (row.id) {
    case 39: previews_request(hud_request_reactor); break;
    case 41: previews_request(hud_request_shield); break;
    case 44: previews_request(hud_request_engine); break;
    case 45: previews_request(hud_request_guns); break;
    case 46: previews_request(hud_request_turrets); break;
    case 103: previews_request(hud_request_cloak); break;
    case 109: previews_request(hud_request_command); break;
    default: hotbar_row_information(row); break;
    }
}

void hotbar_restore_previews(int bits)
{
    craft_control* const control = craft_control_of(player_craft);
    // Without a craft control the saved values are kept, not dropped.
    if (control == nullptr)
        return;
    // Each value is put back once and its slot reset to -1, so calling this again with the same
    // bits changes nothing. A bit with no running preview is ignored.
    if ((bits & hotbar_restore_second_page) != 0 && hotbar_saved_second_page >= 0) {
        control->mfd2_page = static_cast<uint8_t>(hotbar_saved_second_page);
        hotbar_saved_second_page = -1;
    }
    if ((bits & hotbar_restore_target_mode) != 0 && hotbar_saved_target_mode >= 0) {
        hotbar_set_target_mode(*control, hotbar_saved_target_mode);
        hotbar_saved_target_mode = -1;
    }
    if ((bits & hotbar_restore_first_page) != 0 && hotbar_saved_first_page >= 0) {
        control->mfd1_page = static_cast<uint8_t>(hotbar_saved_first_page);
        hotbar_saved_first_page = -1;
    }
}

void hotbar_set_target_mode(craft_control& control, int mode)
{
    const auto value = static_cast<uint8_t>(mode);
    // An unchanged mode returns early, so hovering on the same row does not force the contact list
    // to be rebuilt over and over.
    if (control.target_display_mode == value)
        return;
    control.target_display_mode = value;
    // The contact list filters by the mode: rebuild it.
    contact_count = -1;
}

void hotbar_keep_previews()
{
    // Nothing in the craft control is touched; with the slots at -1 a later restore has nothing to
    // undo, and the next preview saves the present settings afresh.
    hotbar_saved_target_mode = hotbar_saved_second_page = hotbar_saved_first_page = -1;
}

bool hotbar_tracked_allows_smd()
{
    const craft_control* const control = craft_control_of(player_craft);
    // No craft control or no target counts as not allowed.
    return control != nullptr && control->target != nullptr &&
           (static_cast<uint32_t>(control->target->flags) & previews_tracked_smd_flag) != 0;
}
