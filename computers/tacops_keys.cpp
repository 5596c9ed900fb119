#include "computers/tacops_keys.h"

#include "core/recorded_calls.h"

// TODO(stand-in): the tactical map's keys are not built yet; opening and keys are only recorded
// and every key passes through.
void tacops_enter()
{
    record_call({"tacops_enter", nullptr, nullptr, 0, nullptr, {}});
}

int tacops_key(int code)
{
    record_call({"tacops_key", nullptr, nullptr, code, nullptr, {}});
    return code;
}
