/*
 * Runs the player's on-foot uses: each switches to the forward view if needed and then calls a
 * menu opener through a function pointer. The pointers start null, and a use without an opener
 * simply opens nothing.
 */
#include "world/on_foot_uses.h"

#include "core/recorded_calls.h"
#include "draw/camera_view.h"
#include "objects/craft_slots.h"
#include "objects/view_selection.h"
#include "sound/frame_sound.h"

void (*station_menu_opener)() = nullptr;
void (*portal_menu_opener)() = nullptr;

namespace {

constexpr int uses_forward_view = 1;

// The menus are used from the forward on-foot view.
void uses_forward()
{
    if (view_mode != view_mode_on_foot)
        select_view(uses_forward_view);
}

}  // namespace

void transit_station_use()
{
    // Played before the opener is checked, so it is heard even without a menu.
    play_sound("USE_STATION.WAV", nullptr, player_craft, 0.0f, 1.0f, 0.0f);
    if (station_menu_opener != nullptr)
        station_menu_opener();
}

void fp_station_use()
{
    uses_forward();
    transit_station_use();
}

void fp_portal_use()
{
    uses_forward();
    if (portal_menu_opener != nullptr)
        portal_menu_opener();
}
