#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): the threat scan of the craft AI is not built yet; the request is only recorded.
void dynamic::scan_threats()
{
    record_call({"scan_threats", this, nullptr, 0, nullptr, {}});
}
