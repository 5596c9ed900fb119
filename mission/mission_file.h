// Reading the mission's two data files, "%s.DAT" and "%s.MIS" by the scenario file stem: the whole
// file in memory, the bounded reads every loader uses and the refusal of a damaged file. Both files
// come from outside the game, so every count, offset and length is checked against the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "core/table_codec.h"

// The mission file's offset table: the sections at 0, 4 and 8, the regions' object sections from 12.
inline constexpr size_t MISSION_DEBRIS_SLOT = 0;
inline constexpr size_t MISSION_SIGNAL_SLOT = 4;
inline constexpr size_t MISSION_CAMPAIGN_SLOT = 8;
inline constexpr size_t MISSION_REGION_SLOTS = 12;

// The whole file "<stem><extension>" of the player's scenario. A file that cannot be opened ends
// the game (exit code 1) with the display text of the key, a blank and the file name. Without a
// player record, or with a record that names no scenario, there is no mission: none.
std::optional<std::vector<uint8_t>> mission_file_read(const char* extension, const char* missing_key);

// The name of the scenario's file with the extension ("" without a player record).
void mission_file_name(char* name, size_t size, const char* extension);

// A cursor at the offset held in the int32 at `slot`; failed when the slot or the offset lies
// outside the image.
table_cursor mission_section(std::span<const uint8_t> image, size_t slot);

// Where the offset table ends (the file holds no count of its regions): at the nearest section a
// slot points to, or at the end of the image.
size_t mission_region_slots_end(std::span<const uint8_t> image);

// Writes "Mission file <name> refused: <what>" to the debug log when it is open.
void mission_file_refused(const char* name, const char* what);

// Copies size x count bytes from the cursor and advances it by as much; the byte count, or 0 (the
// cursor failed, the destination untouched) when fewer bytes remain.
size_t buffer_read(void* destination, size_t size, size_t count, table_cursor& cursor);

// A mission string at the cursor: a uint16 length, the characters and a zero byte. A new copy
// (delete[]), or null for length 0, which is followed by one skipped byte. Null with the cursor
// failed when the string runs past the image.
char* script_read_string(table_cursor& cursor);
