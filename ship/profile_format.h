// The marks and limits of the profile file's parts, shared by its writer and reader.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// Each report or given-report entry starts with the mark; the list ends with the other.
inline constexpr char profile_entry_mark = '~';
inline constexpr char profile_list_end = '#';
inline constexpr int16_t profile_rooms_end = 9999;
// The captain's log travels in NUL-ended pieces of at most this many characters.
inline constexpr size_t profile_log_piece_limit = 254;
inline constexpr std::string_view profile_log_end = "<END OF LOG>";
inline constexpr std::string_view profile_world_save_path = "save\\player.sav";
// The hidden repair engineers follow the crew slots in the file.
inline constexpr int profile_first_hidden_engineer = 37;
inline constexpr int profile_last_hidden_engineer = 46;
