/*
 * Runs the active screen outside flight and turns its outcome into a frame exit code.
 * frontend_enter notes a screen change, lets run_active_screen pick the page, the options screen
 * or the pending flight requests, and then reads active_screen again, because pages pass on their
 * choice through that global. Settings are noted before and after a page, so sound, controls and
 * window are redone only where a difference calls for it. last_screen and entering_flight carry
 * the state between calls, so that flight is prepared once per return to it. Saving the profile,
 * routing and dropping cargo complete the handover.
 */
#include "shell/front_switch.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string>

#include "ai/cargo_manifest.h"
#include "computers/route_request.h"
#include "computers/tacops.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/item_defs.h"
#include "core/palette.h"
#include "core/random.h"
#include "core/region_table.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/hud_layout.h"
#include "draw/texture_tree.h"
#include "frontend/screen_dispatch.h"
#include "frontend/ui_dropdown.h"
#include "mission/loadsave.h"
#include "objects/craft_loop_sounds.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "objects/launch_kinds.h"
#include "platform/gpu/device.h"
#include "render/gfx.h"
#include "render/gfx_d3d.h"
#include "render/host_services.h"
#include "shell/controller_input.h"
#include "shell/elapse_tick.h"
#include "shell/entry.h"
#include "shell/frame_loop.h"
#include "shell/graphics_start.h"
#include "shell/key_input.h"
#include "shell/sound_settings.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "ship/gamer.h"
#include "ship/profile_file.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"
#include "terrain/terrain_frame.h"
#include "world/clock_texts.h"
#include "world/probes.h"
#include "world/region_names.h"
#include "world/route_plot.h"

namespace {

// These two values must stay equal to frames_quit and frames_main_menu, since the top loop
// compares the frame loop's result with those.
constexpr int exit_code_quit = 1;
constexpr int exit_code_main_menu = 2;

constexpr int exit_option_player_changed = 0x2000;

// The screen shown by the previous entry: a change marks a screen change, and a page that ends
// the game hands the screen back to it.
int last_screen = screen_flight;
// Set at a screen change until the flight screen has been prepared again.
int entering_flight = 0;

// Gives the pages direct access to the exit code and the reason text. A page that writes
// frame_exit_code ends the game through the last return of frontend_enter. sizeof yields the full
// 68 bytes because screen_reason is declared as an array with its size.
void link_front_end()
{
    front_end_links = {&frame_exit_code, screen_reason, sizeof screen_reason};
}

// The pages draw into the virtual back buffer, which keeps what they drew between frames; true
// when this opened the scene.
bool begin_page_drawing()
{
    // False has two meanings here, no renderer or a scene already open; in both cases
    // end_page_drawing must not end a scene.
    if (renderer == nullptr)
        return false;
    make_virtual_backbuffer();
    use_virtual_backbuffer = 1;
    renderer->setRenderTargetTexture(virtual_backbuffer, true);
    renderer->clear(platform::gpu::clear_target);
    if (renderer->inScene())
        return false;
    renderer->beginScene();
    return true;
}

// Undoes begin_page_drawing. The render target and the flag are put back even when the scene
// belongs to someone else, since begin_page_drawing redirected them before it looked at the scene.
void end_page_drawing(bool opened_scene)
{
    if (renderer == nullptr)
        return;
    if (opened_scene)
        renderer->endScene();
    renderer->restoreRenderTarget();
    use_virtual_backbuffer = 0;
}

void wait_for_buttons_up()
{
    // Messages are pumped while waiting so that the release of the button can arrive. The click
    // that closed a page is thus over before anything after it runs.
    while (mouse_buttons != 0)
        pump_messages();
}

// The sound and control settings a front-end screen may change; a change of either group
// restarts what it drives.
struct FrontEndSettings {
    SoundSettings sound;
    int controller;
    int hat_mode;
    int throttle;
    int invert_y;

