#include "world/on_foot_uses.h"

#include "core/recorded_calls.h"

// TODO(stand-in): the station-use menu is not built yet; the request is recorded.
void fp_station_use()
{
    record_call({"fp_station_use", nullptr, nullptr, 0, nullptr, {}});
}

// TODO(stand-in): the portal destination menu is not built yet; the request is recorded.
void fp_portal_use()
{
    record_call({"fp_portal_use", nullptr, nullptr, 0, nullptr, {}});
}
