#include "menus/order_menus.h"

#include "core/recorded_calls.h"

// TODO(stand-in): the object and group order menus are not built yet; opening one is only
// recorded and no menu opens.
Menu* menu_orders_for(dynamic* object)
{
    record_call({"menu_orders_for", object, nullptr, 0, nullptr, {}});
    return nullptr;
}
