// "MISCON": the scenarios of the player's career and game kind, and the description of one. After
// a new game is set up the player must pick one, which becomes the record's scenario.

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/diagnostics.h"
#include "core/file_layer.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "core/working_dir.h"
#include "frontend/des_files.h"
#include "frontend/miscon_list.h"
#include "frontend/screen_dispatch.h"
#include "frontend/screen_dispatch_pages.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "render/gfx.h"
#include "ship/game_start.h"
#include "ship/gamer.h"
#include "ship/new_profile_rules.h"
#include "ship/player_reset.h"
#include "ship/profile_keys.h"
#include "ship/screens.h"

// Shared with miscon_list.cpp, which draws from it and changes it in its callbacks. It outlives a
// visit to the page, so miscon_screen resets it on entry.
MisconState miscon;

namespace {

constexpr int description_layer = 2;
// The command of the accept button when instantAction is 1; leave_result turns it into
// screen_flight.
constexpr int accept_command_instant = 200;
constexpr int miscon_back_command = 4;
constexpr int text_left = 100;
constexpr int text_right = 924;
constexpr int text_top = 154;
constexpr int text_height_limit = 455;
constexpr int miscon_message_x = 80;
constexpr int miscon_message_y = 110;
constexpr const char* instant_start_region = "EARTHZ";

// Reads the instantAction field, not gameMode. leave_result has to look at both, since either can
// mark an instant-action player.
bool instant_action()
{
    return gamer != nullptr && gamer->instantAction == 1;
}

const char* title_prefix()
{
    return gamer != nullptr && gamer->gameMode == game_mode_instant_action ? "ia-" : "mis-";
}

// The description file's text: from the working folder by bare name first, then from the data.
bool read_description_file(std::string& text)
{
    const ScenarioEntry* const entry = miscon_selected_entry();
    // A file in the working folder wins over one of the same name in the data. If it can't be
    // opened, the miss is logged and the search goes on below.
    if (entry != nullptr && bare_file_name(entry->file)) {
        const std::string path = working_path(entry->file);
        std::ifstream in(path, std::ios::binary);
        if (in) {
            text.assign(std::istreambuf_iterator<char>(in), {});
            return true;
        }
        debug_log_file_not_found(path.c_str());
    }
    std::string name;
    // While a new player is picking, the entry clicked in the list is read; otherwise it is the
    // player's own scenario, whose name is stored without an extension.
    if (miscon.selection_mode && entry != nullptr)
        name = entry->file;
    else if (gamer != nullptr)
        name = std::string(gamer->scenarioFile) + ".des";
    if (!bare_file_name(name))
        return false;
    VfsFile file(name);
    const auto contents = file.readAll();
    if (!contents)
        return false;
    text.assign(reinterpret_cast<const char*>(contents->data()), contents->size());
    return true;
}

// Follows the same choice as the second lookup of read_description_file, so that a message names
// the file last tried.
std::string description_name()
{
    const ScenarioEntry* const entry = miscon_selected_entry();
    if (miscon.selection_mode && entry != nullptr)
        return entry->file;
    return gamer != nullptr ? std::string(gamer->scenarioFile) + ".des" : std::string();
}

// Writes the picked scenario into the player record and ends the new-game state. When nothing was
// clicked in the list, the record's scenario and game mode stay as they are, but the salary step
// and the flag still apply.
void accept_scenario(int command)
{
    if (gamer == nullptr)
        return;
    const ScenarioEntry* const chosen =
        miscon.chosen >= 0 && static_cast<std::size_t>(miscon.chosen) < miscon.entries.size() ? &miscon.entries[static_cast<std::size_t>(miscon.chosen)] : nullptr;
    if (chosen != nullptr) {
        // Stored without its extension, because the readers here add ".des" themselves; a stem too
        // long for the field is cut by snprintf.
        const std::string stem = chosen->file.substr(0, chosen->file.find('.'));
        std::snprintf(gamer->scenarioFile, sizeof gamer->scenarioFile, "%s", stem.c_str());
        gamer->gameMode = static_cast<int16_t>(miscon.game_mode);
    }
    // Read before updateRank, which can change the salary. Finances still equal to the old salary
    // count as untouched starting money: with both at 500 and a new salary of 800, these four
    // castes get 800, while a player holding 900 keeps it.
    const int32_t old_salary = gamer->salary;
    gamer->updateRank();
    const int caste = gamer->caste;
    if (gamer->finances == old_salary && (caste == profile_caste_earthcom || caste == profile_caste_insurgent ||
                                          caste == profile_caste_military || caste == profile_caste_police))
        gamer->finances = gamer->salary;
    // leave_result reads this flag to tell an accepted scenario from a page left without one.
    new_game_flag = 0;
    (void)command;
}

int description_button(const ui_hotspot* spot)
{
    set_hover_region(spot);
    if ((ui_mouse_buttons & 1) == 0)
        return 0;
    // return_screen + 1 is the command miscon_draw_description gives its second button, which goes
    // back to the list. The other button accepts the scenario, and its command becomes the result
    // of the page.
    if (spot->command == return_screen + 1) {
        miscon_draw_list();
        return 0;
    }
    accept_scenario(spot->command);
    return spot->command;
}

int forget_hover(const ui_hotspot* spot)
{
    (void)spot;
    set_hover_region(nullptr);
    return 0;
}

ui_hotspot* description_hotspot(int left, int right, int command)
{
    ui_hotspot* const spot = ui_hotspot_add(686, left, 732, right, description_layer, command, description_button);
    spot->flags |= UI_HOTSPOT_HOVER | UI_HOTSPOT_RETURN;
    return spot;
}

void draw_message(const char* key, const std::string& name)
{
    char text[300];
    std::snprintf(text, sizeof text, "%s %s", text_lookup(key), name.c_str());
    set_text_color(ui_value_colour);
    ui_text_left(miscon_message_y, miscon_message_x, text);
}

// Replaces the player with a fresh instant-action one, carrying over just the picked scenario and
// the instantAction value. Pointers to the old player are invalid afterwards.
void new_instant_action_player()
{
    // Sized from the field itself, so the copies below move the whole array with its terminator.
    // It has to be filled before the delete.
    char scenario[sizeof GAMER_CLASS::scenarioFile] = {};
    int32_t flag = 0;
    if (gamer != nullptr) {
        std::memcpy(scenario, gamer->scenarioFile, sizeof scenario);
        flag = gamer->instantAction;
    }
    delete gamer;
    gamer = new GAMER_CLASS();
    std::snprintf(gamer->assetModel, sizeof gamer->assetModel, "%s", instant_action_model);
    gamer->newGame(33);
    // These fields are set after newGame, so that its defaults don't replace them.
    gamer->gameMode = game_mode_instant_action;
    std::snprintf(gamer->assetClass, sizeof gamer->assetClass, "%s", instant_action_asset_class);
    gamer->commandsCapitalShip = 0;
    std::snprintf(gamer->dockLocation, sizeof gamer->dockLocation, "GALCOMHQ");
    // A start region the world lacks would end the restart; the new game's own start stays then.
    if (region_exists(instant_start_region))
        std::snprintf(gamer->startRegion, sizeof gamer->startRegion, "%s", instant_start_region);
    std::memcpy(gamer->scenarioFile, scenario, sizeof scenario);
    gamer_reset_new_player();
    // Put back after gamer_reset_new_player and before the profile keys are stored.
    gamer->instantAction = flag;
    gamer_store_profile_keys();
}

void remove_running_files()
{
    // Removing a file that does not exist is no error, and other failures are ignored, so leaving
    // the page never stops here.
    std::error_code ignored;
    std::filesystem::remove(working_path("save\\player.sav"), ignored);
    std::filesystem::remove(working_path("save\\player.log"), ignored);
}

// Turns the command that ended the page into the screen to go to. Accepting has already cleared
// new_game_flag, so still_new means the player left without picking.
int leave_result(int result)
{
    const bool still_new = new_game_flag != 0;
    if (instant_action() || (gamer != nullptr && gamer->gameMode == game_mode_instant_action)) {
        remove_running_files();
        if (result == accept_command_instant)
            return screen_flight;
    }
    // Back (4) or flight with a new game still pending leads to screen_exit, with active_screen
    // set to this page. For example, result 4 with new_game_flag at 1 gives screen_exit, but after
    // an accept it would be returned as 4.
    if ((result == miscon_back_command || result == screen_flight) && still_new) {
        active_screen = screen_miscon;
        if (instant_action())
            *front_end_links.frame_exit_code = 2;
        return screen_exit;
    }
    return result;
}

}  // namespace

