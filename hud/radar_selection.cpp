#include "hud/radar_selection.h"

#include "objects/recorded_calls.h"

// TODO(stand-in): the radar's contact selection is not built yet; the target stays as it is and
// the call is only recorded.
void radar_select_target(int mode)
{
    record_call({"radar_select_target", nullptr, nullptr, mode, nullptr, {}});
}
