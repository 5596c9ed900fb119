#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

// TODO(stand-in): pursuit and break-off are not built yet; the request is only recorded.
void dynamic::break_off()
{
    record_call({"break_off", this, nullptr, 0, nullptr, {}});
}
