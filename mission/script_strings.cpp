#include "mission/script_strings.h"

// TODO(stand-in): no mission scripts are loaded yet; there is nothing to free.
void script_strings_free()
{
}
