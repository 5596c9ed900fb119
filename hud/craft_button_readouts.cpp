// The labels of the craft, crew and cargo hot buttons of the right column, the command button's
// label box, and the rows of status squares of the command craft's fighters and shuttles.
#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "core/asset_manager.h"
#include "core/object_types.h"
#include "core/command_switches.h"
#include "core/text_table.h"
#include "hud/hot_button_boxes.h"
#include "hud/hud_canvas.h"
#include "hud/hud_colour.h"
#include "hud/hud_helpers.h"
#include "hud/hud_panels.h"
#include "hud/page_support_craft.h"
#include "menus/hotbar.h"
#include "objects/craft_control.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"

namespace {

constexpr int32_t craft_buttons_type_flies = 0x20;
constexpr uint8_t craft_squares_fighters = 0x1;
constexpr uint8_t craft_squares_shuttles = 0x2;
constexpr int craft_squares_max = 15;
constexpr uint32_t craft_squares_alpha = 192;
constexpr int craft_buttons_align_centre = 9;

// What one row shows; false for an id without a label.
bool craft_button_label(int id, const char*& label, bool& unavailable)
{
    const AssetClass* const asset = player_asset_class();
    unavailable = false;
    switch (id) {
    case 35:
        label = "HUD_FIGHTERS";
        // A missing asset class counts like one without fighters: the button is still drawn and
        // labelled, but as unavailable.
        unavailable = asset == nullptr || asset->fighterClassCount() == 0;
        return true;
    case 36:
        label = "HUD_SHUTTLES";
        unavailable = asset == nullptr || asset->shuttleClassCount() == 0;
        return true;
    case 105:
        label = "HUD_VEHICLES";
        unavailable = asset == nullptr || asset->vehicleClassCount() == 0;
        return true;
    // The crew button opens the crew menu and the drone button the drones' options: each is
    // labelled for what it opens.
    case 106: label = "HUD_CREW"; return true;
    case 107: label = "HUD_DRONES"; return true;
    case 108:
        label = "HUD_CARGO";
        unavailable = !player_craft->slot_has_cargo_bay();
        return true;
    case 51:
    case 109: label = "HUD_COMMAND"; return true;
    case 174:
        label = "HUD_CHEATS";
        // The label is set either way; with cheats off the false result makes craft_button_draw
        // skip the whole button, box included.
        return cheats_enabled != 0;
    default: return false;
    }
}

// The player's object's label in a box left of the command button.
void craft_command_box(const hotbar_button& button, const hot_button_place& place)
{
    const int font = hot_button_readout_font();
    const char* const label = player_craft->label_text(true);
    // Measured in the font the label is drawn in, since the width sets both the box and the text's
    // centre. With x1 600 and width 40 the box runs from 557 to 597 with the text centred on 577,
    // and the connector bridges 598 to 600.
    const int width = hud_target().textWidth(font, label);
    hot_button_connector(button.x1 - 2, button.x1, place.mid_y);
    hot_button_box(button.x1 - 3 - width, button.y1, button.x1 - 3, button.height, false);
    hud_target().textPalette(label, hud_w(static_cast<float>(button.x1 - 3 - width / 2)), place.label_y,
        craft_buttons_align_centre, font, static_cast<uint32_t>(hud_colour()), false);
}

void craft_button_draw(const hotbar_button& button)
{
    const char* label = nullptr;
    bool unavailable = false;
    // Tested before anything is drawn, so an id without a label leaves no empty box.
    if (!craft_button_label(button.id, label, unavailable))
        return;
    const hot_button_place place = hot_button_place_of(button, false);
    hot_button_box(button.x1, button.y1, button.x2, button.height, unavailable);
    if ((button.id == 51 || button.id == 109) && hud_panel_requests[hud_request_command] != 0) {
        // The request is used up by the button that serves it, so the box lasts one frame unless
        // the request is set again.
        hud_panel_requests[hud_request_command] = 0;
        craft_command_box(button, place);
    }
    hot_button_label(place, text_lookup(label), unavailable);
}

// One row of numbered squares, right to left from x 572, coloured by each craft's status.
void craft_squares_row(int count, int first_slot, int y)
{
    hud_canvas& canvas = hud_target();
    int x = 582;
    // At most 15 squares are drawn, the last at x 432, however many craft the asset class has.
    for (int i = 0; i < std::min(count, craft_squares_max); ++i) {
        x -= 10;
        // Square i stands for slot first_slot + i, so a row relies on its craft having consecutive
        // slots.
        const int colour = craft_slot_colour(craft_slot_status(first_slot + i));
        // The palette colour's own alpha byte is masked out and replaced by 192; the shift binds
        // tighter than the bitwise or.
        const uint32_t argb = (base_palette_argb(colour) & 0x00FFFFFFu) | craft_squares_alpha << 24;
        canvas.fillRect(hud_w(static_cast<float>(x)), hud_h(static_cast<float>(y)), hud_w(static_cast<float>(x + 8)),
            hud_h(static_cast<float>(y + 8)), argb, false);
        char number[12];
        std::snprintf(number, sizeof number, "%d", i + 1);
        // The centre of the 8-unit square is at +4. The extra 1 is added after scaling, so it
        // stays one pixel at every resolution.
        canvas.textPalette(number, hud_w(static_cast<float>(x + 4)), hud_h(static_cast<float>(y + 4)) + 1,
            craft_buttons_align_centre, 2, 0, false);
    }
}

void craft_squares_draw(const craft_control& control)
{
    const AssetClass* const asset = player_asset_class();
    if (asset == nullptr)
        return;
    hud_target().textureMode(false);
    // Shuttles start at slot 17 and fighters at slot 1. With 15 squares at most, the fighter row
    // ends at slot 15 and cannot run into the shuttles' slots.
    if ((control.hud_options & craft_squares_shuttles) != 0)
        craft_squares_row(asset->shuttleClassCount(), 17, 276);
    if ((control.hud_options & craft_squares_fighters) != 0)
        craft_squares_row(asset->fighterClassCount(), 1, 294);
}

}  // namespace

void craft_button_readouts_draw()
{
    const craft_control* const control = craft_control_of(player_craft);
    const hotbar_button* button = hotbar_select_table();
    // Both pointers are used without further tests below, so this check must stay ahead of the
    // type test and the loop.
    if (control == nullptr || button == nullptr || player_craft->naval_view_active())
        return;
    const ::objdef* const type = player_craft->type_record();
    if (type == nullptr || (type->flags & craft_buttons_type_flies) == 0)
        return;
    // The table carries no count: an entry of kind hotbar_kind_end closes it, and that entry
    // itself is never drawn. Entries for other panels are passed over by their mask.
    for (; button->kind != hotbar_kind_end; ++button) {
        if ((button->mask & hotbar_mask_right_panel) != 0)
            craft_button_draw(*button);
    }
    // The squares depend on the command craft flag alone, not on which buttons the table holds.
    // Which of the two rows appear is then chosen by the bits of hud_options.
    if (control->is_command_craft != 0)
        craft_squares_draw(*control);
}
