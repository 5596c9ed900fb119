// The names the game shows and logs for objects.
#pragma once

struct dynamic;

// The object's label with its race and caste prefix, for log lines and messages; never null.
const char* object_display_name(const dynamic* object);
