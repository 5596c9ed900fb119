// The shared status text: what an object just did (destroyed, captured, launched, changed
// region), made by the code that saw it and passed on as a message or a log line.
#pragma once

#include <cstddef>

inline constexpr size_t status_text_capacity = 440;

extern char status_text[status_text_capacity];

// Writes the status text from a printf format; names and texts of any length are cut at the
// capacity, never written past it.
void status_text_format(const char* format, ...) __attribute__((format(printf, 1, 2)));
