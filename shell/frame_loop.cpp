/*
 * Runs the game one frame pass at a time until an exit code or a failed world build ends the loop.
 * A pass opens a drawing frame, runs the front end if a screen other than flight is active, builds
 * the world if there is none, draws, reads input, then advances ship, regions and clock. Most
 * steps share frame_ms, which is measured near the end of a pass and so serves the next one. The
 * order matters: regions are marked before they are updated, and the screenshot is taken before
 * the frame is presented.
 */
#include "shell/frame_loop.h"

#include <cstdio>
#include <cstring>
#include <optional>
#include <system_error>

#include "computers/tacops.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/frame_clock.h"
#include "core/object_types.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "draw/bitmap_cache.h"
#include "draw/camera_view.h"
#include "draw/g2d_frame.h"
#include "draw/g2d_images.h"
#include "draw/hud_layout.h"
#include "draw/scene_setup.h"
#include "draw/scene_view.h"
#include "menus/popup_menu.h"
#include "mission/campaign.h"
#include "model/redraw_passes.h"
#include "objects/craft_loop_sounds.h"
#include "objects/craft_slots.h"
#include "objects/flight_modes.h"
#include "objects/region_update.h"
#include "objects/view_selection.h"
#include "render/gfx.h"
#include "render/shader_mgr.h"
#include "scene/frame_drawing.h"
#include "shell/elapse_tick.h"
#include "shell/entry.h"
#include "shell/flight_keys.h"
#include "shell/fp_keys.h"
#include "shell/front_switch.h"
#include "shell/key_input.h"
#include "shell/manual_control.h"
#include "shell/player_start.h"
#include "shell/window_proc.h"
#include "shell/world_restart.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/player_frame.h"
#include "ship/screens.h"
#include "sound/frame_sound.h"
#include "terrain/terrain_frame.h"
#include "world/command_state.h"
#include "world/contact_list.h"
#include "world/game_clock.h"
#include "world/launch_readiness.h"
#include "world/relations.h"
#include "world/world_tick.h"

int frame_exit_code = frames_running;
int klaxon_count = 0;
int radar_beep_ms = 0;
char screen_reason[screen_reason_size] = {};
unsigned char screenshot_requested = 0;
int photo_counter = 0;

