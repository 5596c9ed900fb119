#include "objects/dynamic.h"

// TODO(stand-in): removal is not built yet: the object-group member, the probe coverage, the debug
// line, the script trigger, lost craft records, team units and the waypoint set are left alone;
// the object only stops and is marked for the purge.
void dynamic::vanish()
{
    effects_stop();
    ai_state = AI_STATE_HALT;
    status = STATUS_VANISHED;
    life_ms = -1;
}
