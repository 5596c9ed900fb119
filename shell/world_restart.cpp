/*
 * Tears down the running world and builds the next one. restart() resets the globals while the old
 * world still stands, frees it through free_world(), prepares terrain and alliances, then loads
 * the campaign and debris scripts. A save file that loads supplies the rest; otherwise the
 * scenario start does, and both paths end in restart_finish(). The scripts have to be loaded after
 * free_world(), because it frees script and mission data.
 */
#include "shell/world_restart.h"

#include <cstdio>

#include "ai/on_foot_actions.h"
#include "computers/perscan.h"
#include "core/diagnostics.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/scene_view.h"
#include "mission/loadsave.h"
#include "mission/mission_file_campaign.h"
#include "mission/mission_file_debris.h"
#include "mission/mission_file_objects.h"
#include "mission/script_start_services.h"
#include "mission/script_strings.h"
#include "objects/craft_slots.h"
#include "objects/player_target.h"
#include "objects/player_views.h"
#include "render/gfx.h"
#include "scene/surface_scene.h"
#include "shell/world_restart_steps.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/visitors.h"
#include "terrain/planet_sphere.h"
#include "terrain/pte_interface.h"
#include "terrain/start_services.h"
#include "world/alliance.h"
#include "world/event_queue.h"
#include "world/nav_route.h"
#include "world/object_groups.h"
#include "world/region_load.h"
#include "world/tacops_state.h"

namespace {

constexpr int restart_missile_slots = 49;

void restart_reset_slot_controls()
{
    for (int i = 0; i < craft_slot_count; ++i) {
        craft_slot& slot = craft_slots[i];
        slot.reset();
        // A slot without states is only reset. Slot 0 has an array of mtd_states_command_craft
        // states, while the others have a single one.
        if (slot.mtd_states == nullptr)
            continue;
        const int count = i == 0 ? mtd_states_command_craft : 1;
        for (int k = 0; k < count; ++k)
            mtd_state_reset(slot.mtd_states[k]);
    }
}

// Every group goes, kept ones too: the next world loads what it needs.
void restart_flush_groups()
{
    for (object_group* group = group_newest; group != nullptr; group = group->older)
        group->flags &= static_cast<int16_t>(~OBJECT_GROUP_KEEP);
    // The call in the condition does the work and is repeated until it returns zero.
    while (flush_groups()) {
    }
}

void restart_unload_region_table()
{
    // The null test sits in the loop condition, so a missing table means no pass at all. The table
    // itself stays; its entries are only marked as unloaded.
    for (int i = 0; regions != nullptr && i < region_count; ++i) {
        regions[i].loaded = 0;
        regions[i].scene = nullptr;
        regions[i].generator_count = 0;
    }
}

void restart_free_missile_loads()
{
    for (int i = 0; i < restart_missile_slots; ++i) {
        delete[] craft_slots[i].missile_load;
        // The null pointer makes a second pass harmless, since delete[] on null does nothing.
        craft_slots[i].missile_load = nullptr;
    }
}

void restart_forget_views()
{
    // player_craft is not cleared with these, because a player record that names no craft type
    // keeps the craft it had.
    viewed_region = nullptr;
    viewed_object = nullptr;
    player_missile = nullptr;
    player_target = nullptr;
    fp_use_target = nullptr;
    external_view_mode = 1;
    script_start_point_clear();
}

void restart_set_loading(bool on)
{
    if (renderer != nullptr)
        renderer->setLoading(on);
}

}  // namespace

void free_world()
{
    restart_log(1, "Initialise message queue\n");
    comm_messages_flush();
    restart_reset_slot_controls();
    events_free(&minute_events);
    events_free(&ms_events);
    restart_log(1, "Flushing regions\n");
    free_regions();
    restart_log(1, "Freeing visitor list\n");
    visitor_lists_free();
    restart_log(1, "Flushing groups\n");
    restart_flush_groups();
    restart_unload_region_table();
    pte_reset();
    perscan_sections_init();
    hud_route_reset();
    script_strings_free();
    script_campaign_free();
    mission_scripts_free();
    restart_free_missile_loads();
    restart_forget_views();
    tacops_init();
}

void restart()
{
    // A world is built for a player record; without one the frame loop goes back to the menu.
    if (gamer == nullptr)
        return;
    // Reads the clock from the player record, so it has to follow the null test above.
    restart_reset_globals();
    if (debug_log != nullptr && debug_level > 0)
        std::fprintf(debug_log, "Entering restart() @ '%s'\n", gamer->dockLocation);
    restart_log(1, "Freeing heap\n");
    free_world();
    forget_surface_scene();
    restart_log(1, "pte_init()\n");
    pte_init();
    // Built here rather than at start-up, which the menu waits for, or at the first frame that
    // draws a planet, which would stall.
    planet_init();
    restart_log(1, "alliance_init()\n");
    alliance_init();
    restart_player_side();
    restart_set_loading(true);
    script_load_campaign();
    script_load_debris();
    loading_progress(0.0f, text_lookup("LOADING_KERNEL"), nullptr);
    // free_world() has already flushed once; this drops whatever was queued while the scripts
    // loaded.
    comm_messages_flush();
    if (load_player_sav() == 0)
        restart_scenario_start();
    restart_set_loading(false);
    restart_finish();
}
