#include "ship/pilot_chatter.h"

// TODO(stand-in): the pilots' radio messages and voices are not built yet; nothing is said.
void pilot_chatter(int slot, const char* text)
{
    (void)slot;
    (void)text;
}
