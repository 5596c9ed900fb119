// The profile file: the player record with its lists, rooms and persons, the markets, the
// captain's log and a copy of the world save, behind a digest line. One writer and one reader
// serve the profiles, the front end's slot files and the quick save.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class GAMER_CLASS;

// The profile number that stands for none: it is never written.
inline constexpr int profile_none = 99;
inline constexpr int profile_last = 9;
inline constexpr size_t profile_name_field_size = 32;
inline constexpr std::string_view profile_autosave_name = "AUTOSAVE";

struct profile_file_spec {
    std::string relative_path;  // below the working directory
    std::string_view name;      // the name field; a name of 32 characters or more fills it unterminated
    bool world_save_written = false;  // the caller wrote the world save before the record
};

// The tag every profile and save file starts with.
uint32_t save_file_tag();

// "save\player<n>.sgd" of a profile number.
std::string profile_relative_path(int profile);

// Writes the record's file through a temporary file in the same folder; 0 when it replaced the
// old file, 1 when a write failed, its own or the world save's (the old file is then kept).
int profile_write(GAMER_CLASS& record, const profile_file_spec& spec);

// Reads and checks the file; the record, the markets, the captain's log and the world save are
// replaced only when the whole file holds together. The log and the world save are put on disk
// before the record is taken; what cannot be written (a folder that cannot be, a full disk) is
// held in memory with a logged line instead. 0 when loaded, 1 otherwise.
int profile_read(GAMER_CLASS& record, std::string_view relative_path);
// The same reading and checks for the record alone: nothing is written (a profile listed).
int profile_read_record(GAMER_CLASS& record, std::string_view relative_path);

// The captain's log of the profile last read when it could not be put on disk; null otherwise.
const std::string* profile_held_log();
// The world save of the profile last read when it could not be put on disk, handed over once to
// the world's load; none otherwise.
std::optional<std::string> profile_take_held_world_save();
// The world save is on disk again, written by the game: the held copy is stale.
void profile_drop_held_world_save();

// The name field of a file whose digest verifies and whose tag is the save file's (up to its first
// NUL, at most 32 characters); false for any other file.
bool profile_read_name(std::string_view relative_path, std::string& name);
