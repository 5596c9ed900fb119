// The names the game shows and logs for objects and persons. Labels are made in four rotating
// buffers: a label stays valid until four more have been made.
#pragma once

#include <cstddef>
#include <cstdint>

struct dynamic;

inline constexpr size_t label_buffer_size = 80;

// The object's label with its race and caste prefix, for log lines and messages; never null.
const char* object_display_name(const dynamic* object);
// The object's label without the prefix; never null.
const char* object_short_name(const dynamic* object);
// The display class word of the object's type (bit 0x1000000: indestructible scenery); for a
// region item the word of its item type.
uint32_t object_display_flags(const dynamic* object);
// The label of the person of crew slot id: names come from the crew, numbered groups are written
// into buffer (label_buffer_size characters) as "Medic #3"; "" for an id outside the crew.
const char* person_label(char* buffer, int id);

// The next of the four label buffers, emptied.
char* label_buffer_take();
// Appends printf-style text to a label buffer, cut at its end.
void label_append(char* buffer, const char* format, ...) __attribute__((format(printf, 2, 3)));
