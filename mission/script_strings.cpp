#include "mission/script_strings.h"

// TODO(stand-in): no mission scripts are loaded yet; there is nothing to free.
void script_strings_free()
{
}

// TODO(stand-in): the string table is not loaded yet; every index gives the empty text.
const char* script_string(int index)
{
    (void)index;
    return "";
}
