/*
 * Saves the running world to one file in the working directory and rebuilds it from there. Saving
 * builds the complete image in memory before the file is replaced. Loading takes a world save held
 * by the profile, or else the file, and decodes it before anything is applied to the world. The
 * two directions share loaded_profile_slot, which loading sets from the configuration and saving
 * checks.
 */
#include "mission/loadsave.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/file_replace.h"
#include "core/working_dir.h"
#include "draw/camera_view.h"
#include "draw/scene_setup.h"
#include "mission/save_file.h"
#include "mission/save_file_staging.h"
#include "mission/save_restore_progress.h"
#include "mission/script_groups.h"
#include "ship/gamer.h"
#include "ship/profile_file.h"

namespace {

constexpr int loadsave_profile_slots = 10;

// Slots 0 to 9 count as loaded. With any other value, -1 for instance, write_player_sav reports
// success without writing.
bool loadsave_profile_loaded()
{
    return loaded_profile_slot >= 0 && loaded_profile_slot < loadsave_profile_slots;
}

// A file that cannot be opened is logged and gives an empty vector, just as an empty file does, so
// load_player_sav treats both as nothing to load.
std::vector<uint8_t> loadsave_read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        debug_log_file_not_found(path.c_str());
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// Without a loaded profile slot there is nowhere the save belongs: nothing is written and the
// player's craft is left as it is.
bool write_player_sav()
{
    if (gamer != nullptr && gamer->instantAction != 0)
        return true;
    external_view_mode = 1;
    init_stars();
    if (!loadsave_profile_loaded())
        return true;
    const std::string path = working_path(save_file_name);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "saving %s\n", path.c_str());
    const std::vector<uint8_t> image = save_file_image();
    // A failed write returns before the held world save is dropped, so that copy is still there
    // for a later load.
    if (!file_replace(path, image))
        return false;
    profile_drop_held_world_save();
    return true;
}

int load_player_sav()
{
    // Cleared ahead of the early returns, so the flags are zero even when no world is loaded.
    std::fill(std::begin(script_group_flags), std::end(script_group_flags), 0);
    if (gamer == nullptr)
        return 0;
    loaded_profile_slot = config_mgr.getPlayerProfile();
    const std::string path = working_path(save_file_name);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Attempting to load %s\n", path.c_str());
    // A profile whose world save could not be put on disk when it was read hands it over here.
    const std::optional<std::string> held = profile_take_held_world_save();
    // A held save takes precedence: if one is held but empty, the file is not tried and the load
    // returns 0.
    std::vector<uint8_t> image = held ? std::vector<uint8_t>(held->begin(), held->end()) : loadsave_read_file(path);
    if (image.empty())
        return 0;
    const std::unique_ptr<saved_world> world = save_file_decode(std::move(image));
    if (world == nullptr)
        save_corrupt("Save file Corrupt, file ends early");
    save_file_apply(*world);
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Loaded %s\n", path.c_str());
    save_restore_progress(1.0f);
    return 1;
}