    static FrontEndSettings noted()
    {
        // The values follow the order of the fields. A new control setting has to be added here
        // and in controls_differ, or a change to it goes unnoticed.
        return {SoundSettings::noted(), config_mgr.getController(), config_mgr.getPrimaryHatMode(),
            config_mgr.getThrottle(), config_mgr.getMouseInvertY()};
    }
    bool sound_differs(const FrontEndSettings& other) const { return sound != other.sound; }
    bool controls_differ(const FrontEndSettings& other) const
    {
        return controller != other.controller || hat_mode != other.hat_mode || throttle != other.throttle ||
               invert_y != other.invert_y;
    }
};

// A text setting, "" when the store has no such setting.
const char* setting_text(const char* text)
{
    // A std::string must not be built from a null pointer, and sscanf must not read one.
    return text != nullptr ? text : "";
}

// The video settings the options screen re-applies by resetting the device.
struct VideoSettings {
    // Held as copies, so the values noted earlier stay as they were when the settings change.
    std::string resolution;
    std::string full_screen_aa;
    bool hdr_lighting;
    float gamma;

    static VideoSettings noted()
    {
        return {setting_text(config_mgr.getResolution()), setting_text(config_mgr.getFullScreenAA()),
            config_mgr.getHDRLighting(), gamma_value(config_mgr.getGamma())};
    }
    // Gamma is left out on purpose of this test: options_screen passes a gamma change to
    // apply_display_settings, which needs no window resize.
    bool resizes_from(const VideoSettings& other) const
    {
        return resolution != other.resolution || full_screen_aa != other.full_screen_aa ||
               hdr_lighting != other.hdr_lighting;
    }
};

bool is_front_end_screen(int screen)
{
    // A number missing from this list is not sent to front_end_enter; run_active_screen treats it
    // as flight, quit, configuration or, failing those, as a reason to quit.
    static constexpr int front_end_screens[] = {1, 2, 4, 5, 6, 8, 9, 10, 11, 13, 17, 18, 19, 25, 26, 27};
    return std::find(std::begin(front_end_screens), std::end(front_end_screens), screen) != std::end(front_end_screens);
}

// The menus and the comm link opened for a reason other than a court-martial notice go quiet.
bool silences_sound(int screen)
{
    if (screen == 1 || screen == 2 || screen == 5 || screen == 6)
        return true;
    // With the comm link active, a reason of "K" silences the sound, while "M" or an empty reason
    // leaves it playing.
    return screen == screen_comm_link && screen_reason[0] != '\0' && std::strcmp(screen_reason, "M") != 0;
}

// A "Resolution" setting that differs from the screen resizes the window to it.
void apply_resolution_setting()
{
    int width = 0;
    int height = 0;
    // Both numbers must be read, so an empty or half-written setting changes nothing. "1024x768"
    // on a 640 by 480 screen resizes; once the sizes agree, later pages pass without another
    // resize.
    if (std::sscanf(setting_text(config_mgr.getResolution()), "%dx%d", &width, &height) == 2 &&
        (width != screen_width || height != screen_height))
        WindowResize(width, height);
}

void run_front_end_screen()
{
    ui_lock_screen_menu(0);
    flush_command_keys();
    const FrontEndSettings before = FrontEndSettings::noted();
    const bool opened_scene = begin_page_drawing();
    set_cursor_visible(1);
    // The page may change active_screen, the settings and the requests handled below, so
    // everything after this call works from their new values.
    front_end_enter(active_screen);
    end_page_drawing(opened_scene);
    keyboard_open();
    const FrontEndSettings after = FrontEndSettings::noted();
    if (after.sound_differs(before))
        restart_sound();
    if (after.controls_differ(before))
        control_open();
    apply_resolution_setting();
    wait_for_buttons_up();
    apply_route_request();
    drop_cargo_pod();
}

void run_active_screen()
{
    if (is_front_end_screen(active_screen)) {
        run_front_end_screen();
    } else if (active_screen == screen_flight) {
        apply_route_request();
        drop_cargo_pod();
    } else if (active_screen == screen_quit) {
        // Set before the call, because options_screen puts back the active screen it found. The
        // roster is therefore the next screen, and this pass does not end the game.
        active_screen = screen_roster;
        options_screen(true);
    } else if (active_screen == screen_configuration) {
        options_screen(true);
    } else {
        // An unknown screen ends the game: frontend_enter finds screen_quit right after this and
        // returns 1.
        active_screen = screen_quit;
    }
}

// Another profile was chosen in the front end: the old world is saved and the frame loop
// rebuilds the world from the new one.
void take_player_change()
{
    const int exit_option = config_mgr.getExitOption();
    if ((exit_option & exit_option_player_changed) == 0)
        return;
    // Only the one bit is cleared, so 0x2003 becomes 0x0003. This comes before the save below, so
    // the stored configuration does not announce the same change again.
    config_mgr.setExitOption(exit_option & ~exit_option_player_changed);
    if (debug_log != nullptr && debug_level > 0)
        std::fprintf(debug_log, "PLAYER CHANGED TO %d\n", config_mgr.getPlayerProfile());
    config_mgr.save();
    write_player_sav();
    // Must follow write_player_sav. The value -1 lies outside 0 to profile_last, so profile_save
    // also stops storing a location until a profile is loaded.
    loaded_profile_slot = -1;
}

void prepare_flight_screen()
{
    texture_tree_free();
    if (debug_log != nullptr && debug_level > 0) {
        std::fprintf(debug_log, "Exit_option is %d\n", config_mgr.getExitOption());
        std::fprintf(debug_log, "Active Screen is %d\n", active_screen);
        std::fprintf(debug_log, "Return Screen is %d\n", return_screen);
    }
    entering_flight = 0;
    screen_flash_ms = 0;
    clear_screen();
    if (view_mode == view_mode_tactical_map)
        tacops_center_on_cursor();
    // Without this, the next entry with flight active would count as a screen change and prepare
    // flight again.
    last_screen = screen_flight;
    probes_reset();
    // The bound is inclusive: 49 slots, of which only those with deploy_state 1 get their missiles
    // built.
    for (int slot = 0; slot <= 48; ++slot) {
        if (craft_slots[slot].deploy_state == 1)
            craft_slots[slot].build_missile_load();
    }
}

}  // namespace