// Null when selected is out of range, as with an empty list. The pointer leads into
// miscon.entries, so it must not be kept across a rescan or a clear.
const ScenarioEntry* miscon_selected_entry()
{
    const auto index = static_cast<std::size_t>(miscon.selected);
    return miscon.selected >= 0 && index < miscon.entries.size() ? &miscon.entries[index] : nullptr;
}

void miscon_scan()
{
    const bool instant = instant_action();
    const int mode = gamer != nullptr ? gamer->gameMode : 0;
    const int career = gamer != nullptr ? gamer->career : 0;
    const int found = scan_scenarios(scenario_pattern(instant, mode, career),
        gamer != nullptr ? gamer->scenarioFile : "", text_lookup("MISCON_SCENARIOS5"), miscon.entries);
    // When the player's scenario is not found, the first entry is selected; in an empty list
    // miscon_selected_entry still gives null for it.
    miscon.selected = found >= 0 ? found : 0;
    miscon.first_shown = scenario_first_for(miscon.selected, static_cast<int>(miscon.entries.size()));
}

void miscon_draw_description()
{
    load_screen_bitmaps("locbak.bmp", (std::string(title_prefix()) + (miscon.selection_mode ? "on.bmp" : "back.bmp")).c_str());
    ui_hotspots_reset(2, 1);
    // Added before the file is read, so the scenario can be accepted even when its description is
    // missing.
    description_hotspot(84, 211, instant_action() ? accept_command_instant : return_screen);

    std::string text;
    std::vector<std::string> paragraphs;
    // A file that can't be read and a file with no description get different messages; both end
    // here without the button that leads to the list.
    if (!read_description_file(text)) {
        draw_message("MISCON_SCENARIOS3", description_name());
        return;
    }
    if (!des_description(text, paragraphs)) {
        draw_message("MISCON_SCENARIOS4", description_name());
        return;
    }
    int y = text_top;
    for (const std::string& paragraph : paragraphs) {
        // Each paragraph starts where the one before it ended, and the height limit is counted
        // from that start, not from the top of the page.
        if (renderer != nullptr)
            y += renderer->drawTextWrapped(paragraph.c_str(), text_left, y, text_right, y + text_height_limit, ui_value_colour,
                0, 0, nullptr, text_back_color);
    }
    description_hotspot(223, 351, return_screen + 1);
    ui_hotspot* const away = ui_hotspot_add(0, 0, 0, 0, description_layer, -1, forget_hover);
    away->flags |= UI_HOTSPOT_DISABLED;
}

