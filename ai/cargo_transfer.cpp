#include "core/recorded_calls.h"
#include "objects/dynamic.h"

// TODO(stand-in): the cargo manifest's transfers between objects and the unloading at waypoints
// are not built yet; each call is only recorded (the first item type as the amount).
void dynamic::transfer_cargo(dynamic* other, int first_item, int last_item)
{
    (void)last_item;
    record_call({"transfer_cargo", this, other, first_item, nullptr, {}});
}

void dynamic::deliver_cargo()
{
    record_call({"deliver_cargo", this, nullptr, 0, nullptr, {}});
}
