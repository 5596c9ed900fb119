/*
 * Saves the running game to a numbered file of the current profile, and separately composes a save
 * name from a prefix and the time. The time is the planet's local time when the player's craft is
 * on a surface, and the game clock otherwise.
 */
#include "shell/quick_save.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/config_mgr.h"
#include "core/data_error_log.h"
#include "hud/clock_texts.h"
#include "mission/loadsave.h"
#include "objects/craft_slots.h"
#include "objects/dynamic.h"
#include "ship/gamer.h"
#include "ship/profile_file.h"
#include "terrain/pte_interface.h"
#include "core/region_table.h"

namespace {

// Blanks at the end of a name are cut from this index back.
constexpr int16_t quick_save_trim_from = 25;

}  // namespace

void quick_save_profile(int slot, const char* name)
{
    if (gamer == nullptr)
        return;
    write_player_sav();
    const int profile = config_mgr.getPlayerProfile();
    char log_text[64];
    std::snprintf(log_text, sizeof log_text, "Full Save Profile... %d", profile);
    // The entry is made before the profile is written, and so stands even if that write fails.
    gamer->captainsLogEntry("System", log_text);

    // The extra zeroed byte ends the text when the name fills the whole field, as strncpy then
    // adds no terminator.
    char field[profile_name_field_size + 1] = {};
    std::strncpy(field, name != nullptr ? name : "", profile_name_field_size);
    trim_trailing_blanks(field, quick_save_trim_from);
    // Profile 2 and slot 5 give "save\player2.sg5".
    const std::string path = "save\\player" + std::to_string(profile) + ".sg" + std::to_string(slot);
    if (profile_write(*gamer, {path, field, true}) != 0)
        log_fatal_error("Error saving profile");
}

void quick_save_name(char* destination, size_t size, const char* prefix)
{
    const ::region* const where = player_craft != nullptr ? player_craft->region : nullptr;
    if (where == nullptr || where->surface_kind == 0) {
        char clock[32];
        format_game_clock(clock, sizeof clock);
        std::snprintf(destination, size, "%s %s", prefix, clock);
        return;
    }
    int minutes = 0;
    // Minutes count from midnight: 754 is shown as 12:34.
    if (pte_local_time(where, player_craft->pos.x, player_craft->pos.y, minutes))
        std::snprintf(destination, size, "%s %02d:%02d", prefix, minutes / 60, minutes % 60);
    else
        std::snprintf(destination, size, "%s --- : ---", prefix);
}
