// The log of refused data files and profiles, and blank trimming of fixed text fields.
#pragma once

#include <cstdint>
#include <string_view>

// Appends the message and a line break to "FatalError.log" in the current directory, starting
// the file afresh when it has grown beyond 16384 bytes. Nothing is reported when it cannot be written.
void log_fatal_error(std::string_view message);

// Clears blanks (control characters, space, stray bytes of 128 or more) backwards from position,
// keeping a trailing UTF-8 character. Returns the index of the last character kept, -1 when none.
int trim_trailing_blanks(char* text, std::int16_t position);
