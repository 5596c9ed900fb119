#include "mission/script_signals.h"

// TODO(stand-in): mission scripts are not run yet; no handler waits for a user event.
void script_fire_signal(int16_t key)
{
    (void)key;
}