bool profile_save(int run_tick)
{
    // Having nothing to save counts as success; a false here would make save_game keep the working
    // files and report a failure.
    if (gamer == nullptr || gamer->gameMode == game_mode_instant_action || gamer->instantAction != 0)
        return true;
    if (loaded_profile_slot >= 0 && loaded_profile_slot <= profile_last)
        store_location_name();
    if (run_tick != 0)
        run_twelve_second_tick();
    return_screen = active_screen;
    const int profile = config_mgr.getPlayerProfile();
    bool saved = true;
    if (profile <= profile_last) {
        char entry[40];
        std::snprintf(entry, sizeof entry, "Save Game Profile %d", profile);
        gamer->captainsLogEntry("System: ", entry);
        // Only 1 means written, unlike loadCurrentProfile, where 0 is success. The log entry above
        // is added first so that the saved record contains it.
        saved = gamer->saveCurrentProfile() == 1;
        if (debug_log != nullptr && debug_level > 0)
            std::fprintf(debug_log, "Player profile %d %s status(%d) \n", profile, saved ? "saved" : "not saved,",
                gamer->status);
    }
    if (debug_log != nullptr && debug_level > 0)
        std::fprintf(debug_log, "Writing trconfig.ini with index %d\n", profile);
    // The configuration is written even when the profile failed or its number is above
    // profile_last; the result reports the profile alone.
    config_mgr.save();
    return saved;
}

void store_location_name()
{
    // Without a craft or a region the record keeps the location it had.
    const ::region* const where = player_craft != nullptr ? player_craft->region : nullptr;
    if (gamer == nullptr || where == nullptr)
        return;
    gamer->setCurrentLocation(region_location_name(*where));
}

int frontend_enter()
{
    link_front_end();
    store_location_name();
    if (active_screen != last_screen) {
        if (debug_log != nullptr && debug_level > 0)
            std::fprintf(debug_log, "Initializing frontend with %d\n", active_screen);
        if (silences_sound(active_screen))
            sound_mute_all();
        // Noted before the page runs, so it names the page itself and not the screen that page
        // chooses next.
        last_screen = active_screen;
        entering_flight = 1;
    }
    run_active_screen();
    take_player_change();
    last_hud_layout = -1;
    // Tested after the page has run, so a page that chooses flight has it prepared within the same
    // call.
    if (active_screen == screen_flight && entering_flight != 0)
        prepare_flight_screen();
    if (active_screen == screen_quit || active_screen == screen_exit) {
        const int code = active_screen == screen_quit ? exit_code_quit : exit_code_main_menu;
        // If page 5 chose screen_quit, active_screen goes back to 5 and the caller gets 1. The
        // quit marker thus does not remain as the active screen.
        active_screen = last_screen;
        return code;
    }
    return frame_exit_code;
}

