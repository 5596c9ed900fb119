// The mission's string table "%s.DAT": the texts that scripts, movement programs and campaign logs
// name by index.
#pragma once

#include <cstdint>
#include <span>

// Number of entries of the loaded table, entry 0 (which has no text) included; 0 when none.
extern int mission_string_count;

// Frees the table and loads "%s.DAT" of the player's scenario; a missing file ends the game.
void script_load_strings();
// Builds the table from a whole file image; a damaged image leaves the table empty (logged).
void script_strings_load_image(std::span<const uint8_t> image, const char* file_name);

// The text of an entry, the index taken as a signed 16-bit value; loads the table on first use.
// The empty text for a negative index, one not below the count, and entry 0. Never null.
const char* script_string(int index);

// Frees every entry; the next script_string loads the table again.
void script_strings_free();
