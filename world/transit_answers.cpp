#include "world/transit_answers.h"

#include "core/recorded_calls.h"

// TODO(stand-in): self-destruct and the station menu are not built yet; each request is only
// recorded, and self-destruct is always allowed.
bool self_destruct(int mode)
{
    record_call({"self_destruct", nullptr, nullptr, mode, nullptr, {}});
    return true;
}

void station_menu_open()
{
    record_call({"station_menu_open", nullptr, nullptr, 0, nullptr, {}});
}
