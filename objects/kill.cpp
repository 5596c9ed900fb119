#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): destruction is not built yet; the kill is recorded and a live object explodes.
void dynamic::kill(dynamic* killer, bool allow_pods, const char* reason)
{
    record_call({"kill", this, killer, allow_pods ? 1 : 0, reason, {}});
    if ((flags & DYN_FLAG_LIVE) != 0)
        explode(killer, allow_pods, reason);
}

// TODO(stand-in): the explosion (wreck, blast, scoring, pods) is not built yet; it is recorded.
void dynamic::explode(dynamic* killer, bool allow_pods, const char* reason)
{
    record_call({"explode", this, killer, allow_pods ? 1 : 0, reason, {}});
}
