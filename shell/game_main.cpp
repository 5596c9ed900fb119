#include "shell/game_main.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "core/asset_manager.h"
#include "core/class_registry.h"
#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/fixed_math.h"
#include "core/input_devices.h"
#include "core/object_types.h"
#include "core/palette.h"
#include "core/random.h"
#include "core/region_table.h"
#include "core/string_pool.h"
#include "core/text_table.h"
#include "core/working_dir.h"
#include "draw/bitmap_cache.h"
#include "draw/g2d_text.h"
#include "draw/scene_setup.h"
#include "frontend/screen_dispatch_pages.h"
#include "menus/hotbar.h"
#include "mission/loadsave.h"
#include "mission/script_strings.h"
#include "objects/craft_slots.h"
#include "objects/object_lifetime.h"
#include "render/gfx_d3d.h"
#include "render/texture_prefetch.h"
#include "shell/controller_input.h"
#include "shell/frame_loop.h"
#include "shell/front_switch.h"
#include "shell/graphics_start.h"
#include "shell/key_input.h"
#include "shell/main_menu.h"
#include "shell/sound_settings.h"
#include "shell/window_proc.h"
#include "shell/window_size.h"
#include "shell/world_restart.h"
#include "ship/commlink.h"
#include "ship/gamer.h"
#include "ship/screens.h"
#include "sound/game_sound.h"
#include "sound/music_list.h"
#include "terrain/planet_sphere.h"
#include "terrain/pte_interface.h"
#include "world/alliance.h"

std::string game_root;

namespace {

// The scenario number of an instant-action game's new record.
constexpr int instant_action_scenario = 33;

bool shutdown_done = false;
// Set when a profile could not be saved: the working save and log are then the player's only
// copy of the game and must not be deleted.
bool keep_working_saves = false;

void log_line(const char* line)
{
    if (debug_log != nullptr)
        std::fputs(line, debug_log);
}

void start_file_layer_and_tables()
{
    if (working_dir_init() != 0)
        std::exit(1);
    fsmgr_init();
    log_line("FSMgr loaded ok\n");
    log_line(asset_manager.load("assets.ini") == 0 ? "assets.ini parsed ok\n" : "assets.ini not parsed\n");
    game_srand(static_cast<unsigned>(std::time(nullptr)));
    class_load("objclass.dat");
    log_line("objclass.dat loaded ok\n");
    load_objdefs("objdefs.dat");
    log_line("objdefs.dat loaded ok\n");
    class_check();
    log_line("classes verified ok\n");
    load_connect("connect.dat");
    log_line("connect.dat loaded ok\n");
}

void seed_random_numbers()
{
    log_line("randomising\n");
    int first = 0;
    int second = 0;
    random_make_seeds(first, second);
    random_seed(first, second);
    for (int16_t& value : random_table)
        value = static_cast<int16_t>(game_rand());
}

void allocate_misc()
{
    log_line("Misc allocations\n");
    bitmap_clock_reset();
}

void start_player_and_input()
{
    log_line("Allocate mtd states\n");
    craft_slots_init_controls();
    log_line("Init new player object\n");
    gamer = new GAMER_CLASS();
    config_mgr.load();
    log_line("System files loaded ok\n");
    config_mgr.initInput(window_handle, create_direct_input());
    alliance_init();
    log_line("Race/Caste alliances loaded ok\n");
}

void start_graphics()
{
    log_line("WindowResize()\n");
    int width = 640;
    int height = 480;
    read_resolution_setting(width, height);
    WindowResize(width, height);
    // The menu's picture is read and decoded while the device is made; the window's size now is
    // the back buffer's, which picks the picture.
    prefetch_picture_file(main_menu_background(Gfx::widescreenSize(screen_width, screen_height)));
    renderer = new GfxD3D();
    init_graphics_kernel(window_handle);
    log_line("palette_load()\n");
    palette_load(0);
}

void start_services()
{
    log_line("Initialize Commlink\n");
    commlink_init();
    // The terrain engine itself and the planet spheres start with the first world: the menu
    // draws neither.
    log_line("Initializing PTE4\n");
    pte_read_definitions();
    log_line("sound_init()\n");
    restart_sound();
    // The theme is read while the rest starts and the menu draws its first frames.
    music_prefetch();
    log_line("keyboard_open()\n");
    keyboard_open();
    log_line("Initialize stars\n");
    init_stars();
    log_line("control_open()\n");
    control_open();
}

void delete_player()
{
    delete gamer;
    gamer = nullptr;
}

// Loads the current profile; true when there is none the game can use.
bool load_profile()
{
    if (gamer == nullptr)
        return true;
    if (gamer->loadCurrentProfile() == 0) {
        active_screen = return_screen;
        if (active_screen == 25)
            active_screen = return_screen = screen_flight;
        return false;
    }
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Loaded player %d, status is %d\n", config_mgr.getInt("PlayerProfile"), gamer->status);
    delete_player();
    return true;
}

// Instant action is a new player on the demo carrier.
void start_instant_action()
{
    delete_player();
    gamer = new GAMER_CLASS();
    std::strncpy(gamer->assetModel, instant_action_model, sizeof gamer->assetModel - 1);
    // A new game of its own: the scenario list offers the instant-action scenarios to choose from.
    gamer->newGame(instant_action_scenario);
    gamer->gameMode = game_mode_instant_action;
    active_screen = return_screen = screen_flight;
}

// One game cycle: the main menu, a game, saving and freeing the world. False when the player quit.
bool play_game_cycle()
{
    if (renderer != nullptr) {
        renderer->setReservedOption(true);
        renderer->setImmediateTextureLoad(true);
        renderer->setSpecular(true);
    }
    bool no_usable_profile = load_profile();
    music_start();
    const int choice = main_menu();
    music_stop();
    if (choice == menu_profiles)
        no_usable_profile = true;
    if (choice == menu_resume && return_screen == 26)
        no_usable_profile = false;
    if (choice == menu_quit)
        return false;
    if (choice == menu_instant_action) {
        start_instant_action();
        no_usable_profile = false;
    }
    if (no_usable_profile) {
        delete_player();
        active_screen = screen_profile_choice;
    } else if (choice == menu_instant_action) {
        active_screen = screen_miscon;
        gamer->instantAction = 1;
    } else {
        active_screen = return_screen;
    }
    const int exit_code = run_game_frames();
    sound_shutdown();
    const bool saved = exit_code == frames_quit ? save_game_for_quit() : save_game(exit_code);
    loaded_profile_slot = -1;
    free_world();
    if (exit_code == frames_quit)
        return false;
    // The player is told of a save that failed on the menu.
    if (!saved)
        main_menu_tell(text_lookup("SAVE_FAILED"));
    restart_sound();
    return true;
}

// Built on the top loop's root rather than the working-directory text, which shutdown has
// already freed when it deletes these files.
void delete_working_file(const char* relative)
{
    std::error_code ignored;
    std::filesystem::remove(std::filesystem::path(game_root) / native_path(relative), ignored);
}

}  // namespace

