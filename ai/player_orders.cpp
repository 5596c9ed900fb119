#include "objects/dynamic.h"
#include "objects/recorded_calls.h"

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
