// The profile manager: the ten profiles and the slots of the selected one; loads a profile or a
// slot, deletes a profile, or makes a new one through the new-profile form.
#include <strings.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "computers/page_frame.h"
#include "computers/screen_frame.h"
#include "core/config_mgr.h"
#include "core/game_clock_text.h"
#include "core/launch_bases.h"
#include "core/text_table.h"
#include "core/working_dir.h"
#include "frontend/confirm_prompt.h"
#include "frontend/new_profile_form.h"
#include "frontend/profile_rows.h"
#include "frontend/profile_slot_list.h"
#include "frontend/screen_dispatch.h"
#include "frontend/screen_dispatch_pages.h"
#include "frontend/ui_dropdown.h"
#include "frontend/ui_event_loop.h"
#include "frontend/ui_hotspots.h"
#include "ship/gamer.h"
#include "ship/new_profile_rules.h"
#include "ship/profile_file.h"
#include "ship/profile_slots.h"
#include "ship/rooms.h"
#include "ship/screens.h"

namespace {

constexpr int command_load = 1;
constexpr int command_create = 2;
constexpr int command_delete = 3;
constexpr int restored_exit_option = 0x2000;
constexpr int finish_new = 0;
constexpr int finish_load = 1;

void remove_working_file(const char* relative)
{
    // The error is dropped on purpose: a file that is not there is already as wanted.
    std::error_code ignored;
    std::filesystem::remove(working_path(relative), ignored);
}

void delete_running_files()
{
    remove_working_file("save\\player.sav");
    remove_working_file("save\\player.log");
}

bool profile_file_exists(int profile)
{
    std::error_code ignored;
    // A path that cannot be examined counts as no file.
    return std::filesystem::exists(working_path(profile_relative_path(profile)), ignored);
}

void drop_record()
{
    // Nothing is saved here. The pointer is cleared because the rest of the code takes null to
    // mean that no record is loaded.
    delete gamer;
    gamer = nullptr;
}

void save_and_drop_record()
{
    if (gamer == nullptr)
        return;
    // Without a current profile there is nowhere to save to, and the record is simply dropped.
    if (config_mgr.getPlayerProfile() != profile_none)
        gamer->saveCurrentProfile();
    drop_record();
}

void set_profile(int profile)
{
    config_mgr.setPlayerProfile(profile);
    // Saved at once, so the configuration on disk names the same profile as the one in memory.
    config_mgr.save();
}

// Loads each profile into a scratch record to draw its row.
void draw_profile_rows()
{
    const char* const blank = text_lookup("ROSTER_NEWPROFILE");
    for (int i = 0; i < profile_count; ++i) {
        // Each row gets a fresh record, so nothing carries over from the row before and the
        // running record is not touched.
        GAMER_CLASS scratch(GAMER_CLASS::staging{});
        // Listing reads the file only: a folder that cannot be written shows its profiles whole.
        const bool loaded = profile_read_record(scratch, profile_relative_path(i)) == 0;
        // The file's existence and the result of reading it are passed separately, so that a
        // missing profile can be told from one that does not load.
        const int state = profile_row_state(profile_screen.mode, profile_file_exists(i), loaded,
            std::strcmp(scratch.name, blank) == 0);
        std::string text = blank;
        if (state == row_damaged)
            text = text_lookup("ROSTER_DAMAGEDPROFILE");
        else if (state == row_profile)
            text = std::string(scratch.name) + " [ " + format_game_datetime(scratch.getClock()) + " ]";
        profile_row_draw(i, state, text.c_str());
    }
}

// Starting money by caste code: explorer, paramedic and commercial 75000, scientist 150000,
// raider 25000, assassin and mercenary 50000, diplomat and trader 100000; the others their salary.
struct CasteMoney {
    int caste;
    int money;
};
constexpr CasteMoney caste_start_money[] = {{3, 75000}, {11, 75000}, {15, 75000}, {5, 150000}, {7, 25000},
    {8, 50000}, {10, 50000}, {9, 100000}, {13, 100000}};

int64_t money_for_caste(const GAMER_CLASS& record)
{
    for (const CasteMoney& entry : caste_start_money) {
        if (entry.caste == record.caste)
            return entry.money;
    }
    return record.salary;
}

void finish_visit(int flag)
{
    // A restored slot or a new profile counts as a change even when the profile number is the one
    // from entry. The number is compared here, so set_profile has to come first.
    const bool changed = config_mgr.getPlayerProfile() != profile_screen.entry_profile || profile_screen.restored;
    config_mgr.setExitOption(changed ? restored_exit_option : 0);
    config_mgr.save();
    if (gamer == nullptr)
        return;
    // Only a new profile gets starting money; a loaded one keeps its own.
    if (flag == finish_new)
        gamer->finances = money_for_caste(*gamer);
    gamer->updateRank();
    active_screen = screen_roster;
}

void delete_selected()
{
    const int profile = profile_screen.selected_profile;
    if (profile < 0)
        return;
    if (profile == config_mgr.getPlayerProfile()) {
        // With neither record nor current profile left, the save at the start of the next pass
        // cannot write the deleted profile back.
        drop_record();
        set_profile(profile_none);
    }
    delete_profile_files(profile);
}

// A new profile in the selected place; false when the form was left.
bool create_profile()
{
    const int profile = profile_screen.selected_profile;
    if (profile < 0 || profile_screen.row_state[profile] <= row_profile)
        return false;
    // The form runs before anything is touched, so leaving it costs neither the running record nor
    // the files in the selected place.
    if (new_profile_screen() <= 0)
        return false;
    // The old record is saved while the configuration still names its own profile, so this must
    // stay ahead of set_profile.
    save_and_drop_record();
    if (profile_screen.mode == profile_mode_new)
        delete_profile_files(profile);
    set_profile(profile);
    gamer = new GAMER_CLASS();
    // A non-zero result means that nothing was loaded; only then does the career come from the
    // form.
    const bool slot_was_empty = gamer->loadProfile(profile) != 0;
    if (slot_was_empty)
        gamer->career = static_cast<int16_t>(chosen_career_code(new_profile_form));
    return_screen = new_profile_asset(new_profile_form, slot_was_empty);
    // Set before finish_visit, which reads it to decide on the exit option.
    profile_screen.restored = true;
    if (new_game_is_roam != 0) {
        const std::string text = strcasecmp(gamer->assetClass, "none") == 0
            ? std::string(text_lookup("ROSTER_LOGMSG1"))
            : std::string(text_lookup("ROSTER_LOGMSG2")) + " " + gamer->assetClass;
        gamer->captainsLogEntry(gamer->launchBase, text.c_str());
    }
    finish_visit(finish_new);
    return true;
}

void load_selected()
{
    save_and_drop_record();
    set_profile(profile_screen.selected_profile);
    gamer = new GAMER_CLASS();
    if (gamer->loadProfile(profile_screen.selected_profile) != 0) {
        // A profile that does not load starts a new game in its place. The market is set only when
        // the dock location is a known launch base.
        gamer->newGame(0);
        const int base = launch_base_index(gamer->dockLocation);
        if (base >= 0)
            gamer->setMarket(base);
    }
    // A slot that no longer verifies is refused and the profile itself stays loaded.
    if (profile_screen.selected_slot >= 0 && profile_slot_load(profile_screen.selected_slot))
        profile_screen.restored = true;
    char text[48];
    std::snprintf(text, sizeof text, "Restore Profile... %d", config_mgr.getPlayerProfile());
    gamer->captainsLogEntry("System", text);
    finish_visit(finish_load);
    // finish_visit has just set the roster screen, so this has to follow it.
    active_screen = screen_flight;
    return_screen = screen_flight;
}

void leave_to_menu()
{
    // Dropped unsaved, since run_pass saved the record before it waited for a command.
    drop_record();
    gamer = new GAMER_CLASS();
    // If the current profile cannot be loaded, the menu is left with no record and no profile.
    if (gamer->loadCurrentProfile() != 0) {
        drop_record();
        set_profile(profile_none);
    }
    *front_end_links.frame_exit_code = 2;
}

// One pass of the manager's loop: the command taken, or 0 to go round again.
int run_pass()
{
    profile_page_redraw();
    new_profile_reset_selections(new_profile_form);
    // Selections are cleared on each pass, so a command given before a row is picked finds -1 and
    // does nothing.
    profile_screen.selected_slot = -1;
    profile_screen.selected_profile = -1;
    ui_hotspots_reset(1, 1);
    profile_draw_bottom_buttons();
    // The rows are read from the files, so the running record is saved first to show its latest
    // state.
    save_and_drop_record();
    draw_profile_rows();
    if (profile_screen.mode == profile_mode_new)
        delete_running_files();
    while (true) {
        const int command = ui_wait_command();
        // A refusal waits for the next command without a redraw, and the selection stays.
        if ((command == command_load || command == command_delete) && confirm_prompt() == 0)
            continue;
        // A damaged profile is replaced only when the player agrees.
        if (command == command_create && profile_screen.selected_profile >= 0 &&
            profile_screen.row_state[profile_screen.selected_profile] == row_damaged && confirm_prompt() == 0)
            continue;
        return command;
    }
}

}  // namespace

