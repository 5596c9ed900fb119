/*
 * Supplies the stages of a restart that new and restored worlds share, and the debug log lines
 * that trace them. The globals are reset first, from a player record that has to exist, since it
 * is read without a test. The player's side is set before the scripts load. restart_finish() has
 * to come last, because it derives the craft kind and the palette from player_craft, which the
 * save file or the scenario start may have changed.
 */
#include "shell/world_restart_steps.h"

#include <strings.h>

#include <cstdio>

#include "computers/perscan.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/palette.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/camera_view.h"
#include "draw/hud_layout.h"
#include "draw/scene_view.h"
#include "hud/object_markers.h"
#include "mission/save_file_globals.h"
#include "model/dv_model.h"
#include "objects/craft_slots.h"
#include "objects/guided_munitions.h"
#include "objects/scoring.h"
#include "render/gfx.h"
#include "scene/scene_switches.h"
#include "shell/frame_loop.h"
#include "shell/player_start.h"
#include "shell/world_restart.h"
#include "ship/gamer.h"
#include "terrain/terrain_frame.h"
#include "world/caste_picks.h"
#include "world/contact_list.h"
#include "world/probes.h"
#include "world/waypoint_actions.h"
#include "world/wings.h"

namespace {

constexpr int restart_fog_linear = 3;
constexpr int restart_first_minute_ms = 30000;
constexpr int restart_player_changed = 0x2000;
constexpr int restart_missile_load_slots = 49;

// The asset model's textures are made now rather than in the first frames of flight.
void restart_precache_asset_model()
{
    // "NONE" in upper or lower case stands for no model, so nothing is made.
    if (strcasecmp(gamer->assetModel, "NONE") == 0)
        return;
    // The model object lives only for this call; it is built just to have its textures made.
    dvModel model(gamer->assetModel, nullptr, false);
    model.restoreTextures();
}

void restart_player_craft_kind()
{
    if (player_craft == nullptr)
        return;
    // Splits the flat slot number into a kind and an index within that kind, so the record matches
    // the craft now flown.
    gamer->craftType = craft_slot_kind(player_craft->slot);
    gamer->craftIndex = static_cast<int16_t>(craft_slot_index_in_kind(player_craft->slot));
}

void restart_palette()
{
    restart_log(1, "Initialise palette\n");
    const region* const where = player_craft != nullptr ? player_craft->region : nullptr;
    palette_load(where != nullptr ? where->surface_kind : 0);
    palette_load(0);
}

void restart_missile_loads()
{
    for (int i = 0; i < restart_missile_load_slots; ++i) {
        // Slots in another deploy state get no load here. free_world() frees the loads of the same
        // 49 slots, so the two counts have to stay equal.
        if (craft_slots[i].deploy_state == 1)
            craft_slots[i].build_missile_load();
    }
}

}  // namespace

void restart_log(int above_level, const char* line)
{
    // The comparison is strict: a threshold of 1 needs debug level 2 or more, while -1 already
    // prints at level 0.
    if (debug_log != nullptr && debug_level > above_level)
        std::fputs(line, debug_log);
}

void restart_reset_globals()
{
    settle_factor = 0.0f;
    // Every restart replays the same random sequence.
    game_srand(0);
    crash_violation_pending = 0;
    player_score = 0;
    frame_state_bits = 0;
    game_ms = 0;
    perscan_open = 0;
    start_at_sea_level = 0;
    // A pad found in the last game must not put every later surface start on the ground.
    start_on_pad = 0;
    // Nor do the player's settings of the last game carry into the next.
    time_of_day_offset = 0;
    map_zoom_level = map_zoom_level_start;
    fleet_command_level = 0;
    full_light_toggle = 0;
    game_minute = static_cast<int>(gamer->getClock());
}

void restart_player_side()
{
    player_race = race_pick(static_cast<uint16_t>(gamer->race));
    player_caste = caste_pick(static_cast<uint16_t>(gamer->caste));
    // Slots 0 and 1 are the command craft and the fighter a scenario can give the player.
    for (const int slot : {0, 1}) {
        craft_slots[slot].race = player_race;
        craft_slots[slot].side = player_caste;
    }
    contact_count = -1;
    last_hud_layout = -1;
    autogen = 1;
    external_view_on = 0;
    viewed_object = nullptr;
}

void restart_finish()
{
    if (renderer != nullptr)
        renderer->setFog(restart_fog_linear, 0.0f, 0.0f, 0.0f, 0, true);
    minute_ms_left = restart_first_minute_ms;
    // Clears one bit and keeps the launch request: 0x2002 becomes 0x0002.
    config_mgr.setExitOption(config_mgr.getExitOption() & ~restart_player_changed);
    // Only a state of 0 is raised, so a craft already in another state keeps it.
    if (craft_control* const control = craft_control_of(player_craft); control != nullptr && control->deploy_state == 0)
        control->deploy_state = 1;
    restart_player_craft_kind();
    restart_log(1, "Reset planets\n");
    planet_texture_cache_reset();
    restart_palette();
    probes_reset();
    restart_missile_loads();
    loading_progress(1.0f, text_lookup("PRECACHE_FINISH"), text_lookup("LOADING_COMPLETED"));
    restart_precache_asset_model();
    // The loader threads start only once the precaching above is done.
    if (renderer != nullptr)
        renderer->startLoaderThreads(nullptr, true);
    restart_log(1, "Leaving restart()\n");
    waypoint_action_lists_init();
}