namespace {

constexpr int screen_commlink = 17;
constexpr int screen_ship_menu = 1;
constexpr int view_on_foot = 24;
constexpr int view_external = 31;
constexpr int ai_state_held = 12;  // the player's object is not under the player's hand
constexpr int status_active = 0;
constexpr int status_killed = 2;
constexpr int status_lost = 4;
constexpr int career_commander = 0;
constexpr int commander_post_location = 3;
constexpr int exit_option_launch_bits = 0x3;
constexpr int16_t region_active = 0x02;
constexpr int16_t region_shown = 0x10;
constexpr int16_t region_player = region_active | region_shown;
// Clears bits 0x02, 0x10 and 0x40 and keeps the others, so active and shown must be earned again
// in each pass.
constexpr int16_t region_frame_bits_kept = static_cast<int16_t>(0xffad);
constexpr int contact_refresh_period_ms = 2000;
constexpr int contact_rebuild_mark_ms = 1850;
// Far beyond radar_beep_range, so a pass that finds no contact stays silent.
constexpr float no_contact_distance = 1073741824.0f;
constexpr float radar_beep_range = 50000.0f;
constexpr int klaxon_repeat_ms = 1000;
constexpr int klaxon_scan_ms = 2400;
constexpr int surface_sweep_fast_divisor = 8;
constexpr int surface_sweep_divisor = 6;
constexpr const char* shots_folder = "SHOTS";

// Keys of the cheat time skip.
constexpr int scan_t = 20;
constexpr int scan_left_shift = 42;
constexpr int scan_left_ctrl = 29;
constexpr int scan_left_alt = 56;

craft_slot& command_craft()
{
    return craft_slots[0];
}

craft_control* player_control()
{
    return craft_control_of(player_craft);
}

bool slot_deployed(const craft_slot& slot)
{
    return slot.deploy_state != 0;
}

bool is_surface(const region* where)
{
    return where != nullptr && where->surface_kind != 0;
}

bool player_has_hands_on()
{
    return transit_state == 0 && player_craft != nullptr && player_craft->ai_state != ai_state_held;
}

// A player without a control block gets the flight handler; the on-foot one needs a control marked
// as a person.
void run_key_handler()
{
    const craft_control* control = player_control();
    if (control != nullptr && control->is_person != 0)
        fp_keys();
    else
        flight_keys();
}

// The frame the passes keep open. It lives outside any one pass: a pass that leaves for the
// front end keeps it open into the next pass, and a frame the front end begins ends it first.
// Made once and never destroyed, so that a quit message read in the middle of a pass does not
// draw and present during the exit's static destruction.
std::optional<g2d_frame>& pass_frame = *new std::optional<g2d_frame>();

void open_frame()
{
    // A frame left open by an earlier pass is carried on. Otherwise emplace destroys the old
    // object and builds a new one, and frame_guard points into pass_frame, which must therefore
    // outlive it.
    if (frame_guard != nullptr)
        return;
    pass_frame.emplace();
    frame_guard = &*pass_frame;
}

// Ending the frame ends the scene, pumps the messages and presents.
void close_frame()
{
    if (frame_guard != nullptr)
        frame_guard->end();
}

// Returns true so that run_frame_pass can end the loop and present the last frame in one
// statement.
bool end_frames()
{
    close_frame();
    return true;
}

// Runs the front end while a screen other than flight is active; true when it came back from
// the comm link opened by a transmission.
bool run_front_end()
{
    if (active_screen == screen_flight)
        return false;
    // Read before frontend_enter, which may change both the active screen and the reason.
    const bool from_comm_link = active_screen == screen_commlink && screen_reason[0] == 'T';
    frame_exit_code = frontend_enter();
    // Back in flight with a status other than 0 or 1, the game goes to the main menu. That is how
    // the 2 or 4 set by game_over ends the game once its screen has been shown.
    if (frame_exit_code == frames_running && active_screen == screen_flight && gamer != nullptr &&
        gamer->status != status_active && gamer->status != 1)
        frame_exit_code = frames_main_menu;
    return from_comm_link;
}

// Set once a world has been built, cleared while the next one is built and when the game ends.
bool world_built = false;

// Builds the world; false when the game must end.
bool build_world()
{
    // Cleared first, so world_in_play answers false during the build and after a failed one.
    world_built = false;
    // The open frame is ended before restart, and a new one opened after it for the rest of the
    // pass.
    close_frame();
    restart();
    open_frame();
    store_player_keys();
    apply_sound_and_control_settings();
    const craft_control* control = player_control();
    if (player_craft == nullptr || control == nullptr || control->deploy_state == 0) {
        frame_exit_code = frames_main_menu;
        return false;
    }
    world_built = true;
    return true;
}

void launch_when_scenario_started()
{
    const int option = config_mgr.getExitOption();
    if ((option & exit_option_launch_bits) == 0)
        return;
    // The bits are cleared before launching, so one request launches once. An option of 5 passes
    // the test through bit 0 and is stored as 4.
    config_mgr.setExitOption(option & ~exit_option_launch_bits);
    launch_from_station();
}

void count_down(int& timer)
{
    // Stops at 0 instead of going negative: 30 ms left in a 50 ms frame gives 0.
    timer = timer > frame_ms ? timer - frame_ms : 0;
}

void cheat_time_skip()
{
    // The keys are polled, not queued, so the skip repeats in each frame they are held.
    if (cheats_enabled == 0 || !key_down(scan_t) || !key_down(scan_left_shift))
        return;
    const int n = key_down(scan_left_ctrl) ? 50 : 5;
    // With Alt just the minute counter jumps, by 5 or by 50 with Ctrl; no ticks run and no object
    // moves.
    if (key_down(scan_left_alt)) {
        game_minute += n;
        return;
    }
    for (int i = 0; i < n; ++i) {
        run_twelve_second_tick();
        minute_ms_left -= twelve_second_tick_ms;
    }
    // The division comes before the last multiplication, which rounds the skipped time down to
    // whole game minutes.
    fast_forward_objects(n * twelve_second_tick_ms / ms_per_game_minute * ms_per_game_minute);
}

void tow_arrival()
{
    // The arrival minute must have passed: a tow due at minute 100 arrives at 101. It waits while
    // the player is in a craft other than slot 0.
    if (player_craft == nullptr || player_craft->slot != 0 || tow_service_state() == 0 ||
        tow_arrival_minute() >= game_minute)
        return;
    // State 1 is announced; any other nonzero state is cleared without a message.
    if (tow_service_state() == 1) {
        comm_message(0, text_lookup("MAINLOOP_TOW_ARRIVE1"), nullptr, 1000, 15, 0);
        comm_message(0, text_lookup("MAINLOOP_TOW_ARRIVE2"), "MAINLOOP_TOW_ARRIVE2.WAV", 0, 15, 3);
    }
    tow_service_clear();
}

void update_deployed_craft_systems()
{
    if (player_craft == nullptr)
        return;
    for (int i = 0; i < craft_slot_count; ++i) {
        craft_slot& slot = craft_slots[i];
        if (!slot_deployed(slot))
            continue;
        // Gun health below 20 drops bit 0x80 ahead of the systems update. Nothing here sets it
        // again when the health recovers.
        if (slot.gun_health() < 20)
            slot.coll_flags &= static_cast<uint8_t>(~0x80);
        update_craft_systems(&slot);
        // Cleared after the update, so update_craft_systems still sees the bit as it was set.
        slot.transit_flags &= static_cast<uint8_t>(~0x20);
    }
}

// The flight screen's input and craft upkeep; false when the pass ends here (a paused frame).
bool flight_input()
{
    // Keys are still handled while paused, or the pause key could not end the pause. The frame is
    // presented here because the pass stops before its usual close.
    if (pause_count != 0) {
        if (player_has_hands_on())
            run_key_handler();
        close_frame();
        return false;
    }
    cheat_time_skip();
    tow_arrival();
    if (player_has_hands_on())
        run_key_handler();
    update_deployed_craft_systems();
    return true;
}

void commander_post_check()
{
    craft_control* control = player_control();
    if (control == nullptr)
        return;
    if ((control->autopilot & 1) != 0)
        control->landing_state = 0;
    const int location = commander_location();
    if (location < 0 || player_craft->slot != 0 || location == commander_post_location)
        return;
    // The message goes out just when the autopilot bit turns on. With the bit already set, later
    // passes stay quiet instead of repeating it.
    if ((control->autopilot & 1) == 0) {
        char text[256];
        std::snprintf(text, sizeof text, "%s %s", player_name(), text_lookup("MAINLOOP_CMDR_OFFSTATION"));
        comm_message(0, text, nullptr, 500, 15, 4);
    }
    control->autopilot |= 1;
}

void ship_upkeep()
{
    acm_step();
    release_tube_missiles();
    // Power is shared out again only on a deficit; a balance of 0 or more is left alone.
    if (player_power_balance() < 0)
        player_balance_power();
    watch_fighter_pilots();
    landing_holds_update();
}

void count_down_world_timers()
{
    count_down(hazard_warning_ms);
    count_down(screen_flash_ms);
    const int before = radar_ping_timer_ms;
    radar_ping_timer_ms -= frame_ms;
    // Fires once as the timer crosses 1850, about 150 ms after its refill to 2000. With 16 ms
    // frames the step from 1856 to 1840 sets contact_count to -1; on later frames the old value is
    // no longer above the mark. It applies on a surface and outside the tactical map.
    if (before > contact_rebuild_mark_ms && radar_ping_timer_ms <= contact_rebuild_mark_ms &&
        view_mode != view_mode_tactical_map && player_craft != nullptr && is_surface(player_craft->region))
        contact_count = -1;
    if (radar_ping_timer_ms < 0)
        radar_ping_timer_ms = contact_refresh_period_ms;
}

void game_over(int status, const char* reason)
{
    // The status is set before profile_save, and run_front_end reads it later to choose the main
    // menu. Without a gamer no status is kept, and that check does not apply.
    if (gamer != nullptr)
        gamer->status = status;
    set_active_screen(screen_commlink, reason, screen_flight);
    profile_save(0);
}

void game_over_checks()
{
    const craft_control* control = player_control();
    const bool player_deployed = control != nullptr && control->deploy_state != 0;
    // Having no deployed craft is allowed during a transit; the commander's health at 0 or below
    // ends the game even then.
    if ((!player_deployed && transit_state == 0) || commander_health() <= 0)
        game_over(status_killed, slot_deployed(command_craft()) ? "K" : "D");
    // Runs after the first check, so where both apply the status ends as lost rather than killed,
    // with reason D.
    if (player_career() == career_commander && !slot_deployed(command_craft()) && transit_state == 0)
        game_over(status_lost, "D");
    if (campaign_state == campaign_finished) {
        // Resetting the state makes the finish act once. The comm link reason becomes R, also over
        // one set just above.
        campaign_state = 0;
        set_active_screen(screen_commlink, "R", screen_flight);
        if (gamer == nullptr || gamer->gameMode != game_mode_instant_action)
            profile_save(0);
    }
}

// Erases whatever was raised earlier in the pass; a warning lasts into the next frame only if
// something raises it again after this point.
void clear_player_warnings()
{
    craft_control* control = player_control();
    if (control == nullptr)
        return;
    control->warn_fire = 0;
    control->warn_missile_lock = 0;
    control->warn_c = 0;
    control->warn_d = 0;
    control->warn_e = 0;
}

void mark_region(region* where, int16_t bits)
{
    if (where != nullptr)
        where->flags |= bits;
}

void advance_surface_sweeps(region* where)
{
    const craft_control* control = player_control();
    const int mode = control != nullptr ? control->radar_range_mode : 0;
    // The added 1 keeps the sweep moving when a frame is shorter than the divisor. A 48 ms frame
    // gives 48 / 8 + 1 = 7 in modes 2 and 3, and 48 / 6 + 1 = 9 in the others.
    const int step = frame_ms / (mode == 2 || mode == 3 ? surface_sweep_fast_divisor : surface_sweep_divisor) + 1;
    for (dynamic* object = where->objects; object != nullptr; object = object->next) {
        if (object->radar_mark == 0)
            continue;
        // Added as an int so the end can be seen: 250 + 9 = 259 becomes 0, which stops the sweep,
        // where a byte would have wrapped to 3 and gone on.
        const int sweep = object->radar_mark + step;
        object->radar_mark = static_cast<uint8_t>(sweep > 255 ? 0 : sweep);
    }
}

void mark_active_regions()
{
    region* const player_region = player_craft != nullptr ? player_craft->region : nullptr;
    for (int i = 0; i < region_count; ++i) {
        region& r = regions[i];
        if (r.loaded == 0)
            continue;
        r.flags &= region_frame_bits_kept;
        // Loaded regions that are not surfaces are active in every pass. A surface has to be
        // marked by one of the steps below, or its objects stand still.
        if (r.surface_kind == 0)
            r.flags |= region_active;
    }
    mark_region(player_region, region_player);
    mark_region(map_region, region_active);
    if (is_surface(player_region))
        advance_surface_sweeps(player_region);
    craft_slot& slot0 = command_craft();
    // The map's region is also shown when it lies directly under the region of slot 0.
    if (map_region != nullptr && slot_deployed(slot0) && map_region->parent == slot0.region)
        map_region->flags |= region_shown;
    for (int i = 0; i < craft_slot_count; ++i) {
        // Slot 0 makes its region active and shown, the other deployed craft make theirs active
        // only.
        if (slot_deployed(craft_slots[i]))
            mark_region(craft_slots[i].region, i == 0 ? region_player : region_active);
    }
    for (const probe_slot& probe : slot0.probe_slots) {
        if (probe.object != nullptr)
            mark_region(probe.object->region, region_player);
    }
    if (viewed_object != nullptr)
        mark_region(viewed_object->region, region_player);
    mark_region(viewed_region, region_player);
}

void update_active_regions()
{
    // The player's control input is applied before the regions move their objects, so it counts in
    // the same pass.
    if (pause_count == 0 && player_has_hands_on())
        manual_control(player_craft, frame_ms);
    collision_candidates = 0;
    collision_pairs_tested = 0;
    region* const shown = shown_region();
    for (int i = 0; i < region_count; ++i) {
        region& r = regions[i];
        // Relies on mark_active_regions having run in this pass; without it the flags would
        // describe the previous one.
        if (r.loaded == 0 || (r.flags & region_active) == 0)
            continue;
        update_region_objects(frame_ms, &r, &r == shown);
        anomaly_tick(&r, frame_ms);
    }
}

void radar_beep()
{
    const craft_control* control = player_control();
    if (player_craft == nullptr || control == nullptr || view_mode == view_external || view_mode == view_mode_tactical_map)
        return;
    if (control->radar_range_mode != 2 && control->radar_range_mode != 3)
        return;
    const int type = player_craft->objdef_index;
    if (type >= 0 && type < object_type_count && objdef_is_person(object_types[type]))
        return;
    // Counts down only after the checks above pass, so the wait stands still in other radar modes,
    // in the external view and on foot.
    count_down(radar_beep_ms);
    if (radar_beep_ms != 0 || nearest_contact_distance >= radar_beep_range)
        return;
    // The closer the contact, the faster the beep: a distance of 5000 waits 5000 / 25 + 50 = 250
    // ms, one just under 50000 about 2050 ms.
    radar_beep_ms = static_cast<int>(nearest_contact_distance / 25.0f + 50.0f);
    play_sound("BEEP11.WAV", nullptr, nullptr, 0, 0.825f, 0);
}

bool hostile_near_command_craft()
{
    craft_slot& slot0 = command_craft();
    if (slot0.region == nullptr)
        return false;
    for (const dynamic* object = slot0.region->objects; object != nullptr; object = object->next) {
        // Towed and disabled objects do not raise the alarm, even when hostile.
        if (object->towed_by != nullptr || object->disabled != 0)
            continue;
        if (is_hostile(&slot0, object, 0))
            return true;
    }
    return false;
}

void klaxon()
{
    if (elapse_timer[1] < klaxon_repeat_ms)
        return;
    // Sounds still owed come before a new scan, one per call. Putting the timer back to 1000 keeps
    // the first gate open for the next of them.
    if (klaxon_count != 0) {
        --klaxon_count;
        queue_sound("KLAXXON.WAV", 500);
        elapse_timer[1] = klaxon_repeat_ms;
        return;
    }
    craft_slot& slot0 = command_craft();
    // A scan needs a timer above 2400 and a deploy state of exactly 1; other nonzero states do not
    // sound the klaxon.
    if (elapse_timer[1] <= klaxon_scan_ms || slot0.deploy_state != 1)
        return;
    const bool found = hostile_near_command_craft();
    elapse_timer[1] = 0;
    // Sounds when a hostile turns up after a scan without one. While one stays near,
    // hostile_present is 1 and the klaxon is not started again.
    if (found && slot0.hostile_present == 0) {
        klaxon_count = 3;
        elapse_timer[1] = klaxon_repeat_ms;
    }
    slot0.hostile_present = found ? 1 : 0;
}

void pass_queued_reports()
{
    PlayerReport report{};
    // Empties the queue in one pass, so no report waits for a later frame.
    while (take_player_report(report)) {
        if (debug_log != nullptr)
            std::fprintf(debug_log, "msg:%d:%s:%s:%s:\n", report.speaker, report.text, report.voice, report.voice2);
        comm_message(report.speaker, report.text, report.voice, 1000, 15, 0, report.voice2);
    }
}

// Measures the frame, advances the clock and runs what is due on it.
void advance_time()
{
    // Sets frame_ms for the clock and the purges below and for the whole next pass; steps before
    // this line used the previous measurement.
    measure_frame_time(elapsed_ms());
    advance_game_clock();
    if (twelve_second_tick_due())
        run_twelve_second_tick();
    klaxon();
    if (command_craft().deploy_state == 1)
        ship_energy_bookkeeping();
    pass_queued_reports();
    bitmap_purge(frame_ms, 0);
    asteroid_fields_expire(frame_ms, 0);
}

void set_scene_options()
{
    pte_set_frame_options(config_mgr.getPteGrass(), config_mgr.getPteTrees(), config_mgr.getPteFlocks(),
        config_mgr.getPteCloudPlane());
}

void show_scene_cursor()
{
    // select_view may change view_mode, so the tests below read it afresh rather than returning
    // here.
    if (view_mode == view_mode_tactical_map) {
        set_cursor_visible(1);
        select_view(1);
    }
    bool visible = iod_on == 0;
    if (external_view_on != 0 || view_mode == view_on_foot) {
        visible = false;
        if (view_mode == view_on_foot) {
            iod_on = 0;
            iod_mode = 0;
        }
    }
    // Comes last because an open menu needs the cursor, even on foot or in the external view where
    // it was just hidden.
    if (open_menus != nullptr)
        visible = true;
    set_cursor_visible(visible ? 1 : 0);
}

}  // namespace

