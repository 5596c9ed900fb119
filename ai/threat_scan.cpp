#include "core/recorded_calls.h"
#include "mission/script_triggers.h"
#include "objects/dynamic.h"

// TODO(stand-in): the threat scan of the craft AI is not built yet; the request is recorded and
// the scripts are told what the contacts the object holds show, as the scan's last step does.
void dynamic::scan_threats()
{
    record_call({"scan_threats", this, nullptr, 0, nullptr, {}});
    script_fire_detect(this);
}
