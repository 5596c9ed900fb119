/*
 * Fills the function pointers and hook tables through which lower code reaches the window, input,
 * menus, effects and shutdown. link_lower_layers is one run of assignments that has to come before
 * any hook is used. The small functions ahead of it adapt a service where it needs a null test, a
 * fixed order of calls or several globals gathered into one value. The hooks hold addresses or
 * lambdas without captures, so they see the state at the moment of the call and not at the time of
 * linking.
 */
#include "shell/layer_links.h"

#include <thread>

#include "ai/fp_input.h"
#include "core/diagnostics.h"
#include "core/palette.h"
#include "draw/sky_box.h"
#include "effects/effects_manager.h"
#include "effects/particle_system_list.h"
#include "frontend/restore_screen.h"
#include "frontend/ui_host.h"
#include "hud/cockpit_zoom.h"
#include "hud/crosshairs.h"
#include "hud/hud_input.h"
#include "menus/menu_links.h"
#include "menus/popup_menu.h"
#include "menus/portal_menu.h"
#include "menus/station_menu.h"
#include "mission/save_restore_progress.h"
#include "model/model_file.h"
#include "model/skin_effect.h"
#include "objects/sound_source_links.h"
#include "platform/sys/timer.h"
#include "render/host_services.h"
#include "render/shader_mgr.h"
#include "scene/picture_viewer.h"
#include "shell/controller_input.h"
#include "shell/elapse_tick.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "shell/game_main.h"
#include "shell/key_input.h"
#include "shell/player_start.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "terrain/grass_device.h"
#include "terrain/pte_interface.h"
#include "world/on_foot_uses.h"
#include "world/tacops_state.h"
#include "world/transit_relocation.h"

namespace {

// Set by link_lower_layers. Until then it is the default id, which equals that of no running
// thread, so fatal_game_shutdown would leave the graphics alone.
std::thread::id main_thread;

void release_particle_devices()
{
    // A device release can come while there is no particle list, and then there is nothing to let
    // go.
    if (particle_list != nullptr)
        particle_list->releaseDeviceResources();
}

// The terrain engine makes its trees and clouds when it starts: before that, or once it has
// stopped, a device reset has none of them to make again.
void restore_terrain_devices()
{
    if (pte_running != 0)
        grass_restore_device_objects();
}

// A fatal end shuts the game down as a quit does. The loader threads cannot be stopped from one
// of themselves (an allocation failure while a model is read), so the graphics then stay.
void fatal_game_shutdown()
{
    // Only the first call of this does anything, so a fatal error after a normal shutdown does not
    // free the game twice.
    game_shutdown();
    if (std::this_thread::get_id() == main_thread)
        shutdown_graphics();
}

UiWindowState front_end_window_state()
{
    // The values are matched to the fields of UiWindowState by position, so a change of order
    // there has to be repeated here.
    return {mouse_x, mouse_y, mouse_buttons, backbuffer_offset_x, backbuffer_offset_y,
        platform::is_active_window(window_handle)};
}

void flush_window_keys()
{
    // Equal indices mean an empty ring. Codes waiting from push_command_key are in another queue
    // and stay.
    window_key_ring.read = window_key_ring.write = 0;
}

void front_end_screenshot()
{
    // The request has to come first, since the second call serves what was requested.
    request_screenshot();
    take_requested_screenshot();
}

void skin_release_devices()
{
    SkinEffect::instance()->release();
}

// Released first, so that a rebuild without a loss before it does not leak the program.
void skin_rebuild()
{
    SkinEffect::instance()->release();
    SkinEffect::instance()->init();
}

}  // namespace

void link_lower_layers()
{
    // The calling thread becomes the one allowed to shut the graphics down, so this function must
    // run on the main thread.
    main_thread = std::this_thread::get_id();
    fatal_shutdown = fatal_game_shutdown;
    hud_key_held = key_down;
    picture_viewer_read_key = read_command_key;
    menu_push_command_key = push_command_key;
    // The mouse variables go in by address and the menu test as a lambda, so each read gets the
    // present value. The fields are filled by position.
    fp_input = {key_down, &mouse_x, &mouse_y, &mouse_buttons, sync_system_cursor, [] { return open_menus != nullptr; },
                &view_zoom, &fp_free_look, &mouse_invert_y};
    portal_menu_opener = portal_menu_open;
    station_menu_opener = station_menu_open_alone;
    station_menu_pointer_home = [] {
        // Only the horizontal position is centred, 640 on a screen 1280 wide; mouse_y keeps its
        // value. The system cursor is synchronised after the change so that it follows.
        mouse_x = screen_width / 2;
        sync_system_cursor();
    };
    save_restore_screen_hook = save_restore_screen;
    palette_daylight_region = tacops_daylight_region;
    relocation_place_craft = place_player_at_start;
    link_sound_sources();
    // The whole table is replaced: a member not named here is reset to its default, even if it was
    // set earlier.
    host_services = {
        .pump_messages = pump_messages,
        .present_frame = present_frame,
        .release_particle_devices = release_particle_devices,
        .release_grass_devices = grass_release_device_objects,
        .restore_grass_devices = restore_terrain_devices,
        .read_model_file = model_read_file,
        .free_model = model_free,
    };
    ui_host = {
        .window_state = front_end_window_state,
        .key_held = platform::key_held,
        .next_key = next_window_key,
        .flush_keys = flush_window_keys,
        .clock_ms = platform::system_time_ms,
        .sleep_ms = platform::sleep_ms,
        .game_tick = run_twelve_second_tick,
        .save_screenshot = front_end_screenshot,
    };
    // Set one by one, so other members of shader_mgr_hooks keep what they hold. The lambdas supply
    // the effects_manager object that a plain function pointer cannot carry.
    shader_mgr_hooks.effects_current_program = [] { return effects_manager.currentProgram(); };
    shader_mgr_hooks.effects_queue_model = [](void* model, const dvMatrix& matrix) {
        effects_manager.queueModel(model, matrix);
    };
    shader_mgr_hooks.effects_load_resources = [] { effects_manager.loadResources(); };
    shader_mgr_hooks.effects_release_devices = [] { effects_manager.releaseDeviceObjects(); };
    shader_mgr_hooks.effects_reload_devices = [] { effects_manager.reloadDeviceObjects(); };
    shader_mgr_hooks.skin_release_devices = skin_release_devices;
    shader_mgr_hooks.skin_rebuild = skin_rebuild;
    shader_mgr_hooks.effects_screen_program = [] { return effects_manager.screenProgram; };
    shader_mgr_hooks.effects_screen_target = [] { return static_cast<int>(effects_manager.screenTarget); };
    // Read anew at each call, so a program replaced by a later reload is picked up.
    sky_program_hook = [] { return effects_manager.skyProgram; };
}