int miscon_screen()
{
    // Kept for the whole visit because accept_scenario clears new_game_flag, while the code after
    // the wait still has to know that a new player was picking. instant_at_entry is taken early
    // for the same use.
    miscon.selection_mode = new_game_flag != 0;
    const bool instant_at_entry = instant_action();
    ui_bitmap_load("srb10.bmp", &miscon.back);
    miscon.highlighted = -1;
    miscon.selected = 0;
    miscon.first_shown = 0;
    miscon.chosen = -1;
    ui_hotspots_reset(1, 1);
    miscon_scan();
    // During a new game the screen menu is locked, so the player can't leave the pick through it;
    // the old value returns after the wait.
    const uint8_t locked = ui_lock_screen_menu(new_game_flag != 0 ? 1 : 0);
    if (miscon.selection_mode)
        miscon_draw_list();
    else
        miscon_draw_description();

    const int result = leave_result(ui_wait_command());

    miscon.entries.clear();
    ui_bitmap_free(&miscon.back);
    ui_hotspots_reset(1, 1);
    ui_lock_screen_menu(locked);
    // Comes after leave_result, which may have changed active_screen.
    return_screen = active_screen;
    // Done after the wait, since it takes the picked scenario from the old player before deleting
    // it.
    if (miscon.selection_mode && instant_at_entry)
        new_instant_action_player();
    set_current_base_class(classify_current_base());
    return result;
}