void options_screen(bool from_game)
{
    (void)from_game;
    link_front_end();
    config_mgr.save();
    flush_command_keys();
    const FrontEndSettings before = FrontEndSettings::noted();
    const VideoSettings video_before = VideoSettings::noted();
    // Opened from the menu the screen comes back to itself, so the menu's screens stay as they were.
    const int kept_active = active_screen;
    const int kept_return = return_screen;
    active_screen = return_screen = screen_configuration;
    const bool opened_scene = begin_page_drawing();
    set_cursor_visible(1);
    front_end_dispatch(screen_configuration);
    end_page_drawing(opened_scene);
    wait_for_buttons_up();
    active_screen = kept_active;
    return_screen = kept_return;

    planet_texture_cache_reset();
    palette_load(0);
    keyboard_open();
    if (FrontEndSettings::noted().sound_differs(before))
        restart_sound();
    // Done without comparing the controls, unlike after a front-end page, so a hat mode switched
    // in flight also returns to its setting.
    control_open();
    if (player_craft != nullptr)
        update_player_loop_sounds(player_craft);
    last_hud_layout = -1;
    const VideoSettings video_after = VideoSettings::noted();
    apply_display_settings(video_after.gamma != video_before.gamma);
    if (video_after.resizes_from(video_before)) {
        hdr_disabled = config_mgr.getHDRLighting() ? 0 : 1;
        texture_tree_free();
        // Starting from the present size keeps it when the setting is empty. The resize runs even
        // at an unchanged size, because new antialiasing or HDR settings need it too.
        int width = screen_width;
        int height = screen_height;
        std::sscanf(setting_text(config_mgr.getResolution()), "%dx%d", &width, &height);
        WindowResize(width, height);
    }
}

void apply_sound_and_control_settings()
{
    if (sound_settings_changed())
        restart_sound();
    // A hat mode switched over in the last flight goes back to the setting.
    control_open();
}

void apply_route_request()
{
    // A request that cannot be met yet stays pending, and a later call tries it again.
    if (pending_route_request == 0 || player_craft == nullptr || gamer == nullptr || gamer->navPoint[0] == '\0')
        return;
    pending_route_request = 0;
    player_craft->set_target(nullptr);
    route_to_region_named(player_craft->region, gamer->navPoint);
}

void drop_cargo_pod()
{
    if (gamer == nullptr || gamer->jettisoned == 0)
        return;
    // Cleared first, so one request launches at most one pod; an empty set of counts or a failed
    // launch uses it up as well.
    gamer->jettisoned = 0;
    const int16_t* const counts = gamer->jettisonBuffer;
    if (counts == nullptr || std::all_of(counts, counts + item_def_count, [](int16_t n) { return n == 0; }))
        return;
    dynamic& ship = craft_slots[0];
    const int kind = (game_rand() & 1) != 0 ? LAUNCH_CARGO2 : LAUNCH_CARGO1;
    dynamic* const pod = ship.launch(ship.region, kind, 0, nullptr, 0, nullptr, 1.0f, 0);
    if (pod == nullptr)
        return;
    pod->hold();
    // cargo_manifest is shared, so it has to be filled just before cargo_store is called for this
    // pod.
    std::copy(counts, counts + item_def_count, cargo_manifest.begin());
    pod->cargo_store();
    char clock[32];
    format_game_clock(clock, sizeof clock);
    char name[40];
    const int length = std::snprintf(name, sizeof name, "CP%s", clock);
    delete[] pod->label_name;
    // The pod's label is a new[] array, so its replacement must be one too. snprintf does not
    // count the terminator: an 8-character clock gives length 10 and 11 bytes. At most 33
    // characters can arise, so the 40-byte buffer never cuts the name short.
    pod->label_name = new char[static_cast<size_t>(length) + 1];
    std::memcpy(pod->label_name, name, static_cast<size_t>(length) + 1);
}
