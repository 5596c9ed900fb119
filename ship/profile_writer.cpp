// Writing the profile file: the record and its variable parts, the captain's log in pieces and
// the world save, replaced through a temporary file so that a failed write keeps the old one.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "core/config_mgr.h"
#include "core/diagnostics.h"
#include "core/file_replace.h"
#include "core/keyed_digest.h"
#include "core/table_codec.h"
#include "core/working_dir.h"
#include "mission/loadsave.h"
#include "ship/captains_log.h"
#include "ship/gamer.h"
#include "ship/gamer_codec.h"
#include "ship/markets.h"
#include "ship/person_codec.h"
#include "ship/profile_file.h"
#include "ship/profile_format.h"
#include "ship/report_codec.h"
#include "ship/reports.h"
#include "ship/rooms.h"
#include "ship/screens.h"

namespace {

void profile_put_int16(std::ostream& out, int16_t value)
{
    const auto bits = static_cast<uint16_t>(value);
    const char bytes[2] = {static_cast<char>(bits & 0xFF), static_cast<char>(bits >> 8)};
    out.write(bytes, sizeof bytes);
}

// A report that cannot be given again is not kept.
bool profile_keeps_report(const COMLST_ENTRY& entry)
{
    return entry.messageId != report_id_none && entry.speaker != report_speaker_none && !entry.text.empty();
}

void profile_save_reports(std::ostream& out, LINKED_LIST<COMLST_ENTRY>& list)
{
    std::vector<uint8_t> image;
    for (list.rewind(); !list.atEnd(); list.next()) {
        const COMLST_ENTRY& entry = *list.current();
        if (!profile_keeps_report(entry))
            continue;
        image.clear();
        report_entry_save(image, entry);
        out.put(profile_entry_mark);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    out.put(profile_list_end);
}

void profile_save_given(std::ostream& out, LINKED_LIST<CHKLST_ENTRY>& list)
{
    for (list.rewind(); !list.atEnd(); list.next()) {
        const CHKLST_ENTRY& entry = *list.current();
        out.put(profile_entry_mark);
        for (const int16_t value : {entry.a, entry.b, entry.c})
            profile_put_int16(out, value);
    }
    out.put(profile_list_end);
}

void profile_save_rooms(std::ostream& out, LINKED_LIST<LOCATION>& rooms)
{
    for (rooms.rewind(); !rooms.atEnd(); rooms.next()) {
        profile_put_int16(out, rooms.current()->getId());
        rooms.current()->save(out);
    }
    for (rooms.rewind(); !rooms.atEnd(); rooms.next())
        rooms.current()->saveExits(out);
    profile_put_int16(out, profile_rooms_end);
}

// A piece ends at a NUL, which is skipped, or after profile_log_piece_limit characters.
// The captain's log as the profile holds it: the file, or the log held at the profile's reading
// when it could not be put on disk.
std::string profile_log_bytes()
{
    if (const std::string* const held = profile_held_log())
        return *held;
    const std::string path = captains_log_path();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        debug_log_file_not_found(path.c_str());
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void profile_copy_log(std::ostream& out)
{
    std::istringstream log(profile_log_bytes());
    std::string piece;
    while (log && log.peek() != std::char_traits<char>::eof()) {
        piece.clear();
        for (int c = log.get(); c != std::char_traits<char>::eof() && c != '\0'; c = log.get()) {
            piece.push_back(static_cast<char>(c));
            if (piece.size() == profile_log_piece_limit)
                break;
        }
        out.write(piece.c_str(), static_cast<std::streamsize>(piece.size() + 1));
    }
    out.write(profile_log_end.data(), static_cast<std::streamsize>(profile_log_end.size()));
    out.put('\0');
}

void profile_copy_world_save(std::ostream& out)
{
    const std::string path = working_path(profile_world_save_path);
    std::ifstream world(path, std::ios::binary);
    if (world)
        out << world.rdbuf();
    else
        debug_log_file_not_found(path.c_str());
}

std::string profile_name_field(std::string_view name)
{
    std::string field(profile_name_field_size, '\0');
    std::copy_n(name.begin(), std::min(name.size(), profile_name_field_size), field.begin());
    return field;
}

// Signed in memory and written once: the old file stays whole until the new one is on disk.
bool profile_replace_file(const std::filesystem::path& path, const std::string& content)
{
    std::error_code ignored;
    std::filesystem::create_directories(path.parent_path(), ignored);
    return file_replace(path.string(), digest_sign_buffer(content));
}

}  // namespace

uint32_t save_file_tag()
{
    // The byte sizes of the fixed-layout records the profile and the save slots hold, so a file of
    // another layout is told apart; the world save copied in behind them is written field by field
    // and read by its own loader.
    constexpr size_t sizes[] = {gamer_image_size,
        stored_record<PERSON_CLASS>::size, stored_record<OFFICER_CLASS>::size, stored_record<PILOT_CLASS>::size,
        stored_record<MARINE_CLASS>::size, stored_record<GUEST_CLASS>::size, fighter_record_size,
        shuttle_record_size, vehicle_record_size, team_record_size};
    size_t sum = 0;
    for (const size_t size : sizes)
        sum += size;
    return static_cast<uint32_t>(sum);
}

std::string profile_relative_path(int profile)
{
    return "save\\player" + std::to_string(profile) + ".sgd";
}

int profile_write(GAMER_CLASS& record, const profile_file_spec& spec)
{
    std::ostringstream out(std::ios::binary);
    std::vector<uint8_t> tag;
    write_u32(tag, save_file_tag());
    out.write(reinterpret_cast<const char*>(tag.data()), static_cast<std::streamsize>(tag.size()));
    out << profile_name_field(spec.name);
    record.saveState(out);
    // A profile beside a world save that failed would pair the new record with an older world.
    if (!spec.world_save_written && !write_player_sav())
        return 1;
    profile_copy_log(out);
    profile_copy_world_save(out);
    return profile_replace_file(working_path(spec.relative_path), out.str()) ? 0 : 1;
}

int GAMER_CLASS::saveProfile(int profile)
{
    if (profile == profile_none)
        return 0;
    return profile_write(*this, {profile_relative_path(profile), profile_autosave_name, false});
}

int GAMER_CLASS::saveCurrentProfile()
{
    return saveProfile(config_mgr.getPlayerProfile()) == 0 ? 1 : 0;
}

int16_t GAMER_CLASS::saveState(std::ostream& out)
{
    const int16_t result = finishMinute();
    profileReturnScreen = static_cast<int16_t>(return_screen);
    writeBlock(out);
    saveLists(out);
    markets_save(out);
    return result;
}

void GAMER_CLASS::writeBlock(std::ostream& out) const
{
    std::vector<uint8_t> image(gamer_image_size);
    gamer_encode(*this, std::span<uint8_t, gamer_image_size>(image.data(), gamer_image_size));
    out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
}

void GAMER_CLASS::saveLists(std::ostream& out)
{
    profile_save_reports(out, commList);
    profile_save_given(out, checkList);
    profile_save_rooms(out, rooms);
    for (int slot = 0; slot < crew_slot_count; ++slot) {
        if (const PERSON_CLASS* const person = crewMember(slot))
            person->save(out);
    }
    for (int position = profile_first_hidden_engineer; position <= profile_last_hidden_engineer; ++position) {
        if (const auto& person = crew[static_cast<size_t>(position)])
            person->save(out);
    }
}