void begin_game_frames()
{
    comm_panel_mode = 0;
    frame_exit_code = frames_running;
    // Restarts the time measurement, so the first frame does not count the time spent before the
    // loop.
    reset_frame_time(elapsed_ms());
    planet_texture_cache_reset();
    // Left until the game leaves the main menu, which draws no scene.
    ShaderMgr::instance()->wantSceneEffects();
}

// Returns true to end the loop and false to ask for another pass. The early false returns that
// wait for the front end leave the frame open, and the next open_frame carries it on.
bool run_frame_pass()
{
    open_frame();
    if (frame_exit_code == frames_main_menu || frame_exit_code == frames_quit_without_saving)
        return end_frames();
    if (player_craft != nullptr)
        comm_messages_update(0, 0, 0, 0);
    bool from_comm_link = run_front_end();
    if (frame_exit_code != frames_running)
        return end_frames();
    if (loaded_profile_slot == -1 || player_craft == nullptr) {
        // With another screen active the world is not built yet; the next pass enters the front
        // end again.
        if (active_screen != screen_flight)
            return false;
        if (!build_world())
            return end_frames();
    }
    launch_when_scenario_started();
    if (frame_exit_code != frames_running)
        return end_frames();
    if (active_screen != screen_flight)
        return false;
    // After a comm link opened by a transmission the ship menu is next. Since active_screen is no
    // longer flight, this pass draws no scene and reads no flight input, yet still advances the
    // world.
    if (from_comm_link && gamer != nullptr && gamer->status == status_active) {
        from_comm_link = false;
        active_screen = screen_ship_menu;
        return_screen = screen_flight;
    }
    update_craft_readiness();
    check_fleet_command();
    // The window's messages must be handled even without a renderer, when nothing is drawn.
    if (renderer != nullptr)
        Redraw_The_World();
    else
        pump_messages();
    count_down(zoom_repeat_ms);
    count_down_hud_alert_timers();
    if (active_screen == screen_flight && !flight_input())
        return false;
    // The key handler may have asked to quit, so the code is tested again before the world moves
    // on.
    if (frame_exit_code == frames_quit_without_saving)
        return end_frames();
    commander_post_check();
    ship_upkeep();
    count_down_world_timers();
    if (pause_count == 0)
        count_frame_state_bits();
    transit_update();
    game_over_checks();
    // Region hazards are left out during a transit.
    if (transit_state == 0)
        check_region_hazards();
    clear_player_warnings();
    mark_active_regions();
    // Reset before the region updates, so radar_beep does not act on a distance left from an
    // earlier pass.
    nearest_contact_distance = no_contact_distance;
    advance_phase_timers();
    update_active_regions();
    radar_beep();
    wrap_phase_timers();
    advance_time();
    close_frame();
    return false;
}

