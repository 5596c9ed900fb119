#include "core/recorded_calls.h"
#include "core/region_table.h"
#include "objects/dynamic.h"

// TODO(stand-in): the strike, SEAD, CAP and supply orders are not built yet; each order is only
// recorded.
void dynamic::order_strike(dynamic* object)
{
    record_call({"order_strike", this, object, 0, nullptr, {}});
}

void dynamic::order_sead(int x, int y)
{
    record_call({"order_sead", this, nullptr, x, nullptr, {}});
    (void)y;
}

void dynamic::order_cap(int x, int y)
{
    record_call({"order_cap", this, nullptr, x, nullptr, {}});
    (void)y;
}

void dynamic::order_supply()
{
    record_call({"order_supply", this, nullptr, 0, nullptr, {}});
}

// TODO(stand-in): the command menus' dock, lay and escort orders are not built yet; each sets the
// order and its target or zone, and is recorded.
void dynamic::order_dock(dynamic* dock_at, int32_t minutes, int param)
{
    if (dock_at == nullptr || dock_at == this)
        return;
    order = ORDER_DOCK;
    order_target = set_target(dock_at);
    record_call({"order_dock", this, dock_at, minutes, nullptr, {static_cast<double>(param), 0.0, 0.0}});
}

void dynamic::order_lay(int zone, int param)
{
    if (zone >= 0 && zone < region_count)
        nav_region = static_cast<int16_t>(zone);
    order_param = static_cast<int16_t>(param);
    order = ORDER_LAY;
    record_call({"order_lay", this, nullptr, zone, nullptr, {static_cast<double>(param), 0.0, 0.0}});
}

void dynamic::order_escort(dynamic* escorted)
{
    record_call({"order_escort", this, escorted, 0, nullptr, {}});
    if (escorted == nullptr) {
        escort_target = nullptr;
        return;
    }
    order = ORDER_ESCORT;
    escort_target = escorted;
    order_target = set_target(escorted);
}
