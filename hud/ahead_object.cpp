#include "hud/ahead_object.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the radar's search ahead is not built yet; nothing is found and the query is
// recorded.
ahead_object radar_get_ahead_object()
{
    record_call({"radar_get_ahead_object", nullptr, nullptr, 0, nullptr, {}});
    return {};
}