bool world_in_play()
{
    // A change of player has let go of the world the pages still show.
    return world_built && loaded_profile_slot != -1 && player_craft != nullptr;
}

int run_game_frames()
{
    begin_game_frames();
    while (!run_frame_pass()) {
    }
    // Cleared on the way out, so world_in_play does not report a world after the game has ended.
    world_built = false;
    return frame_exit_code;
}

void Redraw_The_World()
{
    raise_redraw_passes();
    set_scene_options();
    if (active_screen != screen_flight)
        return;
    if (view_mode != view_external)
        external_view_mode = 2;
    if (pause_count == 0)
        update_hud_blink_phase();
    // The map is drawn in place of the scene, unless an object is being viewed, which brings the
    // scene back.
    if (map_region != nullptr && viewed_object == nullptr) {
        set_cursor_visible(1);
        tacops_run(frame_ms);
    } else {
        show_scene_cursor();
        draw_all();
    }
    // Has to follow the drawing and come before close_frame presents the picture.
    take_requested_screenshot();
    update_player_loop_sounds(player_craft);
    sound_update();
}

void request_screenshot()
{
    screenshot_requested = 1;
}

std::filesystem::path photo_path(const std::filesystem::path& folder, int number)
{
    char name[32];
    // Three digits at least: 7 gives PHOTO007.PNG and 1000 gives PHOTO1000.PNG.
    std::snprintf(name, sizeof name, "PHOTO%03d.PNG", number);
    return folder / name;
}

