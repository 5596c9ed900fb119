#include "world/probe_slot.h"

void probe_slot::clear()
{
    object = nullptr;
    launch_minute = 0;
    state = 0;
    detached = 0;
    launch_word = 0;
    launcher = 0;
    item = PROBE_ITEM_NONE;
}