bool save_game(int exit_code)
{
    if (exit_code == frames_quit_without_saving || gamer == nullptr || gamer->gameMode == game_mode_instant_action)
        return true;
    write_player_sav();
    if (profile_save(0))
        return true;
    keep_working_saves = true;
    log_line("Profile save failed: the working save and log are kept\n");
    return false;
}

bool save_game_for_quit()
{
    if (save_game(frames_quit))
        return true;
    main_menu_tell_before_quit(text_lookup("SAVE_FAILED"));
    return false;
}

void game_top_loop()
{
    game_root = std::filesystem::current_path().string();
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    text_tree_reset();
    load_language();
    hotbar_init_texts();
    config_mgr.setupDefaults();
    player_craft = nullptr;
    init();
    delete_working_saves();
    while (play_game_cycle()) {
    }
    game_shutdown();
}

void init()
{
    sound_device_prefetch();
    start_file_layer_and_tables();
    seed_random_numbers();
    allocate_misc();
    log_line("Setup sin() table\n");
    sine_table_fill();
    start_player_and_input();
    start_graphics();
    start_services();
    log_line("init() completed\n");
    if (renderer != nullptr) {
        renderer->setCursorImage("cursor01.tga", 0, 0);
        renderer->showCursor(true);
    }
}

void game_shutdown()
{
    if (shutdown_done)
        return;
    shutdown_done = true;
    log_line("-- Game shutting down --\n");
    sound_shutdown();
    flush_command_keys();
    if (gamer != nullptr) {
        gamer->unloadGameData();
        delete_player();
    }
    free_world();
    free_game_tables();
    class_free_all();
    working_dir_free();
    pte_shutdown();
    close_debug_log();
    sound_device_delete();
    delete_working_saves();
}

void free_game_tables()
{
    planet_free();
    g2d_release();
    objdefs_free();
    region_items_free_objects();
    regions_free();
    craft_slots_free_controls();
    string_pool_free(string_pool);
    string_pool = nullptr;
    bitmap_free_all();
    script_strings_free();
    text_table_free();
    bitmap_purge(0, 1);
    asteroid_fields_expire(0, 1);
}

void delete_working_saves()
{
    if (keep_working_saves)
        return;
    delete_working_file("save\\player.sav");
    delete_working_file("save\\player.log");
}
