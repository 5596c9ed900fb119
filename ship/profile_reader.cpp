// Reading the profile file. The whole file is first read into a record of its own, so that a
// damaged or cut file leaves the running record, the markets and the files beside it as they
// were; only a file that holds together is then read over the running record.
#include <array>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/config_mgr.h"
#include "core/data_error_log.h"
#include "core/diagnostics.h"
#include "core/file_replace.h"
#include "core/keyed_digest.h"
#include "core/table_codec.h"
#include "core/working_dir.h"
#include "ship/captains_log.h"
#include "ship/craft_crew.h"
#include "ship/gamer.h"
#include "ship/gamer_codec.h"
#include "ship/markets.h"
#include "ship/profile_checks.h"
#include "ship/profile_file.h"
#include "ship/profile_format.h"
#include "ship/screens.h"

namespace {

// The setting that sends the top loop to the profile choice when no profile could be loaded.
constexpr int exit_option_no_profile = 16384;

// What follows the record's parts: the captain's log pieces and the world save's bytes.
struct profile_tail {
    std::vector<std::string_view> log_pieces;  // without the end mark
    std::string_view world_save;
};

std::string profile_read_file(const std::filesystem::path& path, bool& opened)
{
    std::ifstream file(path, std::ios::binary);
    opened = file.is_open();
    if (!opened)
        debug_log_file_not_found(path.c_str());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// False when the log has no end mark before the end of the file.
bool profile_split_tail(std::string_view rest, profile_tail& tail)
{
    for (;;) {
        const size_t end = rest.find('\0');
        if (end == std::string_view::npos)
            return false;
        const std::string_view piece = rest.substr(0, end);
        rest.remove_prefix(end + 1);
        if (piece == profile_log_end)
            break;
        tail.log_pieces.push_back(piece);
    }
    tail.world_save = rest;
    return true;
}

// A file the profile leaves out is removed; one it holds replaces the old one whole or not at all.
bool profile_replace_or_remove(const std::string& path, bool keep, const std::string& content)
{
    if (keep)
        return file_replace(path, content);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return true;
}

// The captain's log and the world save of the profile last read that could not be put on disk (a
// folder that cannot be written, a full disk): the world's load and the next save take them from
// here instead.
struct profile_held_tail {
    std::optional<std::string> log;
    std::optional<std::string> world_save;
};
profile_held_tail held_tail;

void profile_log_held(std::string_view relative_path, const char* what)
{
    if (debug_log != nullptr)
        std::fprintf(debug_log, "Profile %.*s: the %s could not be written and is kept in memory\n",
            static_cast<int>(relative_path.size()), relative_path.data(), what);
}

// Puts the log and the world save on disk; what cannot be written is held. A profile that holds
// together is whole however the disk is.
void profile_restore_tail(const profile_tail& tail, std::string_view relative_path)
{
    std::string log;
    for (const std::string_view piece : tail.log_pieces) {
        log += piece;
        log += '\0';
    }
    if (!profile_replace_or_remove(captains_log_path(), !tail.log_pieces.empty(), log)) {
        held_tail.log = std::move(log);
        profile_log_held(relative_path, "captain's log");
    }
    // A world save of fewer than two bytes cannot be a save.
    const bool world = tail.world_save.size() >= 2;
    if (!profile_replace_or_remove(working_path(profile_world_save_path), world, std::string(tail.world_save))) {
        held_tail.world_save = std::string(world ? tail.world_save : std::string_view());
        profile_log_held(relative_path, "world save");
    }
}

// Reads the record's parts into a record of its own, leaving the markets and the return screen
// as they were; on success the tail is split off.
bool profile_stage(std::string_view content, profile_tail& tail)
{
    const std::vector<Market> kept_markets = markets;
    const int kept_return_screen = return_screen;
    const auto staged = std::make_unique<GAMER_CLASS>(GAMER_CLASS::staging{});
    std::istringstream in(std::string(content), std::ios::binary);
    bool sound = staged->loadState(in) == 0;
    markets = kept_markets;
    return_screen = kept_return_screen;
    if (sound && !profile_split_tail(content.substr(static_cast<size_t>(in.tellg())), tail)) {
        profile_reject("the captain's log is cut short");
        return false;
    }
    return sound;
}

}  // namespace

GAMER_CLASS::GAMER_CLASS(staging)
{
}

namespace {

// The file's content after its digest line, tag and name field when the digest verifies and the
// tag is the save file's; false otherwise.
bool profile_open_content(const std::string& bytes, std::string_view& content, std::string_view& name)
{
    const int offset = digest_verify_buffer(
        std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    if (offset < 0) {
        log_fatal_error("Savegame authenticity verification failed");
        return false;
    }
    content = bytes;
    content.remove_prefix(static_cast<size_t>(offset));
    constexpr size_t header_size = 4 + profile_name_field_size;
    if (content.size() < header_size) {
        profile_reject("the file ends in its header");
        return false;
    }
    table_cursor header(std::span(reinterpret_cast<const uint8_t*>(content.data()), 4));
    if (read_u32(header) != save_file_tag())
        return false;
    name = content.substr(4, profile_name_field_size);
    name = name.substr(0, name.find('\0'));
    content.remove_prefix(header_size);
    return true;
}

}  // namespace

namespace {

// Reads the file and checks it whole: its content after the header, with the tail split off.
bool profile_open_whole(std::string_view relative_path, std::string& bytes, std::string_view& content,
    profile_tail& tail)
{
    bool opened = false;
    bytes = profile_read_file(working_path(relative_path), opened);
    std::string_view name;
    return opened && profile_open_content(bytes, content, name) && profile_stage(content, tail);
}

void profile_take_record(GAMER_CLASS& record, std::string_view content)
{
    // The same bytes were read once already, so this reading holds together too.
    std::istringstream in(std::string(content), std::ios::binary);
    record.loadState(in);
}

}  // namespace

int profile_read(GAMER_CLASS& record, std::string_view relative_path)
{
    held_tail = {};
    std::string bytes;
    std::string_view content;
    profile_tail tail;
    if (!profile_open_whole(relative_path, bytes, content, tail))
        return 1;
    // The world save is where the world's load finds it before the record is taken, so the
    // record is never played on with another world.
    profile_restore_tail(tail, relative_path);
    profile_take_record(record, content);
    gamer_tick_phase = 0;
    return 0;
}

int profile_read_record(GAMER_CLASS& record, std::string_view relative_path)
{
    std::string bytes;
    std::string_view content;
    profile_tail tail;
    if (!profile_open_whole(relative_path, bytes, content, tail))
        return 1;
    profile_take_record(record, content);
    return 0;
}

const std::string* profile_held_log()
{
    return held_tail.log ? &*held_tail.log : nullptr;
}

std::optional<std::string> profile_take_held_world_save()
{
    std::optional<std::string> world = std::move(held_tail.world_save);
    held_tail.world_save.reset();
    return world;
}

void profile_drop_held_world_save()
{
    held_tail.world_save.reset();
}
bool profile_read_name(std::string_view relative_path, std::string& name)
{
    bool opened = false;
    const std::string bytes = profile_read_file(working_path(relative_path), opened);
    std::string_view content;
    std::string_view field;
    if (!opened || bytes.empty() || !profile_open_content(bytes, content, field))
        return false;
    name = field;
    return true;
}

int GAMER_CLASS::loadProfile(int profile)
{
    return profile_read(*this, profile_relative_path(profile));
}

int GAMER_CLASS::loadCurrentProfile()
{
    if (config_mgr.getPlayerProfile() > profile_last) {
        config_mgr.setPlayerProfile(0);
        config_mgr.save();
    }
    if (loadProfile(config_mgr.getPlayerProfile()) == 0)
        return 0;
    config_mgr.setExitOption(exit_option_no_profile);
    config_mgr.save();
    return 1;
}

int GAMER_CLASS::loadState(std::istream& in)
{
    std::array<char, gamer_image_size> image{};
    if (!in.read(image.data(), image.size())) {
        profile_reject("the file ends in the player record");
        return 1;
    }
    commList.clear();
    checkList.clear();
    rooms.clear();
    for (auto& person : crew)
        person.reset();
    int16_t* const programJettisonBuffer = jettisonBuffer;
    gamer_decode(*this, std::span<const uint8_t, gamer_image_size>(
        reinterpret_cast<const uint8_t*>(image.data()), gamer_image_size));
    jettisonBuffer = programJettisonBuffer;
    assetClassCache = nullptr;
    market = nullptr;
    return_screen = profileReturnScreen;
    if (!profile_record_holds_together(*this))
        return 1;
    createCrew();
    if (loadLists(in) != 0)
        return 1;
    return markets_restore(in) ? 0 : 1;
}
