#include "hud/hud_draw.h"

#include "draw/hud_layout.h"
#include "menus/menu_service.h"
#include "mission/save_file_globals.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"

namespace {

// The layout while the HUD is switched off.
constexpr int menus_layout_hidden = 30;

}  // namespace

void hud_draw_menus()
{
    if (view_toggle != 0)
        hud_layout = menus_layout_hidden;
    if (last_hud_layout != hud_layout) {
        last_hud_layout = hud_layout;
        return;
    }
    if (player_craft != nullptr && player_craft->ai_state == AI_STATE_BEAM_UP)
        return;
    // The driver runs every frame, menus or not: it also shows the one-frame information panel.
    if (player_craft == nullptr || player_craft->fp_busy == 0)
        menus_update();
}