int next_free_photo_number(const std::filesystem::path& folder)
{
    // The counter keeps its value between calls, so numbers already found taken are not tried
    // again. It is not advanced on success; the next call passes over the number once its file
    // exists. At photo_number_limit the result is -1 and no picture is taken.
    for (; photo_counter < photo_number_limit; ++photo_counter) {
        std::error_code error;
        if (!std::filesystem::exists(photo_path(folder, photo_counter), error))
            return photo_counter;
    }
    return -1;
}

void take_requested_screenshot()
{
    if (screenshot_requested == 0)
        return;
    // Cleared before the work, so a failed shot is not tried again in every frame.
    screenshot_requested = 0;
    // Text still waiting in the renderer is drawn first, or it would be absent from the picture.
    if (renderer != nullptr)
        renderer->flushText();
    std::error_code error;
    std::filesystem::create_directories(shots_folder, error);
    const int number = next_free_photo_number(shots_folder);
    if (number >= 0)
        take_screenshot(photo_path(shots_folder, number).c_str());
}

void set_active_screen(int screen, const char* reason, int return_to)
{
    // A null reason is stored as empty text and a long one is cut to the buffer. The argument must
    // not point into screen_reason itself, since snprintf does not allow source and target to
    // overlap.
    std::snprintf(screen_reason, sizeof screen_reason, "%s", reason != nullptr ? reason : "");
    active_screen = screen;
    return_screen = return_to;
}