int profile_manager_screen(int mode)
{
    profile_screen.mode = mode == profile_manager_new ? profile_mode_new : profile_mode_load;
    profile_screen.entry_profile = config_mgr.getPlayerProfile();
    profile_screen.restored = false;
    ui_play_sound("fe10.wav");
    const uint8_t locked = ui_lock_screen_menu(1);
    profile_page_open(profile_screen.mode == profile_mode_new ? "srs3.bmp" : "srs0.bmp");
    // Lets the form draw this page's buttons while it is open; cleared again before the page
    // closes.
    new_profile_disable_buttons = profile_draw_form_buttons;

    bool done = false;
    while (!done) {
        // Deleting, leaving the form, or loading with nothing selected goes round again, and the
        // next pass redraws the page from the files.
        const int command = run_pass();
        switch (command) {
        case command_delete: delete_selected(); break;
        case command_create: done = create_profile(); break;
        case command_load:
            if (profile_screen.selected_profile >= 0) {
                load_selected();
                done = true;
            }
            break;
        default:
            leave_to_menu();
            done = true;
            break;
        }
    }

    profile_screen.entry_profile = config_mgr.getPlayerProfile();
    profile_screen.restored = false;
    new_profile_disable_buttons = nullptr;
    profile_page_close();
    ui_lock_screen_menu(locked);
    // In new mode the result does not depend on active_screen, not even after leaving to the menu.
    return profile_screen.mode == profile_mode_new ? screen_miscon : active_screen;
}
