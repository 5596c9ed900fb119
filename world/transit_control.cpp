/*
 * Hands the player from one craft slot to another. transit_take_control_slot checks the slot and
 * launches a craft still aboard, then transit_take_control sets the view, target and contacts for
 * whatever player_craft now names. The previous craft is noted before the switch, because the
 * second step compares old and new to decide whether daylight and textures need refreshing.
 */
#include "world/transit_control.h"

#include "core/palette.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/hud_layout.h"
#include "draw/scene_view.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/radar_selection.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/craft_transit.h"
#include "world/transit_craft.h"

namespace {

constexpr int transit_last_craft_slot = 48;

bool transit_atv_slot(int slot)
{
    return slot >= 33 && slot <= transit_last_craft_slot;
}

// Whether the slot may become player_craft; launches it when it is aboard.
bool transit_slot_available(craft_slot& craft, int slot)
{
    if (slot == 0)
        return craft.deploy_state != DEPLOY_STOWED;
    if (craft.deploy_state == DEPLOY_DEFECTED)
        return false;
    if (craft.deploy_state == DEPLOY_OUT)
        return true;
    // A craft in any other state can be had only from the command craft, and then transit_launch
    // decides.
    if (player_craft != &craft_slots[0] || slot < 1 || slot > transit_last_craft_slot)
        return false;
    return transit_launch(craft, &craft_slots[0], nullptr);
}

}  // namespace

void transit_take_control_slot(int slot)
{
    // Closes the map even when the slot is refused further down.
    map_region = nullptr;
    if (player_craft == nullptr || slot < 0 || slot > transit_last_craft_slot)
        return;
    craft_slot& craft = craft_slots[slot];
    if (craft.deploy_state == DEPLOY_POD)
        return;
    // Slots 33 to 48 cannot be taken while they are out in a region without a surface.
    if (transit_atv_slot(slot) && craft.deploy_state == DEPLOY_OUT && craft.region != nullptr &&
        craft.region->surface_kind == 0)
        return;
    dynamic* const previous = player_craft;
    const bool was_out = craft.deploy_state == DEPLOY_OUT || slot == 0;
    if (!transit_slot_available(craft, slot))
        return;
    // A craft that was just launched is not assigned here; player_craft stays as transit_launch
    // left it.
    if (was_out)
        player_craft = &craft;
    transit_take_control(previous, last_hud_layout);
}

void transit_take_control(const dynamic* previous, int previous_view)
{
    craft_control* const control = craft_control_of(player_craft);
    view_mode = transit_forward_view(control, true);
    external_view_on = 0;
    viewed_object = control != nullptr ? control->target : nullptr;
    contact_count = -1;
    radar_select_target(0);
    if (player_craft == previous && previous_view == view_mode)
        return;
    if (previous_view == view_mode_tactical_map)
        map_region = nullptr;
    daylight_level = -1;
    const ::region* const now = player_craft != nullptr ? player_craft->region : nullptr;
    const ::region* const before = previous != nullptr ? previous->region : nullptr;
    // Textures are kept when both regions have the same index or when either craft has none.
    if (now != nullptr && before != nullptr && now->index != before->index)
        planet_texture_cache_reset();
}
