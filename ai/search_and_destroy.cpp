#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): search-and-destroy is not built yet; the order is given and recorded.
void dynamic::order_sad(int x, int y)
{
    order = ORDER_SAD;
    record_call({"order_sad", this, nullptr, x, nullptr, {static_cast<double>(x), static_cast<double>(y), 0.0}});
}
