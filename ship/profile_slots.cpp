/*
 * Saves, restores and deletes the numbered slot files of a player profile. A save writes the world
 * save, adds a log entry and then has profile_write gather record, log and world into one file. A
 * load reads into a fresh record and replaces the global gamer only when that succeeds.
 */
#include "ship/profile_slots.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <system_error>

#include "core/config_mgr.h"
#include "core/data_error_log.h"
#include "core/region_table.h"
#include "core/text_table.h"
#include "core/working_dir.h"
#include "mission/loadsave.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/comm_messages.h"
#include "ship/gamer.h"
#include "ship/profile_file.h"
#include "terrain/pte_interface.h"
#include "world/clock_texts.h"

namespace {

// Blanks at the end of a label are cut from this index back.
constexpr int16_t profile_slot_trim_from = 25;
constexpr int profile_slot_failure_ms = 4000;
constexpr int profile_slot_failure_colour = 15;

// The player learns on the comm panel that the game was not saved and the old save stands.
void profile_slot_tell_failure()
{
    comm_message(0, text_lookup("SAVE_FAILED"), "BEEP01.WAV", profile_slot_failure_ms, profile_slot_failure_colour, 0);
}

// A file that is not there is no error, so unused slots can be deleted without a check.
void profile_remove(const std::string& relative_path)
{
    std::error_code ignored;
    std::filesystem::remove(working_path(relative_path), ignored);
}

}  // namespace

std::string profile_slot_path(int profile, int slot)
{
    // Profile 3, slot 9 gives "save\player3.sg9".
    return "save\\player" + std::to_string(profile) + ".sg" + std::to_string(slot);
}

void profile_slot_save(int slot, const char* label)
{
    if (gamer == nullptr)
        return;
    const bool world_saved = write_player_sav();
    const int profile = config_mgr.getPlayerProfile();
    char log_text[64];
    std::snprintf(log_text, sizeof log_text, "Full Save Profile... %d", profile);
    // The entry is made before profile_write copies the log into the slot file; made afterwards it
    // could not be in that copy.
    gamer->captainsLogEntry("System", log_text);

    // One byte longer than the name field and zeroed, because strncpy adds no NUL when the label
    // fills the field.
    char field[profile_name_field_size + 1] = {};
    std::strncpy(field, label != nullptr ? label : "", profile_name_field_size);
    trim_trailing_blanks(field, profile_slot_trim_from);
    // A slot beside a world save that failed would pair the new record with an older world.
    if (!world_saved || profile_write(*gamer, {profile_slot_path(profile, slot), field, true}) != 0) {
        log_fatal_error("Error saving profile");
        profile_slot_tell_failure();
    }
}

void quick_save_name(char* destination, size_t size, const char* prefix)
{
    const ::region* const where = player_craft != nullptr ? player_craft->region : nullptr;
    // Without a craft, a region or a planet surface there is no local time, so the game clock is
    // used.
    if (where == nullptr || where->surface_kind == 0) {
        char clock[32];
        format_game_clock(clock, sizeof clock);
        std::snprintf(destination, size, "%s %s", prefix, clock);
        return;
    }
    int minutes = 0;
    // The minutes count from midnight: 545 becomes "09:05".
    if (pte_local_time(where, player_craft->pos.x, player_craft->pos.y, minutes))
        std::snprintf(destination, size, "%s %02d:%02d", prefix, minutes / 60, minutes % 60);
    else
        std::snprintf(destination, size, "%s --- : ---", prefix);
}

bool profile_slot_load(int slot)
{
    auto restored = std::make_unique<GAMER_CLASS>();
    if (profile_read(*restored, profile_slot_path(config_mgr.getPlayerProfile(), slot)) != 0)
        return false;
    // The old record is freed only after the new one has been read. Pointers into the old record
    // are invalid from here on, so callers must fetch them again through gamer.
    delete gamer;
    gamer = restored.release();
    return true;
}

void delete_profile_files(int profile)
{
    // The range test comes before any path is built, so a number outside it removes nothing.
    if (profile < 0 || profile > profile_last)
        return;
    profile_remove(profile_relative_path(profile));
    for (int slot = 0; slot < profile_slot_count; ++slot)
        profile_remove(profile_slot_path(profile, slot));
}
