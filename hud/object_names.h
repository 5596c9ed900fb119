// The names the game shows and logs for objects.
#pragma once

#include <cstdint>

struct dynamic;

// The object's label with its race and caste prefix, for log lines and messages; never null.
const char* object_display_name(const dynamic* object);
// The object's label without the prefix; never null.
const char* object_short_name(const dynamic* object);
// The display class word of the object's model (bit 0x1000000: indestructible scenery).
uint32_t object_display_flags(const dynamic* object);
