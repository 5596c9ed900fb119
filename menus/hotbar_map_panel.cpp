#include "menus/hotbar_map_panel.h"

#include <cstdint>

#include "core/region_table.h"
#include "mission/save_file_globals.h"
#include "objects/dynamic.h"
#include "world/command_state.h"
#include "world/tacops_state.h"

namespace {

constexpr int32_t panel_track_video = 0x40;
constexpr int32_t panel_track_video_wide = 0x400;
constexpr int32_t panel_grid = 0x8;
constexpr int32_t panel_main_page = 1;

// Opens the page, or goes back to the main page when it is open already.
void panel_toggle_page(int32_t page)
{
    tacops_panel_page = tacops_panel_page == page ? panel_main_page : page;
}

// Video off, then the object's video, then with the wide view, then off again.
void panel_cycle_track_video()
{
    const int32_t both = panel_track_video | panel_track_video_wide;
    const int32_t bits = tacops_flags & both;
    tacops_flags &= ~both;
    if (bits == 0)
        tacops_flags |= panel_track_video;
    else if (bits == panel_track_video)
        tacops_flags |= both;
}

// From a planet surface other than the player's own region the map climbs to its parent; else
// the map closes.
void panel_exit()
{
    region* const shown = map_region;
    const bool own = player_craft != nullptr && shown == player_craft->region;
    if (shown == nullptr || shown->surface_kind == 0 || own || shown->parent == nullptr) {
        tacops_exit_request = 1;
        return;
    }
    map_region = shown->parent;
    tacops_reset(1);
}

}  // namespace

bool hotbar_map_panel_click(int id)
{
    switch (id) {
    case 1: tacops_panel_page = tacops_panel_page != panel_main_page ? panel_main_page : 0; return true;
    case 2: panel_cycle_track_video(); return true;
    case 3: tacops_flags ^= panel_grid; return true;
    // The hold sets the count outright, over any count the open menus hold.
    case 4: pause_count = pause_count == 0 ? 1 : 0; return true;
    case 10: panel_exit(); return true;
    case 14: panel_toggle_page(2); return true;
    case 15: panel_toggle_page(3); return true;
    case 16: panel_toggle_page(4); return true;
    case 19:
    case 30:
    case 31: return true;
    default: return false;
    }
}
